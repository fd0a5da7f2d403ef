#pragma once
// The open photo's undo history in the history panel and the Edit menu.
#include "app/editor/editor.hpp"

#include "records/edit/history/step.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace vantrel::editor::history {

// A step's age as the panel shows it, from the milliseconds since it was made.
std::string age_text(std::int64_t elapsed_ms);

// One row of the history panel.
struct Row {
    std::string label;
    std::string age;
    bool first_step = false;  // the history's oldest step
    bool undone = false;      // lies after the current step
    bool operator==(const Row&) const = default;
};

// The rows, newest step first, with their ages at `now_ms`.
std::vector<Row> rows_of(const std::vector<vantrel_core::edit::Step>& steps, std::size_t current, std::int64_t now_ms);

// Writes availability, labels, the rows and the current row of the history (none: nothing to
// undo, no rows).
void show_in_ui(const Editor& editor, ui::MainWindowRoot& window);

}  // namespace vantrel::editor::history
