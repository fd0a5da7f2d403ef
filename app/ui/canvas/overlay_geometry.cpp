#include "app/ui/canvas/overlay_geometry.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vantrel::ui::canvas {

HardnessDots hardness_dots(double brush_radius, double hardness) {
    const double radius = hardness * brush_radius / 100;
    if (!(hardness < 97) || !(radius >= 4)) return {radius, 0};
    const double count = std::floor(6.28318 * radius / 7);
    return {radius, static_cast<int>(std::clamp(count, 8.0, 120.0))};
}

Point hardness_dot(double brush_radius, double dots_radius, int count, int index) {
    if (count <= 0) return {brush_radius - 1.5, brush_radius - 1.5};
    const double angle = index * 2 * std::numbers::pi / count;
    return {dots_radius * std::cos(angle) + brush_radius - 1.5, dots_radius * std::sin(angle) + brush_radius - 1.5};
}

Point swatch_place(double pointer_x, double pointer_y, double canvas_width, bool large_handles) {
    const double gap = large_handles ? 36 : 14;
    const bool flip_x = canvas_width < pointer_x + gap + swatch_size;
    const bool flip_y = pointer_y - gap - swatch_size < 0;
    return {flip_x ? pointer_x - gap - swatch_size : pointer_x + gap,
            flip_y ? pointer_y + gap : pointer_y - gap - swatch_size};
}

RingLook ring_look(bool is_source, bool selected, bool highlighted) {
    constexpr Paint none{};
    auto white = [](int alpha) { return Paint{false, 255, 255, 255, alpha / 255.0}; };
    auto black = [](int alpha) { return Paint{false, 0, 0, 0, alpha / 255.0}; };
    auto accent = [](double alpha) { return Paint{true, 0, 0, 0, alpha}; };
    if (is_source) {
        // A source never gets a fill; selected and highlighted share the width, not the colour.
        if (selected) return {none, accent(0.85), 1.5, black(0x30)};
        if (highlighted) return {none, white(0xe0), 1.5, black(0x30)};
        return {none, white(0x70), 1, black(0x30)};
    }
    const Paint inner = highlighted ? black(0x80) : black(0x40);
    if (selected) return {accent(0.12), accent(1), 3, inner};
    if (highlighted) return {none, white(0xff), 2.5, inner};
    return {none, white(0xb0), 2, inner};
}

double mask_handle_box(bool large_handles) { return large_handles ? 36 : 22; }
double mask_handle_disc(bool hovered_or_held) { return hovered_or_held ? 14 : 12; }

}  // namespace vantrel::ui::canvas
