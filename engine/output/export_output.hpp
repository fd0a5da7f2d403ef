#pragma once
// The export output transform: one working tile converted into the output colour space,
// clipped to its gamut and sRGB-encoded, without dither.
#include "engine/buffer/input_buffer.hpp"
#include "engine/context.hpp"
#include "engine/output/output_space.hpp"
#include "engine/utils/shaders.hpp"

namespace irisel::output {

// The record with the space as both gamut and display: working space to the space's primaries,
// then the identity.
utils::Output output_record(OutputSpace space);

// The pass made once for a format (rgba8unorm or rgba32float) and a space, for any number of
// tiles: a whole image costs one pipeline, not one per tile. Each record until the next submit
// takes a slot of its own (`slots` of them).
class ExportPass {
public:
    ExportPass(const GpuContext& context, gpu::TextureFormat format, OutputSpace space, std::size_t slots = 1);

    gpu::TextureFormat format() const { return format_; }
    // A target for tiles of up to width × height pixels.
    gpu::Texture target(std::uint32_t width, std::uint32_t height) const;
    // Records the pass over `rows` rows of the tile from `first_row` on (all of them by default)
    // into the target's top left corner, which holds at least that many.
    void record(gpu::CommandEncoder& encoder, const buffer::ImageTile& tile, const gpu::Texture& target,
                std::size_t slot = 0, std::uint32_t first_row = 0, std::uint32_t rows = UINT32_MAX) const;

private:
    const GpuContext& context_;
    gpu::TextureFormat format_;
    gpu::Buffer uniforms_;
    gpu::Buffer pieces_;
    gpu::BindGroupLayout layout_;
    gpu::ComputePipeline pipeline_;
};

struct ExportOutput {
    // Format rgba8unorm or rgba32float. The work is submitted before returning.
    static gpu::Texture render(const GpuContext& context, const buffer::ImageTile& tile, gpu::TextureFormat format,
                               OutputSpace space);
};

}  // namespace irisel::output
