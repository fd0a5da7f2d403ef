#pragma once
// Moving within the open photo's history: undo, redo, a jump to a listed step, clearing.
#include "app/editor/editor.hpp"

#include <cstdint>

namespace vantrel::editor::history {

// The user is still at it: a drag is under way (frame/drag.hpp) or a photo is loading.
bool is_interacting(const Editor& editor, const ui::MainWindowRoot& window);

// Moves act only with the crop tool closed, the user not interacting and the window idle.
bool may_move(const Editor& editor, const ui::MainWindowRoot& window);

// Makes the step's edit the open one, keeping today's rating, flag and RAW engine, and shows it.
void apply_step(Editor& editor, ui::MainWindowRoot& window, vantrel_core::edit::Edit step);

// Each true when a step was applied (a frame is due).
bool undo(Editor& editor, ui::MainWindowRoot& window);
bool redo(Editor& editor, ui::MainWindowRoot& window);
// Row 0 is the newest step.
bool select_step(Editor& editor, ui::MainWindowRoot& window, int row);
// One step "History cleared" holding the current edit, stamped `now_ms`.
void clear(Editor& editor, ui::MainWindowRoot& window, std::int64_t now_ms);

}  // namespace vantrel::editor::history
