#pragma once
// The masks panel's actions on the open photo: adding (with the subject search), selecting,
// showing, inverting, moving and deleting layers, dragging shape handles, reading the sliders
// back, the overlay and the panel itself. `push_masks` shows the result in MasksState.
#include "app/editor/editor.hpp"
#include "app/editor/masks/mask_list.hpp"

#include "records/edit/mask.hpp"

#include <chrono>
#include <expected>
#include <string>

namespace vantrel::ui::globals {
class MasksState;
}

namespace vantrel::editor::masks {

// Adds a mask of the kind; false when the list is full. Subject and background masks wait for
// their subject (start_subject_search).
bool add_mask(Editor& editor, MaskKind kind);
void delete_mask(Editor& editor, int row);
// Commits a pending stroke, drops the selected mask when untouched, then deselects (leaving the
// panel, switching tools).
void leave_selection(Editor& editor);

// Ends the mask gesture on the open edit; a stroke added marks the edit changed.
void commit_stroke(Editor& editor);
// Brings the paint canvas in line with the open edit's masks (the photo's size, 1 × 1 without
// one); nothing without a GPU device.
void sync_slots(Editor& editor);
// After the mask list changed as a whole (undo, paste, a removed mask): the pending stroke
// committed, ids, selection and waiting masks brought in line, the canvas synced.
void reconcile(Editor& editor);
// Shows the overlay switch in MasksState.
void push_masks_flag(const Editor& editor, ui::MainWindowRoot& window);
void open_panel(Editor& editor);
void close_panel(Editor& editor);
void drag_handle(Editor& editor, int handle, float x, std::uint8_t phase, float y);

// The subject search's answer for the mask `id`, started at `start` for photo `generation`: a
// soft mask (width, height, coverage bytes) or the error.
struct SoftMask {
    std::uint32_t width = 0, height = 0;
    std::vector<std::uint8_t> coverage;
};
struct SubjectResult {
    std::expected<SoftMask, std::string> mask;
    std::chrono::steady_clock::time_point start;
    std::uint64_t generation = 0;
    std::uint64_t id = 0;
};
// This system has no subject detector: the answer is always the error.
std::expected<SoftMask, std::string> detect_subject();
// Starts the search on a job thread for the waiting mask; its answer comes back to the UI thread.
void start_subject_search(Editor& editor, std::uint64_t id);
// The answer on the UI thread: a stale one is dropped; an error removes the waiting mask and
// shows a notice; a soft mask fills the mask.
void on_subject_result(Editor& editor, ui::MainWindowRoot& window, SubjectResult result);

void push_masks(Editor& editor, ui::MainWindowRoot& window);
// The selected mask's two hue strips, for its colour shift.
void push_hue_rings(ui::globals::MasksState& state, const vantrel_core::edit::LocalAdjustments& adjust);
// reconcile, then push_masks: for code that replaced the open edit's masks.
void reconcile_and_push(Editor& editor, ui::MainWindowRoot& window);
// Reads the selected mask's sliders back from MasksState; true when the mask changed.
bool apply_adjustments(Editor& editor, ui::MainWindowRoot& window);

}  // namespace vantrel::editor::masks
