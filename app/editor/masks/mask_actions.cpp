/*
 * Moves mask edits between three places: the masks in the open edit, the session state in
 * editor.masks and the panel's properties in MasksState. Actions change the first two, push_masks
 * writes the result to the panel, and apply_adjustments reads the sliders back with the inverse
 * scaling, so a change of scale has to be made in both. Painted masks also go to the GPU canvas
 * through sync_slots, which hands the drawing to a replay. A subject search runs on a job thread
 * and touches the editor again only in on_subject_result, on the UI thread.
 */
#include "app/editor/masks/mask_actions.hpp"

#include "app/editor/color/hue_rings.hpp"
#include "app/editor/heal/spot_actions.hpp"
#include "app/editor/load/open_photo_record.hpp"
#include "app/editor/masks/gestures.hpp"
#include "app/editor/masks/mask_thumbnails.hpp"
#include "app/editor/masks/paint_replay.hpp"
#include "app/editor/masks/paint_slots.hpp"
#include "app/editor/notify/notices.hpp"
#include "app/editor/shared/jobs.hpp"
#include "app/editor/threads.hpp"
#include "app/ui/globals/masks_state.hpp"
#include "app/ui/globals/ui_globals.hpp"
#include "base/log.hpp"

#include <QVariantMap>

#include <algorithm>
#include <cmath>

