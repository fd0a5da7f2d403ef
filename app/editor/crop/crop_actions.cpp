/*
 * Changes the crop in the editor's live edit and raises `edit_changed` and `view_changed` for what
 * has to be drawn again. Opening the tool keeps a copy of the crop in `crop_tool`, which
 * cancelling puts back; finishing just closes the session, since the edit already holds the
 * result. Actions that change the crop first bring it into the open photo's pixels, because its
 * rectangle and the pointer positions are compared in that unit. The push functions then copy the
 * crop into the UI state.
 */
#include "app/editor/crop/crop_actions.hpp"

#include "app/editor/load/open_photo_record.hpp"
#include "app/editor/masks/mask_actions.hpp"
#include "app/editor/viewport/geometry.hpp"
#include "app/ui/globals/crop_state.hpp"
#include "app/ui/globals/ui_globals.hpp"
#include "records/edit/crop/geometry.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vantrel::editor::crop {
namespace {

namespace edit = vantrel_core::edit;

constexpr float kDegrees = 180.0f / std::numbers::pi_v<float>;

// The crop in the open photo's pixels: an edit without a crop holds the unit square.
void fit_to_photo(Editor& editor) {
    if (!editor.open) return;
    auto& crop = editor.edit.crop;
    const auto w = editor.open->width(), h = editor.open->height();
    // A crop already in this photo's size is left untouched, so calling this before each action is
    // cheap.
    if (crop.image[0] != static_cast<float>(w) || crop.image[1] != static_cast<float>(h)) crop = crop.rescaled(w, h);
}

// Raises `view_changed` only when fitting really moved, scaled or turned the view; it never clears
// a flag that is already set.
void refit_view(Editor& editor) {
    const ViewTransform before = current_view(editor);
    if (!fit_view(editor)) return;
    const ViewTransform after = current_view(editor);
    if (before.origin_x != after.origin_x || before.origin_y != after.origin_y || before.scale != after.scale ||
        before.angle != after.angle)
        editor.view_changed = true;
}

// To be called after the straighten angle has changed: `rotation` is a separate copy of the crop's
// angle and would otherwise lag behind it.
void straightened(Editor& editor) {
    editor.edit_changed = true;
    editor.view_changed = true;
    editor.rotation = crop_angle(editor.edit.crop);
}

void close(Editor& editor) {
    editor.edit.crop.end_drag();
    editor.crop_tool.reset();
    // Another tool that is active by now stays active.
    if (editor.tool == Tool::Crop) editor.tool = Tool::None;
    editor.edit_changed = true;
    refit_view(editor);
}

// Photo pixels per logical canvas pixel. With a zoom of 2 and a scale factor of 1.5 it is 3, so x
// = 100 with a pan of 50 is photo column 350.
float view_factor(const Editor& editor) { return editor.zoom * scale_factor(editor); }

}  // namespace

void open_tool(Editor& editor) {
    // Opening twice must not start a new session, or cancelling would return to a crop from the
    // middle of the first one.
    if (editor.tool == Tool::Crop || !editor.open) return;
    fit_to_photo(editor);
    editor.spot_gesture.reset();
    editor.selected_spot.reset();
    masks::leave_selection(editor);
    editor.tool = Tool::Crop;
    // Copied after the fit, so that cancelling restores a crop in the photo's pixels.
    editor.crop_tool = CropSession{editor.edit.crop, std::nullopt};
    editor.edit_changed = true;
    refit_view(editor);
    // Set even when the refit found the view unchanged.
    editor.view_changed = true;
}

void toggle_tool(Editor& editor) {
    if (editor.tool == Tool::Crop)
        done(editor);
    else
        open_tool(editor);
}

void done(Editor& editor) { close(editor); }

void cancel(Editor& editor) {
    // Without a session there is no crop to go back to, and the tool is merely closed.
    if (editor.tool == Tool::Crop && editor.crop_tool) {
        editor.edit.crop = editor.crop_tool->start;
        editor.rotation = crop_angle(editor.edit.crop);
    }
    close(editor);
}

