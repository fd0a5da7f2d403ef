/*
 * Sizes a canvas from the paint's own image and layer count, draws it once and returns it,
 * ignoring the per-layer flags.
 */
#include "engine/shaders/paint_source.hpp"

#include "engine/shaders/mask_canvas.hpp"

namespace irisel::shaders {

std::shared_ptr<MaskCanvas> draw_whole(const GpuContext& context, const PaintSource& paint) {
    auto canvas = MaskCanvas::create(context, paint.image_width(), paint.image_height(), paint.layer_count());
    (void)paint.draw(context, *canvas);
    return canvas;
}

}  // namespace irisel::shaders