namespace vantrel::editor::masks {
namespace {

using vantrel_core::edit::MaskShape;
using vantrel_core::edit::PaintOp;

constexpr std::string_view kLogTarget = "vantrel::editor::masks";

// Without an open photo the size is 1 × 1. add_mask does not use this fallback but passes 0 × 0,
// which makes new_mask take its default aspect.
std::pair<float, float> photo_size(const Editor& editor) {
    if (!editor.open) return {1.0f, 1.0f};
    return {static_cast<float>(editor.open->width()), static_cast<float>(editor.open->height())};
}

}  // namespace

// The inner commit_stroke answers whether the masks gained a stroke. The flag is only raised here
// and not cleared, so an earlier change stays marked.
void commit_stroke(Editor& editor) {
    if (image_develop::masks::commit_stroke(editor.edit.masks, editor.masks)) editor.edit_changed = true;
}

void sync_slots(Editor& editor) {
    if (!editor.gpu) return;
    auto& table = editor.masks.paint_slots;
    // A stroke being painted is drawn on the canvas live: the sync after its commit follows.
    if (std::holds_alternative<image_develop::masks::Painting>(editor.masks.gesture)) return;
    // The canvas is the replay's until it hands back; this sync follows then.
    if (table.replay) {
        table.resync = true;
        return;
    }
    // The slot sync and the replay get the same size, held to at least 1 × 1.
    const std::uint32_t w = editor.open ? std::max(editor.open->width(), 1u) : 1u;
    const std::uint32_t h = editor.open ? std::max(editor.open->height(), 1u) : 1u;
    image_develop::masks::paint_slots::SyncWork work;
    auto draws = image_develop::masks::paint_slots::sync_without_drawing(table, *editor.gpu, w, h, editor.edit.masks, work);
    start_replay(editor, std::move(draws), w, h);
}

// The order matters: the commit can add paint and the second step can clear a selection whose mask
// is gone, so the canvas is synced last, from the final list. The call with the mask list and the
// session is the overload that only keeps ids in line and leaves the canvas alone.
void reconcile(Editor& editor) {
    commit_stroke(editor);
    reconcile(editor.edit.masks, editor.masks);
    sync_slots(editor);
}

void reconcile_and_push(Editor& editor, ui::MainWindowRoot& window) {
    reconcile(editor);
    push_masks(editor, window);
}

void push_masks_flag(const Editor& editor, ui::MainWindowRoot& window) {
    ui::globals::UiGlobals::of(window).get<ui::globals::MasksState>().set_mask_mode(editor.masks.overlay);
}

// The commit comes first because its stroke may be the mask's only content, without which the mask
// would be dropped as untouched. The selection is cleared last because drop_if_empty finds its
// mask through it.
void leave_selection(Editor& editor) {
    commit_stroke(editor);
    const std::size_t before = editor.edit.masks.size();
    drop_if_empty(editor.edit.masks, editor.masks);
    if (editor.edit.masks.size() != before) editor.edit_changed = true;
    editor.masks.selected.reset();
    editor.masks.refine = image_develop::masks::kRefineOff;
    editor.masks.drag.reset();
}

namespace {

// A pointer on the canvas in the unturned photo's pixels.
std::array<float, 2> photo_point(const Editor& editor, float x, float y) {
    const auto [w, h] = photo_size(editor);
    const auto f = heal::fraction_at(editor, x, y);
    return {f[0] * w, f[1] * h};
}

// Within the slider tolerance of the stored value.
bool same(float stored, float read) { return std::fabs(stored - read) <= (std::fabs(stored) + 1.0f) * 0.0001f; }

}  // namespace

// Dropping the untouched selected mask before the size check is what lets a full list still take a
// new one. For subject and background masks this only marks the id as waiting; the search itself
// is a separate call.
bool add_mask(Editor& editor, MaskKind kind) {
    auto& masks = editor.edit.masks;
    commit_stroke(editor);
    drop_if_empty(masks, editor.masks);
    if (masks.size() >= kMaxMasks) return false;
    const auto [w, h] = editor.open ? photo_size(editor) : std::pair{0.0f, 0.0f};
    // Lifts next_id to the highest id in the list, so that the id taken below cannot collide with
    // a mask that came in with the edit.
    reconcile(masks, editor.masks);
    const std::uint64_t id = ++editor.masks.next_id;
    masks.push_back(new_mask(kind, id, masks, w, h));
    if (kind == MaskKind::Subject || kind == MaskKind::Background) editor.masks.pending_detection.insert(id);
    editor.masks.selected = id;
    editor.masks.refine = image_develop::masks::kRefineOff;
    editor.edit_changed = true;
    return true;
}

// The commit runs before the erase, while the mask a stroke belongs to is still in the list. The
// reconcile after it clears the selection and the waiting entry if they named the deleted mask,
// and syncs the canvas.
void delete_mask(Editor& editor, int row) {
    const auto at = position_of_row(editor.edit.masks, row);
    if (!at) return;
    editor.masks.drag.reset();
    commit_stroke(editor);
    editor.edit.masks.erase(editor.edit.masks.begin() + static_cast<std::ptrdiff_t>(*at));
    reconcile(editor);
    editor.edit_changed = true;
}

void open_panel(Editor& editor) {
    if (!editor.open || editor.tool == Tool::Crop) return;
    // Leaving the heal tool also drops its selected spot and gesture, so neither outlives the
    // tool.
    if (editor.tool == Tool::Heal) {
        editor.tool = Tool::None;
        editor.selected_spot.reset();
        editor.spot_gesture.reset();
    }
    editor.masks.panel_open = true;
}

void close_panel(Editor& editor) {
    leave_selection(editor);
    editor.masks.panel_open = false;
}

// A press (phase 0) stores the handle and the pointer and turns the overlay on; a move (phase 1)
// edits the shape; any other phase ends the drag. A move for a handle other than the pressed one
// ends it too, without changing the shape.
void drag_handle(Editor& editor, int handle, float x, std::uint8_t phase, float y) {
    const auto at = selected_position(editor.edit.masks, editor.masks);
    if (!editor.open || !at) return;
    const auto p = photo_point(editor, x, y);
    auto& session = editor.masks;
    if (phase == 0) {
        session.overlay = true;
        session.drag = image_develop::masks::HandleDrag{p, handle};
        return;
    }
    if (phase != 1 || !session.drag || session.drag->handle != handle) {
        session.drag.reset();
        return;
    }
    const auto [w, h] = photo_size(editor);
    // The movement since the last event, as fractions of the photo's sides, the unit shapes are
    // stored in: 300 pixels to the right on a 6000 pixel wide photo give dx = 0.05. The stored
    // point must advance with each move, or the steps would add up twice.
    const float dx = (p[0] - session.drag->point[0]) / w, dy = (p[1] - session.drag->point[1]) / h;
    session.drag->point = p;
    auto& shape = editor.edit.masks[*at].shape.value;
    if (auto* radial = std::get_if<MaskShape::Radial>(&shape)) {
        if (handle == 0) {
            radial->center = {radial->center[0] + dx, radial->center[1] + dy};
        } else if (handle == 1 || handle == 2) {
            const float vx = p[0] - radial->center[0] * w, vy = p[1] - radial->center[1] * h;
            // Radii are fractions of the long side: 1200 pixels on a 6000 × 4000 photo give 0.2.
            // The floor of 0.002, 12 pixels there, keeps the ellipse from collapsing to nothing
            // when the pointer reaches the centre.
            const float r = std::max(std::hypot(vx, vy) / std::max(w, h), 0.002f);
            radial->radius[handle - 1] = r;
            // Both handles set the one rotation, in radians. Handle 1 lies along the first axis,
            // so a pointer straight right of the centre gives 0. Handle 2 lies a quarter turn
            // away: y grows downwards, so a pointer straight above the centre has vx = 0 and vy <
            // 0, which also gives 0.
            radial->rotation = handle == 1 ? std::atan2(vy, vx) : std::atan2(vx, -vy);
        }
    } else if (auto* linear = std::get_if<MaskShape::Linear>(&shape)) {
        if (handle == 0) {
            linear->start = {linear->start[0] + dx, linear->start[1] + dy};
            linear->end = {linear->end[0] + dx, linear->end[1] + dy};
        } else if (handle == 1) {
            linear->start = {p[0] / w, p[1] / h};
        } else if (handle == 2) {
            linear->end = {p[0] / w, p[1] / h};
        }
    }
    editor.edit_changed = true;
}

std::expected<SoftMask, std::string> detect_subject() {
    return std::unexpected(std::string("Subject detection isn't available on this system"));
}

// The job captures plain values and not the editor, which it must not touch from its thread. The
// generation and id are what on_subject_result uses to find the mask again, or to see that the
// photo has changed.
void start_subject_search(Editor& editor, std::uint64_t id) {
    if (!editor.open) return;
    const std::uint64_t generation = editor.load_generation;
    const auto start = std::chrono::steady_clock::now();
    if (editor.window) editor.window->set_status_text(QStringLiteral("Finding the subject…"));
    threads::start_job([generation, start, id] {
        SubjectResult result{detect_subject(), start, generation, id};
        shared::hand_to_ui([result = std::move(result)](Editor& editor, ui::MainWindowRoot& window) mutable {
            on_subject_result(editor, window, std::move(result));
        });
    });
}

void on_subject_result(Editor& editor, ui::MainWindowRoot& window, SubjectResult result) {
    // Checked before anything else, because an id means nothing in another photo's list and could
    // match a different mask there.
    if (editor.load_generation != result.generation) return;
    editor.masks.pending_detection.erase(result.id);
    auto& masks = editor.edit.masks;
    const auto it = std::find_if(masks.begin(), masks.end(), [&](const Mask& m) { return m.id == result.id; });
    if (!result.mask) {
        base::log::warn(kLogTarget, "Subject detection failed: {}", result.mask.error());
        if (it != masks.end()) {
            masks.erase(it);
            reconcile(editor);
            editor.edit_changed = true;
        }
        window.set_status_text(QString());
        show_notice(window, QStringLiteral("Subject detection failed"),
                    QStringLiteral("Subject detection couldn't analyse this image: %1.")
                        .arg(QString::fromStdString(result.mask.error())));
    } else {
        if (it == masks.end()) return;
        auto fill = vantrel_core::edit::Fill::make(result.mask->width, result.mask->height, result.mask->coverage);
        if (!fill) return;
        // The fill replaces whatever paint the mask had. A background mask gets the same subject
        // fill; the invert flag set in new_mask is what turns it into the background.
        it->paint = {std::make_shared<const PaintOp>(PaintOp{std::move(*fill)})};
        sync_slots(editor);
        editor.edit_changed = true;
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                                   result.start);
        window.set_status_text(QStringLiteral("Subject found in %1 ms").arg(elapsed.count()));
    }
    push_masks(editor, window);
}

