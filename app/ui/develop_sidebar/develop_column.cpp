/*
 * Turns the open tools into five presence flags, then the flags and the cells' hints into
 * positions and reported sizes. Both develop_column overloads end in the one taking flags, which
 * solves the heights top to bottom and gives every present cell the same x and width. Arrays run
 * in ColumnCell order, so one index means the same cell in flags, hints and placements.
 */
#include "app/ui/develop_sidebar/develop_column.hpp"

#include <algorithm>
#include <vector>

namespace vantrel::ui::develop_sidebar {
namespace {

using widgets::Cell;
using widgets::Hints;

constexpr Hints neutral{0, 0, widgets::unbounded, 1};

// Equal min and max hold the row; the preference is only floored at 0 and may lie outside them, as
// 44 would.
Hints fixed_presets(double preferred) {
    return {presets_row_height, std::max(preferred, 0.0), presets_row_height, 0};
}

// The cells' heights, with the spot removal panel's at the given one of its two widths.
std::array<Hints, column_cell_count> heights(const ColumnCellHints& h, const Hints& spot) {
    return {h.crop_height, spot, h.tools_height, fixed_presets(h.presets_preferred_height), neutral};
}

std::array<Hints, column_cell_count> widths(const ColumnCellHints& h) {
    return {h.crop_width, h.spot_width, h.tools_width, h.presets_width, neutral};
}

// Absent cells stay in the list, marked not present, so placed[i] still belongs to cell i.
std::vector<Cell> cells_of(const std::array<Hints, column_cell_count>& hints,
                           const std::array<bool, column_cell_count>& present) {
    std::vector<Cell> cells;
    for (std::size_t i = 0; i < column_cell_count; ++i) cells.push_back({hints[i], present[i]});
    return cells;
}

}  // namespace

std::array<bool, column_cell_count> present_cells(const ColumnTools& tools) {
    const bool tool_open = tools.crop_open || tools.heal_open;
    return {tools.crop_open, tools.heal_open && !tools.crop_open, !tool_open, !tool_open && !tools.masks_mode,
            !tool_open};
}

double column_inner_width(double column_width) {
    return static_cast<float>(column_width - column_margin - column_margin);
}

ColumnLayout develop_column(const ColumnTools& tools, const ColumnCellHints& hints, double width, double height) {
    return develop_column(present_cells(tools), hints, width, height);
}

ColumnLayout develop_column(const std::array<bool, column_cell_count>& present, const ColumnCellHints& hints,
                           double width, double height) {
    ColumnLayout out;
    out.present = present;
    const widgets::Box box{column_margin, column_margin, column_margin, widgets::Alignment::stretch};

    const auto laid = cells_of(heights(hints, hints.spot_height_at_inner), out.present);
    const auto placed = widgets::solve_box(laid, box, height);
    const double inner = column_inner_width(width);
    for (std::size_t i = 0; i < column_cell_count; ++i) {
        // Skipping leaves an absent cell's x and y at zero, whatever the solver gave it.
        if (!out.present[i]) continue;
        out.x[i] = {column_margin, inner};
        out.y[i] = placed[i];
    }

    // Without any cell this is the two margins alone: 24 px, fixed.
    out.reported_height = widgets::box_hints(cells_of(heights(hints, hints.spot_height_at_preferred), out.present), box);
    Hints across = widgets::cross_hints(cells_of(widths(hints), out.present));
    // cross_hints is given no box, so both margins are added by hand: a minimum of 200 becomes
    // 224.
    across.min += 2 * column_margin;
    across.preferred += 2 * column_margin;
    across.max += 2 * column_margin;
    out.reported_width = across;
    return out;
}

// The pill starts above 8 px: 7 gives 14, 10 gives 16.
double mask_badge_width(double number_width) { return std::max(number_width + 6, 14.0); }

}  // namespace vantrel::ui::develop_sidebar
