/*
 * Answers QML's questions about the drawings over the photo by handing each to the free canvas
 * function of the same name and packing the struct or point that comes back into a map. The two
 * mask handle sizes pass through as bare numbers. Nothing is stored between calls.
 */
#include "app/ui/canvas/overlay_rules.hpp"

#include "app/ui/canvas/overlay_geometry.hpp"
#include "app/ui/canvas/qml_values.hpp"

namespace vantrel::ui::canvas {

namespace {

// The accent replaces only red, green and blue. The opacity comes from the paint in both cases, so
// an accent's own alpha is overwritten.
QColor ring_colour(const Paint& paint, const QColor& accent) {
    QColor colour = paint.accent ? accent : QColor(paint.r, paint.g, paint.b);
    colour.setAlphaF(static_cast<float>(paint.alpha));
    return colour;
}

}  // namespace

QVariantMap OverlayRules::hardness_dots(double brush_radius, double hardness) const {
    // The canvas:: qualifier is needed: inside the class the bare name would find this member
    // instead of the free function.
    const HardnessDots dots = canvas::hardness_dots(brush_radius, hardness);
    return {{"radius", dots.radius}, {"count", dots.count}};
}

QVariantMap OverlayRules::hardness_dot(double brush_radius, double dots_radius, int count, int index) const {
    return point_map(canvas::hardness_dot(brush_radius, dots_radius, count, index));
}

QVariantMap OverlayRules::swatch_place(double pointer_x, double pointer_y, double canvas_width,
                                       bool large_handles) const {
    return point_map(canvas::swatch_place(pointer_x, pointer_y, canvas_width, large_handles));
}

QVariantMap OverlayRules::ring_look(bool is_source, bool selected, bool highlighted, const QColor& accent) const {
    const RingLook look = canvas::ring_look(is_source, selected, highlighted);
    return {{"fill", ring_colour(look.fill, accent)},
            {"border", ring_colour(look.border, accent)},
            {"border_width", look.border_width},
            {"inner", ring_colour(look.inner, accent)}};
}

double OverlayRules::mask_handle_box(bool large_handles) const { return canvas::mask_handle_box(large_handles); }

double OverlayRules::mask_handle_disc(bool hovered_or_held) const { return canvas::mask_handle_disc(hovered_or_held); }

}  // namespace vantrel::ui::canvas