void push_masks(Editor& editor, ui::MainWindowRoot& window) {
    auto& state = ui::globals::UiGlobals::of(window).get<ui::globals::MasksState>();
    const auto& masks = editor.edit.masks;
    // The list-only overload: showing the masks commits no stroke and starts no canvas sync.
    reconcile(masks, editor.masks);
    QVariantList rows;
    for (const auto& row : mask_rows(masks, editor.masks)) {
        // Brush part rows show their mask's name only.
        const auto at = static_cast<std::size_t>(row.index);
        // Row indices count from the newest mask, so they are turned back into positions: with 3
        // masks, row 0 is position 2.
        const QImage thumbnail =
            row.part == 0 && at < masks.size() ? thumbnail_of(editor, masks[masks.size() - 1 - at].id) : QImage();
        rows.push_back(QVariantMap{{"name", QString::fromStdString(row.name)},
                                   {"thumbnail", thumbnail},
                                   {"index", row.index},
                                   {"kind", static_cast<int>(row.kind)},
                                   {"part", row.part},
                                   {"busy", row.busy},
                                   {"group_end", row.group_end},
                                   {"invert", row.invert},
                                   {"visible", row.visible}});
    }
    // In place: rows that did not change keep their delegates (an open row menu, the hover).
    state.rows()->set_rows(rows);
    state.set_mask_count(static_cast<int>(masks.size()));
    state.set_add_entry_enabled(can_add(masks, editor.masks));
    state.set_tool_open(editor.masks.panel_open);
    state.set_mask_mode(editor.masks.overlay);
    const auto at = selected_position(masks, editor.masks);
    // With nothing selected, the sliders keep their last values and only the selection properties
    // are reset.
    if (!at) {
        state.set_selected_layer(-1);
        state.set_stroke_kind(0);
        state.set_selected_is_brush(false);
        return;
    }
    const auto& mask = masks[*at];
    const auto& a = mask.adjust;
    state.set_selected_layer(static_cast<int>(masks.size() - 1 - *at));
    state.set_stroke_kind(static_cast<int>(editor.masks.refine));
    state.set_brush_tool_kind(static_cast<int>(mask.kind));
    // A refined mask of another kind counts as a brush here, since strokes are then painted on it
    // too.
    state.set_selected_is_brush(mask.kind == MaskKind::Brush || editor.masks.refine != image_develop::masks::kRefineOff);
    state.set_name(QString::fromStdString(mask.name));
    state.set_mask_opacity(mask.opacity * 100.0f);
    // Only radial masks have a feather; for other kinds the property keeps its old value.
    if (const auto* radial = std::get_if<MaskShape::Radial>(&mask.shape.value)) state.set_feather(radial->feather * 100.0f);
    state.set_exposure(a.exposure);
    state.set_highlights(a.highlights * 100.0f);
    state.set_shadows(a.shadows * 100.0f);
    state.set_brightness(a.brightness * 100.0f);
    state.set_contrast(a.contrast * 100.0f);
    state.set_temperature(a.temperature);
    state.set_tint(a.tint / 0.0002f);
    state.set_saturation(a.saturation * 100.0f);
    state.set_vibrance(a.vibrance * 100.0f);
    state.set_clarity(a.clarity * 100.0f);
    state.set_color_shift_enabled(a.color_shift);
    state.set_hue_shift(a.hue_shift);
    state.set_hue(shown_hue(a.hue_center));
    state.set_color_shift_range(a.hue_range);
    push_hue_rings(state, a);
}

