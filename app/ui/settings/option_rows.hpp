#pragma once
// The option rows of the settings pages: the gap above each row and the row's height from its
// parts.

namespace vantrel::ui::settings {

// The gap between a row and the one above it belongs to the row: none for the first row of a
// list (even a sub-option), 10 for a sub-option, 18 otherwise.
double row_top_padding(int position, bool nested);

inline constexpr double heading_gap = 8;  // heading to main line
inline constexpr double marker_size = 14;  // the sub-option's corner arrow

// The row's parts as laid out: its height is the gap, the heading and its gap when there is
// one, then the tallest of the label column, the control's cell and (nested) the marker.
struct RowParts {
    double top_padding = 0;
    double heading_height = -1;  // negative: no heading
    double label_column_height = 0;
    double control_height = 0;
    bool nested = false;
};
double main_line_height(const RowParts& parts);
double row_height(const RowParts& parts);

// The marker sits centred on the main line, raised by 4.
double marker_y(double main_line_height);

// The choice strip's width: 100 per option, never under 200.
double choice_strip_width(int options);

}  // namespace vantrel::ui::settings
