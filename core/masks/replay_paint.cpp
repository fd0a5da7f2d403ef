#include "core/masks/replay_paint.hpp"

#include <algorithm>
#include <iterator>

#include "base/log.hpp"
#include "core/masks/fit_fill.hpp"
#include "engine/shaders/brush_dab.hpp"
#include "engine/shaders/masked_adjustments.hpp"

namespace vantrel_core::edit::masks {

using irisel::shaders::BrushDab;
using irisel::shaders::MaskCanvas;
using irisel::shaders::MaskLayer;
using irisel::shaders::MaskParameters;

void draw_paint_op(MaskCanvas& canvas, const irisel::GpuContext& context, std::uint32_t layer, const PaintOp& op,
                  std::uint32_t width, std::uint32_t height) {
    if (const auto* fill = std::get_if<Fill>(&op.value)) {
        const std::uint32_t cw = canvas.texture.width(), ch = canvas.texture.height();
        if (!fill->is_packed() && fill->width() <= cw && fill->height() <= ch) {
            canvas.fill_layer(context, layer, fill->width(), fill->height(), fill->pixels());
            return;
        }
        // A packed fill was decoded to its end when its edit was read: one that fails now (no
        // memory) leaves the layer as it was cleared.
        if (auto fitted = fitted_fill(*fill, cw, ch))
            canvas.fill_layer(context, layer, fitted->width, fitted->height, fitted->pixels);
        else
            base::log::warn("vantrel_core::edit::masks", "A mask fill couldn't be drawn: {}", fitted.error());
        return;
    }
    const auto& stroke = std::get<Stroke>(op.value);
    std::vector<irisel::shaders::stroke::Point> points;
    points.reserve(stroke.points.size());
    for (const auto& p : stroke.points)
        points.push_back({static_cast<float>(p[0]) / 65535.0f, static_cast<float>(p[1]) / 65535.0f});
    const BrushDab brush{{0.0f, 0.0f}, stroke.radius, stroke.hardness, stroke.flow, stroke.erase};
    const auto dabs = irisel::shaders::stroke::dabs_along(brush, points, width, height);
    if (dabs.empty()) return;
    canvas.begin_stroke(context, layer, dabs.front().erase);
    canvas.paint_dabs(context, layer, dabs);
    canvas.end_stroke();
}

MaskParameters replay_paint(const irisel::GpuContext& context, std::uint32_t width, std::uint32_t height,
                            const std::vector<Mask>& masks) {
    MaskParameters parameters;
    parameters.canvas_revision = 1;
    parameters.layers.reserve(masks.size());
    for (const auto& mask : masks) {
        MaskLayer layer;
        layer.visible = mask.visible;
        layer.shape = mask.shape;
        layer.invert = mask.invert;
        layer.opacity = mask.opacity;
        layer.adjust = mask.adjust;
        parameters.layers.push_back(std::move(layer));
    }
    // A canvas layer costs up to 64 MiB whatever its paint holds: only the masks the
    // stage applies get one, so an edit from elsewhere with hundreds of painted masks costs at
    // most 16.
    std::vector<std::size_t> drawn;
    for (const std::size_t i : irisel::shaders::chosen_layers(parameters.layers))
        if (!masks[i].paint.empty()) drawn.push_back(i);
    if (drawn.empty()) return parameters;
    parameters.canvas = MaskCanvas::create(context, width, height, static_cast<std::uint32_t>(drawn.size()));
    std::uint32_t slot = 0;
    for (const std::size_t i : drawn) {
        const auto& paint = masks[i].paint;
        parameters.canvas->clear_layer(context, slot);
        // A fill replaces all that was painted before it: the layer starts at the last one.
        const auto last_fill = std::find_if(paint.rbegin(), paint.rend(), [](const auto& op) {
            return op && std::holds_alternative<Fill>(op->value);
        });
        const auto from = last_fill == paint.rend() ? paint.begin() : std::prev(last_fill.base());
        for (auto op = from; op != paint.end(); ++op)
            if (*op) draw_paint_op(*parameters.canvas, context, slot, **op, width, height);
        parameters.layers[i].paint_slot = slot++;
    }
    return parameters;
}

}  // namespace vantrel_core::edit::masks
