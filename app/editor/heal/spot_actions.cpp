/*
 * Changes the edit's spot list in response to pointer input, list rows and tool settings. A press
 * grabs an existing spot or appends a new one and, with the heal tool active, leaves a gesture
 * behind; moves use that gesture to drag or size the spot, and the release ends it. Positions are
 * fractions of the photo's width and height, while radii are fractions of its long side. Selection
 * and gesture refer to spots by index, so removing spots has to adjust or drop them.
 */
#include "app/editor/heal/spot_actions.hpp"

#include "app/editor/load/open_photo_record.hpp"
#include "app/editor/viewport/geometry.hpp"

#include <algorithm>
#include <cmath>

namespace vantrel::editor::heal {
namespace {

using vantrel_core::edit::HealMode;
using vantrel_core::edit::HealSpot;

constexpr float kMinRadius = 0.001f;
constexpr float kDragThreshold = 4.0f;

std::pair<float, float> photo_size(const Editor& editor) {
    if (!editor.open) return {1.0f, 1.0f};
    return {static_cast<float>(editor.open->width()), static_cast<float>(editor.open->height())};
}

// Distance of two photo fractions relative to the photo's long side.
float distance(Fraction a, Fraction b, float w, float h) {
    // Going through pixels keeps a spot round on a photo that isn't square: on 6000 x 4000, a step
    // of 0.05 across is 300 pixels or 0.05, but the same step down is 200 pixels or about 0.033.
    const float dx = (a[0] - b[0]) * w, dy = (a[1] - b[1]) * h;
    return std::sqrt(dx * dx + dy * dy) / std::max({w, h, 1.0f});
}

Fraction clamped(Fraction p) { return {std::clamp(p[0], 0.0f, 1.0f), std::clamp(p[1], 0.0f, 1.0f)}; }

bool on_photo(Fraction p) { return p[0] >= 0.0f && p[0] <= 1.0f && p[1] >= 0.0f && p[1] <= 1.0f; }

}  // namespace

std::optional<Hit> hit_at(const std::vector<HealSpot>& spots, Fraction p, float width, float height) {
    // Walks from the newest spot back, so the last one added wins where spots overlap. Within one
    // spot the centre circle wins over the source circle.
    for (std::size_t i = spots.size(); i-- > 0;) {
        const auto& s = spots[i];
        if (s.radius >= distance(p, s.center, width, height)) return Hit{i, kBody};
        if (s.radius >= distance(p, s.source, width, height)) return Hit{i, kSource};
    }
    return std::nullopt;
}

Press press(Editor& editor, Fraction p, float x, float y, const SpotSettings& settings, const SourceFinder& find) {
    auto& spots = editor.edit.spots;
    const auto [w, h] = photo_size(editor);
    const bool open = editor.tool == Tool::Heal;
    if (const auto hit = hit_at(spots, p, w, h)) {
        const auto& s = spots[hit->index];
        const Fraction grabbed = hit->part == kBody ? s.center : s.source;
        // With another tool active the hit is still reported as picked, but selection and gesture
        // stay as they are.
        if (open) {
            editor.selected_spot = hit->index;
            editor.spot_gesture = SpotGesture{hit->index, x, y, false, hit->part, {p[0] - grabbed[0], p[1] - grabbed[1]}};
        }
        return Press::Picked;
    }
    // Tested after the hits, so a circle reaching over the photo's edge can be grabbed from
    // outside, while a new spot must start on the photo.
    if (!on_photo(p)) return Press::Beside;
    editor.selected_spot.reset();
    editor.spot_gesture.reset();
    if (spots.size() >= kMaxSpots) return Press::Full;
    HealSpot spot;
    spot.center = clamped(p);
    spot.radius = std::max(settings.size / 100.0f, kMinRadius);
    // The search needs the final centre and radius, so both are set first.
    spot.source = find(spot.center, spot.radius);
    spot.feather = settings.feather / 100.0f;
    spot.opacity = settings.opacity / 100.0f;
    spot.mode = settings.mode == 1 ? HealMode::Clone : HealMode::Heal;
    spots.push_back(spot);
    editor.edit_changed = true;
    if (open) {
        editor.selected_spot = spots.size() - 1;
        editor.spot_gesture = SpotGesture{spots.size() - 1, x, y, false, kNewSpot, spot.center};
    }
    return Press::Added;
}

bool move(Editor& editor, Fraction p, float x, float y) {
    if (editor.tool != Tool::Heal || !editor.spot_gesture) return false;
    auto& g = *editor.spot_gesture;
    if (g.spot >= editor.edit.spots.size()) return false;
    auto& spot = editor.edit.spots[g.spot];
    // The offset stored at the press keeps the spot from jumping to the pointer: grabbed at 0.52
    // with its centre at 0.50, it lands at 0.58 when the pointer reaches 0.60.
    if (g.part == kSource || g.part == kBody) {
        (g.part == kSource ? spot.source : spot.center) = clamped({p[0] - g.offset[0], p[1] - g.offset[1]});
        editor.edit_changed = true;
        return true;
    }
    if (g.part != kNewSpot) return false;
    // A shaky click keeps the preset size: a move of 3 by 2 is about 3.6 and is ignored. Once
    // sizing has begun the threshold no longer applies, so the spot can shrink again.
    if (!g.sized && std::hypot(x - g.press_x, y - g.press_y) < kDragThreshold) return false;
    g.sized = true;
    const auto [w, h] = photo_size(editor);
    spot.radius = std::max(distance(p, spot.center, w, h), kMinRadius);
    editor.edit_changed = true;
    return true;
}

std::optional<float> release(Editor& editor, const SourceFinder& find) {
    if (editor.tool != Tool::Heal || !editor.spot_gesture) return std::nullopt;
    const SpotGesture g = *editor.spot_gesture;
    editor.spot_gesture.reset();
    // Only a new spot that was dragged to size gets a new source, because the one found at the
    // press was for the old radius.
    if (g.part != kNewSpot || !g.sized || g.spot >= editor.edit.spots.size()) return std::nullopt;
    auto& spot = editor.edit.spots[g.spot];
    spot.source = find(spot.center, spot.radius);
    editor.edit_changed = true;
    return std::round(spot.radius * 1000.0f) / 10.0f;
}

void select_row(Editor& editor, int row) {
    if (editor.tool != Tool::Heal) return;
    if (row < 0 || static_cast<std::size_t>(row) >= editor.edit.spots.size())
        editor.selected_spot.reset();
    else
        editor.selected_spot = static_cast<std::size_t>(row);
}

void delete_row(Editor& editor, int row) {
    auto& spots = editor.edit.spots;
    if (row < 0 || static_cast<std::size_t>(row) >= spots.size()) return;
    const auto index = static_cast<std::size_t>(row);
    spots.erase(spots.begin() + static_cast<std::ptrdiff_t>(index));
    editor.edit_changed = true;
    // The gesture holds an index that the removal may have shifted.
    editor.spot_gesture.reset();
    if (editor.tool != Tool::Heal || !editor.selected_spot) return;
    // Later spots move down by one: with spot 3 selected, deleting spot 1 leaves the selection on
    // 2.
    if (*editor.selected_spot == index)
        editor.selected_spot.reset();
    else if (*editor.selected_spot > index)
        --*editor.selected_spot;
}

void delete_selected(Editor& editor) {
    if (!editor.selected_spot) return;
    delete_row(editor, static_cast<int>(*editor.selected_spot));
    // With another tool active, delete_row leaves the selection in place, so it is cleared here.
    editor.selected_spot.reset();
}

void clear(Editor& editor) {
    if (!editor.edit.spots.empty()) editor.edit_changed = true;
    editor.edit.spots.clear();
    editor.spot_gesture.reset();
    editor.selected_spot.reset();
}

bool apply_settings(Editor& editor, const SpotSettings& settings) {
    if (!editor.selected_spot || *editor.selected_spot >= editor.edit.spots.size()) return false;
    auto& spot = editor.edit.spots[*editor.selected_spot];
    // Selecting a spot shows its values rounded, and the panel hands them back: a value that
    // still shows as the stored one keeps the stored one, so selecting changes nothing.
    const auto shown_as = [](float shown, float incoming) { return std::abs(shown - incoming) < 1e-3f; };
    // The changes go into a copy, so the edit is marked changed only if a value really differs.
    HealSpot next = spot;
    next.mode = settings.mode == 1 ? HealMode::Clone : HealMode::Heal;
    // A stored radius of 0.0234 shows as 2.3: getting 2.3 back keeps 0.0234, while 3 stores 0.03.
    if (!shown_as(shown_size(spot.radius), settings.size)) next.radius = std::max(settings.size / 100.0f, kMinRadius);
    if (!shown_as(shown_percent(spot.feather), settings.feather)) next.feather = settings.feather / 100.0f;
    if (!shown_as(shown_percent(spot.opacity), settings.opacity)) next.opacity = settings.opacity / 100.0f;
    if (next == spot) return false;
    spot = next;
    editor.edit_changed = true;
    return true;
}

float shown_size(float radius) { return std::round(radius * 1000.0f) / 10.0f; }
float shown_percent(float fraction) { return std::round(fraction * 100.0f); }

void open_tool(Editor& editor) {
    // Opening the tool again keeps the current selection and gesture.
    if (editor.tool == Tool::Heal) return;
    editor.crop_tool.reset();
    editor.tool = Tool::Heal;
    editor.selected_spot.reset();
    editor.spot_gesture.reset();
    editor.view_changed = true;
}

void close_tool(Editor& editor) {
    if (editor.tool == Tool::Heal) editor.tool = Tool::None;
    editor.selected_spot.reset();
    editor.spot_gesture.reset();
    editor.view_changed = true;
}

float scaled_size(float size, float factor) { return std::clamp(size * factor, 0.2f, 10.0f); }
float stepped_feather(float feather, float step) { return std::clamp(feather + step, 0.0f, 100.0f); }

Fraction fraction_at(const Editor& editor, float x, float y) {
    const auto [w, h] = photo_size(editor);
    const ViewTransform view = current_view(editor);
    const float f = scale_factor(editor);
    const float vx = view.origin_x + x * f * view.scale, vy = view.origin_y + y * f * view.scale;
    // Turns the point back around the photo's centre by the view's angle. With angle 0 the result
    // is simply vx / w and vy / h, so 1500 on a width of 6000 gives 0.25. It isn't clamped: a
    // point beside the photo gives a fraction below 0 or above 1.
    const float cx = w / 2, cy = h / 2, c = std::cos(view.angle), s = std::sin(view.angle);
    const float dx = vx - cx, dy = vy - cy;
    return {(cx + dx * c + dy * s) / w, (cy - dx * s + dy * c) / h};
}

bool on_shown_photo(const Editor& editor, float x, float y) {
    if (!editor.open) return false;
    const ViewTransform view = current_view(editor);
    const float f = scale_factor(editor);
    // The view's origin and the crop both lie in the frame of the turned photo.
    const float vx = view.origin_x + x * f * view.scale, vy = view.origin_y + y * f * view.scale;
    const Bounds shown = photo_bounds(editor);
    // The bounds are tested in the turned frame and the fraction on the unturned photo, so a
    // corner inside the bounds that the turned photo doesn't cover is rejected.
    return vx >= shown.min_x && vx <= shown.max_x && vy >= shown.min_y && vy <= shown.max_y &&
           on_photo(fraction_at(editor, x, y));
}

}  // namespace vantrel::editor::heal
