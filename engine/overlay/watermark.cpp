/*
 * Works out where the content goes, renders it at that pixel size and blends it onto the image.
 * draw_onto drives this: aspect and vertical feed place, whose box sizes the rendering.
 */
#include "engine/overlay/watermark.hpp"

#include <algorithm>

namespace irisel::overlay {

bool WatermarkOverlay::vertical() const {
    const auto* text = std::get_if<TextSvg>(&content);
    return text && text->vertical;
}

// Vertical text gives height over width: laid out 40 wide and 200 tall, it yields 5, not 0.2.
double WatermarkOverlay::aspect() const {
    if (const auto* text = std::get_if<TextSvg>(&content)) {
        const double tw = text->right - text->left, th = text->bottom - text->top;
        return text->vertical ? th / tw : tw / th;
    }
    const auto& graphic = std::get<Graphic>(content);
    if (const auto* svg = std::get_if<SvgGraphic>(&graphic.content)) return double(svg->width) / svg->height;
    const auto& raster = std::get<RasterGraphic>(graphic.content);
    return double(raster.width) / std::max(raster.height, 1u);
}

std::expected<void, GraphicError> WatermarkOverlay::draw_onto(TargetImage target, OutputSpace space) const {
    const PlacedBox box = place(target.width, target.height, aspect(), vertical(), placement);
    // The negated comparison makes a NaN opacity draw nothing too.
    if (box.width == 0 || box.height == 0 || !(placement.opacity > 0)) return {};
    auto image = std::holds_alternative<TextSvg>(content) ? render_text(std::get<TextSvg>(content), box.width, box.height)
                                                           : std::get<Graphic>(content).render(box.width, box.height);
    // Returning before the blend leaves the target as it was when rendering fails.
    if (!image) return std::unexpected(image.error());
    composite::blend(target, *image, box.x, box.y, space, placement.opacity);
    return {};
}

}  // namespace irisel::overlay
