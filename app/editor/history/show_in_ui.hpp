#pragma once
// The open photo's undo history in the history panel and the Edit menu.
#include "app/editor/editor.hpp"

#include <cstdint>
#include <string>

namespace vantrel::editor::history {

// A step's age as the panel shows it, from the milliseconds since it was made.
std::string age_text(std::int64_t elapsed_ms);

// Writes availability, labels and the current row of the history (none: nothing to undo).
void show_in_ui(const Editor& editor, ui::MainWindowRoot& window);

}  // namespace vantrel::editor::history
