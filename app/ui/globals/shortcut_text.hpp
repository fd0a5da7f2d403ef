#pragma once
// The text of a mouse or key shortcut built from the window's labels: "Ctrl-click",
// "Shift-click", "Ctrl+Shift-scroll", "scroll".
#include <string>
#include <string_view>

namespace vantrel::ui::globals {

struct ShortcutLabels {
    std::string_view control;    // "Ctrl"
    std::string_view separator;  // "+"
    std::string_view shift;      // "Shift"
};

std::string shortcut_text(const ShortcutLabels& labels, bool control, bool shift, std::string_view key);

}  // namespace vantrel::ui::globals
