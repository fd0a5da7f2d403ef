#pragma once
// Text heights as the window draws them: the QML text item's font (Inter, the pixel size,
// weight and letter spacing) laid out by word at a width, so the page column's heights equal
// the drawn ones.
#include "app/ui/settings/page_rules.hpp"

namespace vantrel::ui::settings {

double drawn_text_height(const Text& text, double width);

}  // namespace vantrel::ui::settings
