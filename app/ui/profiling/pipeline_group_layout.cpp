/*
 * Lays out a group box's cells down the box and works out the widths that a box and a stage column
 * ask for. Heights go through the shared box solver, while widths are combined from the cells'
 * hints, with the same padding counted on both sides.
 */
#include "app/ui/profiling/pipeline_group_layout.hpp"

#include <algorithm>

namespace vantrel::ui::profiling::pipeline {

std::vector<widgets::Placement> group_column(std::span<const widgets::Hints> cells, double content_height) {
    std::vector<widgets::Cell> column;
    column.reserve(cells.size());
    for (const auto& hints : cells) column.push_back({hints, true});
    const widgets::Box box{group_padding, group_padding, group_spacing, widgets::Alignment::start};
    return widgets::solve_box(column, box, content_height);
}

widgets::Hints group_width(std::span<const widgets::Hints> cells) {
    // With no cells the loop's starting values would leak out as an unbounded maximum and stretch;
    // the box is just its padding, 12 wide.
    if (cells.empty()) return {2 * group_padding, 2 * group_padding, 2 * group_padding, 0};
    double largest_min = 0, smallest_max = widgets::unbounded, largest_preferred = 0;
    double smallest_stretch = widgets::unbounded;
    for (const auto& c : cells) {
        largest_min = std::max(largest_min, c.min);
        smallest_max = std::min(smallest_max, c.max);
        largest_preferred = std::max(largest_preferred, c.preferred);
        smallest_stretch = std::min(smallest_stretch, c.stretch);
    }
    // Minimums win over maximums, which also keeps std::clamp's bounds in order. Cells with min
    // 50, max 80 and min 100, max 200 give 100 here, so the box asks for exactly 112.
    const double max = std::max(smallest_max, largest_min);
    return {largest_min + 2 * group_padding, std::clamp(largest_preferred, largest_min, max) + 2 * group_padding,
            max + 2 * group_padding, smallest_stretch};
}

widgets::Hints panel_width(std::span<const widgets::Hints> cells, double column_width) {
    std::vector<widgets::Cell> column;
    column.reserve(cells.size());
    for (const auto& hints : cells) column.push_back({hints, true});
    // Only the preferred width and the stretch survive from the cells; both limits are
    // overwritten.
    widgets::Hints combined = widgets::cross_hints(column);
    combined.min = column_width;
    combined.max = column_width;
    return combined;
}

}  // namespace vantrel::ui::profiling::pipeline
