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

struct ExportOutput {
    // Format rgba8unorm or rgba32float. The work is submitted before returning.
    static gpu::Texture render(const GpuContext& context, const buffer::ImageTile& tile, gpu::TextureFormat format,
                               OutputSpace space);
};

}  // namespace irisel::output
