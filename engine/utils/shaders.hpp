#pragma once
// Shader modules assembled from GLSL pieces, compute pipelines, per-tile uniforms and the
// layout entries of a neighbourhood read.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/context.hpp"
#include "engine/gpu/gpu.hpp"

namespace irisel::buffer {
struct ImageTile;
}

namespace irisel::utils {

// The per-tile uniform record shared with the shaders (16 bytes).
struct Tile {
    std::uint32_t origin[2] = {0, 0};
    std::uint32_t _pad[2] = {0, 0};
};
static_assert(sizeof(Tile) == 16);

// The uniform record of an output colour transform (96 bytes): rows of the matrix from the
// working space to the image's gamut, then from that gamut to the display's primaries; w unused.
struct Output {
    float g0[4] = {1, 0, 0, 0};
    float g1[4] = {0, 1, 0, 0};
    float g2[4] = {0, 0, 1, 0};
    float d0[4] = {1, 0, 0, 0};
    float d1[4] = {0, 1, 0, 0};
    float d2[4] = {0, 0, 1, 0};
};
static_assert(sizeof(Output) == 96);

// Dynamic offsets select records in slots of this many bytes.
inline constexpr std::uint64_t kUniformSlot = 256;

// The pieces concatenated in order, after the GLSL version line every module starts with.
// Compilation errors go to the device's error handling; the module is then unusable.
gpu::ShaderModule shader_module(const GpuContext& context, const std::string& label,
                                std::span<const std::string_view> pieces);

// A layout with the bind group layouts as groups 0, 1, ... and the pipeline, both labelled.
// Shaders zero their workgroup memory with "= {}" initialisers (the device allows them).
gpu::ComputePipeline compute_pipeline(const GpuContext& context, const std::string& label,
                                      const gpu::ShaderModule& module, const std::string& entry_point,
                                      const std::vector<gpu::BindGroupLayout>& layouts,
                                      std::vector<gpu::PipelineConstant> constants = {});

// One Tile record per tile, at i × 256, in a buffer of 256 × max(tiles, 1) bytes.
gpu::Buffer tile_uniforms(const GpuContext& context, const std::string& label,
                          std::span<const buffer::ImageTile> tiles);

// Bindings 0 to 8: sampled, filterable float 2D textures visible to compute.
std::vector<gpu::BindGroupLayoutEntry> neighbour_entries();

// Adds the engine's build-time SPIR-V to the process's cache (done by request_gpu).
void register_engine_shaders();

}  // namespace irisel::utils
