#pragma once
#include <cstdint>

#include "engine/gpu/gpu.hpp"

namespace irisel::downscale {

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

}  // namespace irisel::downscale
