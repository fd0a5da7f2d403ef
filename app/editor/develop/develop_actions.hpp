#pragma once
// The develop panel's own actions: every slider change read back into the edit, the reset of
// all develop settings, and the white-balance menu shown from the edit.
#include "app/editor/editor.hpp"

namespace vantrel::editor::develop {

// The handler of the panel's change callback: the whole panel read into the open edit.
void on_values_changed(Editor& editor, ui::MainWindowRoot& window);

// The open edit's develop settings back to the chosen preset's (no own adjustments), pushed into
// the panel; the next history step is labelled "Reset".
void reset_develop(Editor& editor, ui::MainWindowRoot& window);

// The open edit replaced by the default edit under the photo's default look, keeping only the
// crop (marks, RAW engine, masks and spots go too), pushed into the panel.
void reset_edit(Editor& editor, ui::MainWindowRoot& window);

// The white-balance menu shows the edit's choice.
void push_white_balance_mode(const Editor& editor, ui::MainWindowRoot& window);

}  // namespace vantrel::editor::develop