// Returns to the whole photo, unturned and with the ratio locked. An open session keeps its
// starting crop, so cancelling after a reset still brings that back.
void reset(Editor& editor) {
    if (!editor.open) return;
    fit_to_photo(editor);
    auto& crop = editor.edit.crop;
    const float w = std::floor(crop.image[0]), h = std::floor(crop.image[1]);
    crop.image = {w, h};
    crop.rect = edit::Rect{0, 0, w, h};
    crop.aspect = 0;
    crop.straighten = 0;
    crop.quarter = 0;
    crop.locked = true;
    crop.portrait = w < h;
    crop.drag.reset();
    crop.straighten_base.reset();
    editor.rotation = 0;
    editor.edit_changed = true;
    // While the tool is open the view keeps its fit; it is still marked as changed because the
    // rotation may have been undone.
    if (editor.tool != Tool::Crop) refit_view(editor);
    editor.view_changed = true;
}

void choose_aspect(Editor& editor, int choice) {
    if (!editor.open) return;
    fit_to_photo(editor);
    // A choice above 7 leaves the ratio as it is.
    if (choice <= 7) editor.edit.crop.choose_aspect(choice);
    editor.edit_changed = true;
}

void set_locked(Editor& editor, bool on) {
    if (!editor.open) return;
    fit_to_photo(editor);
    editor.edit.crop.set_locked(on);
    editor.edit_changed = true;
}

void toggle_orientation(Editor& editor) {
    if (!editor.open) return;
    fit_to_photo(editor);
    editor.edit.crop.toggle_portrait();
    editor.edit_changed = true;
}

void rotate(Editor& editor, int direction) {
    if (!editor.open || direction == 0) return;
    fit_to_photo(editor);
    editor.edit.crop.turn(direction);
    editor.edit_changed = true;
    editor.view_changed = true;
    editor.rotation = crop_angle(editor.edit.crop);
    // Refit when the turned photo no longer fits the canvas with its margin.
    const Bounds b = photo_bounds(editor);
    // The margin is for both sides together, in physical pixels. At a scale factor of 1, a usable
    // width of 1000 leaves 936 for the photo: 5000 photo pixels at a zoom of 5 take 1000, so the
    // view is refitted.
    const float margin = 64.0f * scale_factor(editor);
    const float usable_w = static_cast<float>(editor.viewport_size[0]) - static_cast<float>(editor.viewport_size[2]);
    const float usable_h = static_cast<float>(editor.viewport_size[1]) - static_cast<float>(editor.viewport_size[3]);
    // A zoom of zero or less counts as 1, which keeps the divisions below valid.
    const float scale = editor.zoom > 0 ? editor.zoom : 1.0f;
    if ((b.max_x - b.min_x) / scale > usable_w - margin || (b.max_y - b.min_y) / scale > usable_h - margin)
        refit_view(editor);
}

// False means that the angle was already set, within 0.0001°. Without an open photo the result is
// true although nothing changes.
bool set_straighten(Editor& editor, float degrees) {
    if (std::fabs(editor.edit.crop.straighten - degrees) < 0.0001f) return false;
    if (!editor.open) return true;
    fit_to_photo(editor);
    if (editor.edit.crop.set_straighten(degrees)) straightened(editor);
    return true;
}

float dragged_straighten(float start_angle, float angle, float start_straighten) {
    // Takes the short way round, from -180° up to 180°. From 170° to -170° the difference is
    // -340°; adding 540 gives 200, and subtracting 180 leaves a turn of 20°.
    const float d = std::fmod(std::fmod(angle - start_angle + 540.0f, 360.0f) + 360.0f, 360.0f) - 180.0f;
    // Rounded to tenths before the limit: 20° on top of 3.24° gives 23.2°.
    return std::clamp(std::round((d + start_straighten) * 10.0f) / 10.0f, -45.0f, 45.0f);
}

