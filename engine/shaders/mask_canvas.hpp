#pragma once
// The brush paint of all masks of one photo: one layer of an rg16float texture array per paint
// slot, r = painted value premultiplied by coverage, g = coverage.
#include <cstdint>
#include <memory>

#include "engine/context.hpp"

namespace irisel::shaders {

struct CanvasSize {
    std::uint32_t width = 1;
    std::uint32_t height = 1;
};

// The long side is capped at 4096 texels; images up to 4096 pixels map a texel to a pixel.
CanvasSize canvas_size(std::uint32_t image_width, std::uint32_t image_height);

class MaskCanvas {
public:
    static std::shared_ptr<MaskCanvas> create(const GpuContext& context, std::uint32_t image_width,
                                              std::uint32_t image_height, std::uint32_t layer_count);

    std::uint32_t layer_count() const { return texture.descriptor().size.depth_or_array_layers; }

    gpu::Texture texture;
    gpu::TextureView view;  // the whole array: what the mask shaders bind
    std::uint32_t image_size[2] = {0, 0};
};

}  // namespace irisel::shaders
