#pragma once
// Smaller copies of a pipeline: a window of its input, area-averaged down to a target image size
// (or copied when no resampling is needed), with the same stages built anew for it.
#include <cstdint>
#include <optional>

#include "engine/context.hpp"
#include "engine/gpu/gpu.hpp"
#include "engine/pipeline/pipeline.hpp"

namespace irisel::downscale {

// The uniform of the downscale passes (56 bytes, one 256-byte slot per use).
struct Pass {
    std::uint32_t origin[2] = {0, 0};
    std::uint32_t first[2] = {0, 0};
    std::uint32_t count[2] = {0, 0};
    std::uint32_t target_origin[2] = {0, 0};
    std::uint32_t target_size[2] = {0, 0};
    float ratio[2] = {1, 1};
    float image_size[2] = {0, 0};
};
static_assert(sizeof(Pass) == 56);

struct Window {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// What a pipeline keeps for downscaling it: the two compute pipelines and the sums buffer,
// made on first use and reused by every later chain.
struct Cache {
    gpu::BindGroupLayout accumulate_layout;
    gpu::BindGroupLayout finish_layout;
    gpu::ComputePipeline accumulate;
    gpu::ComputePipeline finish;
    gpu::Buffer sums;
    std::uint64_t sums_size = 0;
    bool ready = false;
};

// Rows of a window of this width that the sums buffer can hold at once: the sums are bound whole,
// so a band of them must stay within the device's storage-binding limit.
std::uint32_t band_rows(std::uint32_t window_width, std::uint32_t window_height, std::uint64_t binding_limit);

// The window of source's input, resampled to a target_width × target_height image, as the single
// tile "working_buffer" of a new image; the work is submitted before returning.
pipeline::Image downscale_window(Cache& cache, const GpuContext& context, const buffer::InputBuffer& source,
                                 const Window& window, std::uint32_t target_width, std::uint32_t target_height);

// A chain of the source pipeline on that image: its stages built anew, in order, and, with a
// donor, taking over the donor's analyses stage by stage.
pipeline::Pipeline build_chain(Cache& cache, const pipeline::Pipeline& source, const Window& window,
                               std::uint32_t target_width, std::uint32_t target_height,
                               pipeline::Pipeline* donor = nullptr);

}  // namespace irisel::downscale
