#include "engine/shaders/mask_canvas.hpp"

#include <algorithm>
#include <cmath>

namespace irisel::shaders {

CanvasSize canvas_size(std::uint32_t image_width, std::uint32_t image_height) {
    const double w = image_width, h = image_height;
    const double s = std::max(std::max(w, h) * std::ldexp(1.0, -12), 1.0);
    const auto side = [s](double v) { return std::max(static_cast<std::uint32_t>(std::round(v / s)), 1u); };
    return {side(w), side(h)};
}

std::shared_ptr<MaskCanvas> MaskCanvas::create(const GpuContext& context, std::uint32_t image_width,
                                               std::uint32_t image_height, std::uint32_t layer_count) {
    auto canvas = std::make_shared<MaskCanvas>();
    const auto size = canvas_size(image_width, image_height);
    canvas->texture = context.device.create_texture(
        {"mask_canvas",
         {size.width, size.height, std::max(layer_count, 1u)},
         1,
         1,
         gpu::TextureDimension::d2,
         gpu::TextureFormat::rg16float,
         gpu::TextureUsage::copy_src | gpu::TextureUsage::copy_dst | gpu::TextureUsage::texture_binding |
             gpu::TextureUsage::render_attachment});
    gpu::TextureViewDescriptor view;
    view.label = "mask_canvas";
    view.dimension = gpu::ViewDimension::d2_array;
    canvas->view = canvas->texture.create_view(view);
    canvas->image_size[0] = image_width;
    canvas->image_size[1] = image_height;
    return canvas;
}

}  // namespace irisel::shaders
