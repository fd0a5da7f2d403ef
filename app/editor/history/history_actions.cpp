/*
 * Undo, redo and a jump to a listed step share one path: prepare checks the guard and records a
 * pending change, the history hands back an edit, and apply_step makes it the open one and
 * refreshes masks, develop values, crop and panel. The history call has to come before apply_step,
 * which amends whatever step is current by then. Clearing goes around that path and leaves the
 * open edit as it is.
 */
#include "app/editor/history/history_actions.hpp"

#include "app/editor/crop/crop_actions.hpp"
#include "app/editor/develop/push_develop_values.hpp"
#include "app/editor/frame/drag.hpp"
#include "app/editor/history/show_in_ui.hpp"
#include "app/editor/is_idle.hpp"
#include "app/editor/masks/mask_actions.hpp"
#include "app/editor/viewport/geometry.hpp"
#include "core/look/presets.hpp"
#include "core/look/stage_parameters.hpp"
#include "app/ui/globals/ui_globals.hpp"

namespace vantrel::editor::history {
namespace {

// A change not yet in the history becomes a step of its own before the move.
void record_pending(Editor& editor) {
    // The history and its pending part are moved into the slot, so editor.history holds nothing
    // usable until it is assigned back below.
    vantrel_core::edit::history::HistorySlot slot{std::move(editor.history), std::move(editor.history_pending),
                                                  editor.history_dirty};
    vantrel_core::edit::history::record_step(slot, editor.edit, true, editor.raw_engine_used.has_value());
    editor.history = std::move(slot.history);
    editor.history_pending.reset();
    editor.history_dirty = false;
}

// The guard, then the pending change recorded; false when nothing may move.
bool prepare(Editor& editor, const ui::MainWindowRoot& window) {
    if (!editor.history || !may_move(editor, window)) return false;
    record_pending(editor);
    // Asked again because record_pending has replaced editor.history with what the slot came back
    // with; the callers dereference it without a check.
    return editor.history.has_value();
}

}  // namespace

bool is_interacting(const Editor& editor, const ui::MainWindowRoot& window) {
    return frame::drag_under_way(editor, window) || editor.editor_loading->load();
}

bool may_move(const Editor& editor, const ui::MainWindowRoot& window) {
    return editor.tool != Tool::Crop && !is_interacting(editor, window) && is_idle(editor);
}

void apply_step(Editor& editor, ui::MainWindowRoot& window, vantrel_core::edit::Edit step) {
    // A step naming a preset that is gone renders from the preset's copy.
    if (editor.looks)
        if (auto rebuilt = vantrel_core::look::preset_from_copy(step, editor.looks->presets)) step = std::move(*rebuilt);
    // These three belong to the photo as it is now, not to the step: without the copies, undoing a
    // slider would also bring back an old rating, flag or RAW engine.
    step.rating = editor.edit.rating;
    step.flag = editor.edit.flag;
    step.raw_engine = editor.edit.raw_engine;
    // Compared before the assignment below, which moves the step away and overwrites the old crop.
    const bool crop_changed = !(step.crop == editor.edit.crop);
    editor.edit = std::move(step);
    masks::reconcile_and_push(editor, window);
    push_develop_values(editor, window);
    // The view is refitted just for a new crop, so undoing a tone change leaves zoom and position
    // alone; even then a view that isn't set to fit isn't refitted.
    if (crop_changed) {
        crop::push_crop(editor, window);
        editor.rotation = crop_angle(editor.edit.crop);
        if (editor.fit) fit_view(editor);
        editor.view_changed = true;
    }
    // The step takes today's marks, so that the next frame finds nothing new to record.
    if (editor.history && !(editor.history->current_step().edit == editor.edit)) editor.history->amend_current(editor.edit);
    // Comes last, so that the panel shows the step as amended above.
    show_in_ui(editor, window);
}

bool undo(Editor& editor, ui::MainWindowRoot& window) {
    if (!prepare(editor, window)) return false;
    auto step = editor.history->undo();
    if (!step) return false;
    apply_step(editor, window, std::move(*step));
    return true;
}

bool redo(Editor& editor, ui::MainWindowRoot& window) {
    if (!prepare(editor, window)) return false;
    auto step = editor.history->redo();
    if (!step) return false;
    apply_step(editor, window, std::move(*step));
    return true;
}

bool select_step(Editor& editor, ui::MainWindowRoot& window, int row) {
    if (row < 0 || !prepare(editor, window)) return false;
    const auto count = static_cast<std::ptrdiff_t>(editor.history->steps().size());
    // Rows count from the newest step, indexes from the oldest: with 5 steps, row 0 is index 4 and
    // row 4 is index 0. Row 5 gives -1 and is refused below, which is why the sum is done in
    // signed numbers.
    const std::ptrdiff_t index = count - (static_cast<std::ptrdiff_t>(row) + 1);
    if (index < 0) return false;
    auto step = editor.history->select(static_cast<std::size_t>(index));
    if (!step) return false;
    apply_step(editor, window, std::move(*step));
    return true;
}

void clear(Editor& editor, ui::MainWindowRoot& window, std::int64_t now_ms) {
    if (!editor.history) return;
    // A clock before 1970 gives a negative time, which is stamped as 0.
    editor.history->clear(std::max<std::int64_t>(now_ms, 0));
    show_in_ui(editor, window);
}

}  // namespace vantrel::editor::history
