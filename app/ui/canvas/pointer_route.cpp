/*
 * Turns pointer events into the ordered steps the caller must carry out, without carrying any out
 * itself. A press notes the position and, for the spot or mask tool, the owner of the drag; moves
 * with a button held emit stroke or pan steps and advance the position; a release ends the
 * ownership. The modes come in anew with every event but a double click, so the owner is what ties
 * a stroke's phases together.
 */
#include "app/ui/canvas/pointer_route.hpp"

namespace vantrel::ui::canvas {

namespace {
bool any_tool(const Modes& modes) { return modes.picker || modes.heal || modes.mask; }
}  // namespace

std::vector<Step> PointerRoute::press(const Modes& modes, Button button, double x, double y, bool double_tap) {
    last_x_ = x;
    last_y_ = y;
    // Cleared before the early returns, so a press with another button, or one that no tool takes,
    // leaves no owner from an earlier drag.
    owner_ = Owner::none;
    std::vector<Step> steps;
    if (double_tap && !any_tool(modes) && on_canvas(canvas_, x, y)) steps.push_back({Call::zoom_toggle, x, y});
    if (button != Button::left) return steps;
    if (modes.picker) {
        steps.push_back({Call::sample_at, x, y});
    } else if (modes.heal) {
        // Beside the canvas (the panel's column, its margins) the photo can't be seen.
        if (!on_canvas(canvas_, x, y)) return steps;
        // Set only after the canvas check, so a drag begun beside the photo sends no spot moves or
        // release. The mask branch has no such check.
        owner_ = Owner::spot;
        steps.push_back({Call::spot, x, y, 0});
    } else if (modes.mask) {
        owner_ = Owner::mask;
        steps.push_back({Call::mask, x, y, 0});
    }
    return steps;
}

std::vector<Step> PointerRoute::release(const Modes& modes, Button button, double x, double y) {
    // Copied first because every path below must leave the owner cleared, even if the mode changed
    // during the drag.
    const Owner owner = owner_;
    owner_ = Owner::none;
    if (modes.picker) {
        if (button == Button::left) return {{Call::pick_at, x, y}};
        return {};
    }
    if (modes.heal) {
        if (owner == Owner::spot) return {{Call::spot, x, y, 2}};
        return {};
    }
    if (modes.mask && owner == Owner::mask) return {{Call::mask, x, y, 2}};
    return {};
}

std::vector<Step> PointerRoute::move(const Modes& modes, bool pressed, bool hovered, double x, double y) {
    std::vector<Step> steps;
    if (modes.picker) {
        if (hovered || pressed) steps.push_back({Call::sample_at, x, y});
    } else if (modes.heal && hovered && !pressed) {
        steps.push_back({Call::spot_hover, x, y});
    }
    // Hovering stops here, so the stored position stays that of the last press or drag step.
    if (!pressed) return steps;
    if (modes.picker) {
        // The picker samples on every position change (above) and takes the colour on release.
    } else if (modes.heal) {
        if (owner_ == Owner::spot) steps.push_back({Call::spot, x, y, 1});
    } else if (modes.mask) {
        if (owner_ == Owner::mask) steps.push_back({Call::mask, x, y, 1});
    } else {
        // After a press at (100, 50), moves to (110, 45) and (112, 45) pan by (10, -5) and then
        // (2, 0).
        steps.push_back({Call::pan, x - last_x_, y - last_y_});
    }
    // Advanced in tool drags too: if the tool goes off mid-drag, panning carries on from here
    // without a jump.
    last_x_ = x;
    last_y_ = y;
    return steps;
}

std::vector<Step> PointerRoute::double_click(double x, double y) const {
    if (!on_canvas(canvas_, x, y)) return {};
    return {{Call::zoom_toggle, x, y}};
}

}  // namespace vantrel::ui::canvas
