/*
 * Pure functions that decide the cursor and what a wheel turn does. wheel() draws on most of the
 * others and takes the first case that fits: no layer area, a brush binding, a pointer off the
 * canvas, then pan or zoom.
 */
#include "app/ui/canvas/pointer_rules.hpp"

#include <algorithm>
#include <cmath>

namespace vantrel::ui::canvas {

// The order matters: brush goes before mask, so with both set the cursor is hidden. Healing over a
// placed spot falls through to the hand cursors.
Cursor cursor(const Modes& modes, bool pressed) {
    if (modes.picker) return Cursor::crosshair;
    if (modes.heal && !modes.over_spot) return Cursor::none;
    if (!modes.heal) {
        if (modes.brush) return Cursor::none;
        if (modes.mask) return Cursor::crosshair;
    }
    return pressed ? Cursor::grabbing : Cursor::grab;
}

// A binding that needs no modifier matches whatever is held.
bool matches(Binding binding, Held held) {
    return (!binding.control || held.control_or_meta) && (!binding.shift || held.shift);
}

// A dy of 120 gives about 1.183, and so does 480.
double zoom_factor(double dy) { return std::pow(1.0014, std::clamp(dy, -120.0, 120.0)); }

// Size 40 with a sum of 120 gives 40 * 1.4326, rounded to 57.3.
double grown_brush_size(double size, double sum) {
    const double grown = std::round(size * std::pow(1.003, sum) * 100.0) / 100.0;
    return std::clamp(grown, 2.0, 250.0);
}

double moved_hardness(double hardness, double sum) { return std::clamp(hardness + 0.1 * sum, 0.0, 100.0); }

bool scroll_pans(Binding pan, Held held, bool wheel_pans) {
    return matches(pan, held) || (wheel_pans && !held.control_or_meta);
}

bool has_area(double width, double height) { return width > 0 && height > 0; }

// Only the right and bottom edges are tested, and a point exactly on either is off the canvas.
bool on_canvas(CanvasArea area, double x, double y) { return x < area.width && y < area.height; }

WheelAction wheel(const Wheel& turn) {
    if (!has_area(turn.layer_width, turn.layer_height)) return {};
    const double sum = turn.dx + turn.dy;
    const bool heal = turn.modes.heal;
    if (turn.modes.brush || heal) {
        if (matches(turn.brush_hardness, turn.held)) {
            // The sign is turned round because softness runs against hardness: a sum of 120 gives
            // -12.
            if (heal) return {WheelKind::heal_softness, -0.1 * sum};
            return {WheelKind::brush_hardness, moved_hardness(turn.hardness, sum)};
        }
        if (matches(turn.brush_size, turn.held)) {
            if (heal) return {WheelKind::heal_scale, std::pow(1.003, sum)};
            return {WheelKind::brush_size, grown_brush_size(turn.size, sum)};
        }
    }
    // Tested after the brush bindings, so the brush can still be changed with the pointer beside
    // the photo.
    if (!on_canvas(turn.canvas, turn.x, turn.y)) return {};
    if (scroll_pans(turn.pan, turn.held, turn.wheel_pans)) return {WheelKind::pan, turn.dx, turn.dy};
    return {WheelKind::zoom, zoom_factor(turn.dy)};
}

}  // namespace vantrel::ui::canvas
