/*
 * Gives the option rows' heights, gaps and marker position as plain arithmetic on sizes already
 * measured.
 */
#include "app/ui/settings/option_rows.hpp"

#include <algorithm>

namespace vantrel::ui::settings {

double row_top_padding(int position, bool nested) {
    if (position == 0) return 0;
    return nested ? 10 : 18;
}

double main_line_height(const RowParts& parts) {
    return std::max({parts.label_column_height, parts.control_height, parts.nested ? marker_size : 0.0});
}

double row_height(const RowParts& parts) {
    // A heading of height 0 still adds its gap of 8; only a negative height drops both.
    const double heading = parts.heading_height < 0 ? 0 : parts.heading_height + heading_gap;
    return parts.top_padding + heading + main_line_height(parts);
}

// For a main line of 32 this is 5.
double marker_y(double main_line_height) { return (main_line_height - marker_size) / 2 - 4; }

double choice_strip_width(int options) { return std::max(100.0 * options, 200.0); }

}  // namespace vantrel::ui::settings
