/*
 * Joins the labels of the held modifiers and the key, adding the dash only when at least one
 * modifier is held.
 */
#include "app/ui/globals/shortcut_text.hpp"

namespace vantrel::ui::globals {

std::string shortcut_text(const ShortcutLabels& labels, bool control, bool shift, std::string_view key) {
    std::string out;
    if (control) out += labels.control;
    if (control && shift) out += labels.separator;
    if (shift) out += labels.shift;
    if (control || shift) out += '-';
    out += key;
    return out;
}

}  // namespace vantrel::ui::globals