void push_hue_rings(ui::globals::MasksState& state, const vantrel_core::edit::LocalAdjustments& adjust) {
    auto rings = image_develop::color_shift::hue_rings(adjust.hue_center, adjust.hue_range, adjust.hue_shift);
    state.set_hue_ring(rings.selection);
    state.set_shifted_hue_ring(rings.shifted);
}

// Returns whether the whole mask differs from the copy taken before reading, so a slider event
// that only echoes values pushed earlier need not count as an edit.
bool apply_adjustments(Editor& editor, ui::MainWindowRoot& window) {
    const auto at = selected_position(editor.edit.masks, editor.masks);
    if (!at) return false;
    auto& state = ui::globals::UiGlobals::of(window).get<ui::globals::MasksState>();
    auto& mask = editor.edit.masks[*at];
    const Mask before = mask;
    // Written only beyond the tolerance, so that the trip through percent does not nudge the
    // stored value. A stored 0.5 allows a difference of 1.5 × 0.0001 = 0.00015.
    if (!same(mask.opacity, state.mask_opacity() / 100.0f)) mask.opacity = state.mask_opacity() / 100.0f;
    if (auto* radial = std::get_if<MaskShape::Radial>(&mask.shape.value))
        if (!same(radial->feather, state.feather() / 100.0f)) radial->feather = state.feather() / 100.0f;
    // Starts from the stored adjustments, so that a field without a slider below keeps its value.
    vantrel_core::edit::LocalAdjustments read = mask.adjust;
    read.exposure = state.exposure();
    read.highlights = state.highlights() / 100.0f;
    read.shadows = state.shadows() / 100.0f;
    read.brightness = state.brightness() / 100.0f;
    read.contrast = state.contrast() / 100.0f;
    read.temperature = state.temperature();
    read.tint = state.tint() * 0.0002f;
    read.saturation = state.saturation() / 100.0f;
    read.vibrance = state.vibrance() / 100.0f;
    read.clarity = state.clarity() / 100.0f;
    read.color_shift = state.color_shift_enabled();
    read.hue_shift = state.hue_shift();
    read.hue_center = state.hue() + 29.0f;
    read.hue_range = state.color_shift_range();
    const auto& s = mask.adjust;
    // Tint is compared in slider units because its stored values are tiny against the tolerance.
    // Sliders 50 and 50.4 are stored as 0.01 and 0.01008, a difference that the tolerance of about
    // 0.0001 would swallow; as 50 and 50.4 they differ clearly.
    const bool unchanged =
        read.color_shift == s.color_shift && same(read.exposure, s.exposure) && same(read.highlights, s.highlights) &&
        same(read.shadows, s.shadows) && same(read.brightness, s.brightness) && same(read.contrast, s.contrast) &&
        same(read.temperature, s.temperature) && same(read.tint / 0.0002f, s.tint / 0.0002f) &&
        same(read.saturation, s.saturation) && same(read.vibrance, s.vibrance) && same(read.clarity, s.clarity) &&
        same(read.hue_shift, s.hue_shift) && same(read.hue_center, s.hue_center) && same(read.hue_range, s.hue_range);
    if (!unchanged) {
        mask.adjust = read;
        // Hides the overlay in the panel while the adjustments change, so that their effect shows.
        // editor.masks.overlay is left alone, and a later change of shape or push_masks brings its
        // value back.
        state.set_mask_mode(false);
        push_hue_rings(state, read);
    } else if (!(mask.shape == before.shape)) {
        state.set_mask_mode(editor.masks.overlay);
    }
    const bool changed = !(mask == before);
    if (changed) editor.edit_changed = true;
    return changed;
}

}  // namespace vantrel::editor::masks
