/*
 * Adds up row heights to place a row in the column, then finds the least scroll that shows it.
 */
#include "app/ui/library/locations_scroll.hpp"

#include <algorithm>

namespace vantrel::ui::library {

namespace {
double row_height(bool title) { return title ? kLocationTitleHeight : kLocationEntryHeight; }
}  // namespace

double location_row_top(std::span<const bool> titles, int index) {
    double top = 0;
    // A negative index gives 0, and one past the end stops after the last row. With a title and
    // two entries, index 2 gives 27 + 29 = 56.
    const auto end = std::min<std::size_t>(titles.size(), static_cast<std::size_t>(std::max(index, 0)));
    for (std::size_t i = 0; i < end; ++i) top += row_height(titles[i]) + kLocationSpacing;
    return top;
}

double locations_height(std::span<const bool> titles) {
    if (titles.empty()) return 0;
    // The sum counts a gap after the last row too, so one is taken off.
    return location_row_top(titles, static_cast<int>(titles.size())) - kLocationSpacing;
}

double revealing_offset(double offset, double row_top, double row_height, double view_height, double content_height) {
    double wanted = offset;
    if (row_top + row_height > offset + view_height) wanted = row_top + row_height - view_height;
    // Tested after the bottom edge, so the top wins for a row taller than the view.
    if (row_top < wanted) wanted = row_top;
    return std::clamp(wanted, 0.0, std::max(0.0, content_height - view_height));
}

}  // namespace vantrel::ui::library
