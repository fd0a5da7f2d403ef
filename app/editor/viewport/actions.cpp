/*
 * Turns user input into a scale and an anchor point, or a new origin, and passes them to zoom_to,
 * clamp_pan or fit_view, which store the view. Incoming positions are logical and are multiplied
 * by the scale factor first; view_centre is already physical and goes to zoom_to as it is.
 * editor.zoom is the inverse of magnification, so 1 is 100 % and 4 is 25 %. Between calls a drag
 * lives in editor.image_drag as its last point.
 */
#include "app/editor/viewport/actions.hpp"

#include "app/editor/viewport/geometry.hpp"

#include <algorithm>
#include <array>

namespace vantrel::editor::viewport {
namespace {

// Must stay in ascending order, since next_zoom_stop searches it by halves.
constexpr std::array<float, 18> kZoomStops{3.125f, 6.25f, 8.33f, 12.5f, 16.67f, 25,  33.33f, 50,   66.67f,
                                           100,    150,   200,   300,   400,    600, 800,    1200, 1600};

// The middle of the uncovered canvas, in physical pixels.
std::pair<float, float> view_centre(const Editor& editor) {
    const auto& size = editor.viewport_size;
    const float w = std::max(static_cast<float>(size[0]) - static_cast<float>(size[2]), 1.0f);
    const float h = std::max(static_cast<float>(size[1]) - static_cast<float>(size[3]), 1.0f);
    return {w / 2, h / 2};
}

}  // namespace

void pan_by(Editor& editor, float dx, float dy) {
    const ViewTransform view = current_view(editor);
    const float k = view.scale * scale_factor(editor);
    // The origin moves against the drag so that the photo follows the pointer: at scale 2 and
    // factor 1.5, dx = 10 takes 30 off origin_x.
    clamp_pan(editor, {view.origin_x - k * dx, view.origin_y - k * dy, view.scale, view.angle});
}

void image_drag(Editor& editor, float x, std::uint8_t phase, float y) {
    if (phase == 0) {
        editor.image_drag = std::array<float, 2>{x, y};
        return;
    }
    if (phase != 1 || !editor.image_drag) {
        editor.image_drag.reset();
        return;
    }
    const auto [last_x, last_y] = *editor.image_drag;
    // Stored even when no photo is open, so a photo opened during the drag doesn't jump by the
    // distance covered before.
    editor.image_drag = std::array<float, 2>{x, y};
    if (editor.open) pan_by(editor, x - last_x, y - last_y);
}

void zoom_by(Editor& editor, float factor, float x, float y) {
    // Turns away zero, negative and NaN factors before the division.
    if (!(factor > 0)) return;
    const float f = scale_factor(editor);
    zoom_to(editor, editor.zoom / factor, x * f, y * f);
}

void zoom_toggle_at(Editor& editor, float x, float y) {
    if (editor.fit || editor.zoom > 1) {
        const float f = scale_factor(editor);
        zoom_to(editor, 1, x * f, y * f);
        return;
    }
    // fit_view doesn't raise view_changed itself, so its callers have to.
    if (fit_view(editor)) editor.view_changed = true;
}

void zoom_fit(Editor& editor) {
    // Read before fit_view overwrites it, so that fitting an already fitted view doesn't count as
    // a change.
    const ViewTransform before = current_view(editor);
    if (!fit_view(editor)) return;
    const ViewTransform after = current_view(editor);
    if (before.origin_x != after.origin_x || before.origin_y != after.origin_y || before.scale != after.scale ||
        before.angle != after.angle) {
        editor.view_changed = true;
    }
}

void zoom_actual(Editor& editor) {
    const auto [x, y] = view_centre(editor);
    zoom_to(editor, 1, x, y);
}

std::optional<float> next_zoom_stop(float percent, bool zoom_in) {
    if (zoom_in) {
        // The 1 % nudge skips a stop the view is practically at: from 99.5 the search starts at
        // about 100.5 and gives 150, not 100. Zooming out mirrors this, so 100.5 gives 66.67.
        const float p = percent * 1.01f;
        const auto it = std::upper_bound(kZoomStops.begin(), kZoomStops.end(), p);
        if (percent >= kZoomStops.back() || it == kZoomStops.end()) return std::nullopt;
        return *it;
    }
    const float p = percent / 1.01f;
    const auto it = std::lower_bound(kZoomStops.begin(), kZoomStops.end(), p);
    if (percent <= kZoomStops.front() || it == kZoomStops.begin()) return std::nullopt;
    return *std::prev(it);
}

void zoom_step(Editor& editor, bool zoom_in) {
    if (!(editor.zoom > 0)) return;
    const auto stop = next_zoom_stop(100 / editor.zoom, zoom_in);
    if (!stop) return;
    const auto [x, y] = view_centre(editor);
    zoom_to(editor, 100 / *stop, x, y);
}

}  // namespace vantrel::editor::viewport
