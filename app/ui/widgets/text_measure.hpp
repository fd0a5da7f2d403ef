#pragma once
// Text heights as the window draws them: the QML text item's font (Inter, the pixel size, weight
// and letter spacing) laid out by word at a width, so a layout's heights equal the drawn ones.
#include <QString>

namespace vantrel::ui::widgets {

// The height of `text` wrapped by word at `width`; a negative width sets no limit.
double drawn_text_height(const QString& text, double pixel_size, int weight, double letter_spacing, double width);

}  // namespace vantrel::ui::widgets