// Turns the photo by the pointer's angle around the crop's centre. Centre, angle and straighten
// value are recorded at the press, and each move is worked out from them, so rounding doesn't add
// up over a long drag.
void drag_straighten(Editor& editor, float x, std::uint8_t phase, float y) {
    if (!editor.open) return;
    if (phase == kPress) {
        const auto& r = editor.edit.crop.rect;
        const float k = view_factor(editor);
        // The crop's centre on the canvas, the reverse of the mapping in `drag_handle`.
        const float cx = ((r.x0 + r.x1) / 2 - editor.pan[0]) / k, cy = ((r.y0 + r.y1) / 2 - editor.pan[1]) / k;
        const float start = std::atan2(y - cy, x - cx) * kDegrees;
        if (editor.tool == Tool::Crop && editor.crop_tool)
            editor.crop_tool->drag = StraightenDrag{cx, cy, start, editor.edit.crop.straighten};
        return;
    }
    if (phase == kMove && editor.crop_tool && editor.crop_tool->drag) {
        const auto& drag = *editor.crop_tool->drag;
        const float angle = std::atan2(y - drag.centre_y, x - drag.centre_x) * kDegrees;
        const float next = dragged_straighten(drag.start_angle, angle, drag.start_straighten);
        fit_to_photo(editor);
        if (editor.edit.crop.set_straighten(next)) straightened(editor);
        return;
    }
    // Reached on release, and also by a move without a recorded press, which then has no effect on
    // the crop.
    if (editor.crop_tool) editor.crop_tool->drag.reset();
}

void drag_handle(Editor& editor, int handle, float x, std::uint8_t phase, float y) {
    if (!editor.open || handle < 0 || handle > 8) return;
    fit_to_photo(editor);
    auto& crop = editor.edit.crop;
    const float k = view_factor(editor);
    const float px = editor.pan[0] + x * k, py = editor.pan[1] + y * k;
    if (phase == kPress) {
        crop.begin_drag(static_cast<std::uint8_t>(handle), {px, py});
        crop.straighten_base.reset();
    } else if (phase == kMove) {
        // A move counts only after a press has begun a drag, and the edit is marked only when the
        // rectangle changed.
        if (crop.drag && crop.drag_to(px, py)) editor.edit_changed = true;
    } else {
        crop.end_drag();
    }
}

void push_crop(Editor& editor, ui::MainWindowRoot& window) {
    auto& state = ui::globals::UiGlobals::of(window).get<ui::globals::CropState>();
    const auto& crop = editor.edit.crop;
    state.set_tool_open(editor.tool == Tool::Crop);
    state.set_crop_set(!edit::is_whole_photo(crop));
    // The labels are filled in once; later pushes find the right count and leave the menu's rows
    // alone.
    if (state.aspect_choices()->count() != static_cast<int>(edit::crop::aspect_choices.size())) {
        QVariantList labels;
        for (const auto& choice : edit::crop::aspect_choices)
            labels.push_back(QString::fromUtf8(choice.label.data(), static_cast<qsizetype>(choice.label.size())));
        state.aspect_choices()->reset_rows(std::move(labels));
    }
    // Capped in 64 bits, so that a huge stored value can't turn negative in the cast to int.
    state.set_aspect_choice(static_cast<int>(std::min<std::uint64_t>(crop.aspect, 1000)));
    state.write_aspect_locked(crop.locked);
    state.set_portrait(crop.portrait);
    state.write_straighten(crop.straighten);
    const float w = crop.rect.x1 - crop.rect.x0, h = crop.rect.y1 - crop.rect.y0;
    state.set_size_label(QStringLiteral("%1 × %2 px").arg(std::lround(w)).arg(std::lround(h)));
    push_crop_box(editor, state, overlay_frame(editor));
}

void push_crop_box(const Editor& editor, ui::globals::CropState& state, const view::OverlayFrame& frame) {
    const auto& rect = editor.edit.crop.rect;
    // Written as a negated comparison so that a NaN scale is turned away as well; the box then
    // keeps its last place.
    if (!editor.open || !(frame.view.scale * frame.factor > 0)) return;
    const view::Point corner = frame.to_canvas(view::Point{rect.x0, rect.y0});
    state.set_box_x(corner.x);
    state.set_box_y(corner.y);
    state.set_box_width(frame.to_canvas(rect.x1 - rect.x0));
    state.set_box_height(frame.to_canvas(rect.y1 - rect.y0));
}

}  // namespace vantrel::editor::crop
