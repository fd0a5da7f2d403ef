/*
 * Works out the library toolbar's geometry by describing the row, and the search field inside it,
 * as lists of cells that widgets::solve_box places. The menu widths are chosen first and enter the
 * row as fixed cells. toolbar_free_stretch then reads the solved row by ToolbarCell index, so the
 * cell list and that enum must keep the same order. Nothing is stored between calls.
 */
#include "app/ui/library/toolbar_layout.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace vantrel::ui::library {

using widgets::Box;
using widgets::Cell;
using widgets::Hints;
using widgets::unbounded;

namespace {

// Minimum, preferred and maximum are the same, which leaves the cell no room to grow or shrink
// whatever its stretch.
Cell fixed_cell(double width, double stretch) { return {Hints{width, width, width, stretch}}; }
Cell text_cell(double width) {
    // Rounding up keeps a fractional text width from losing its last pixel: 41.2 becomes 42.
    const double w = std::ceil(std::max(width, 0.0));
    return {Hints{w, w, unbounded, 0}};
}
// The toolbar's icon buttons: 16 px icon plus 7 px either side, never narrower than 30.
Cell tool_button_cell() { return {Hints{30, 30, unbounded, 0}}; }
Cell gap_cell() { return {Hints{6, 0, 6, 1}}; }

}  // namespace

ToolbarMenuWidths toolbar_menu_widths(double toolbar_width) {
    // Exactly 900 already counts as wide and gets the struct's defaults of 170, 150 and 140.
    if (toolbar_width < kToolbarBreakpoint) return {130, 120, 120};
    return {};
}

std::array<widgets::Placement, toolbar_cell_count> toolbar_row(double toolbar_width, double sort_label_width,
                                                               double count_width) {
    const ToolbarMenuWidths menus = toolbar_menu_widths(toolbar_width);
    const std::array<Cell, toolbar_cell_count> cells{
        Cell{Hints{100, 220, 220, 1}},
        fixed_cell(menus.type, 1),
        fixed_cell(menus.filter, 1),
        gap_cell(),
        text_cell(sort_label_width),
        fixed_cell(menus.sort, 1),
        tool_button_cell(),
        Cell{Hints{0, 0, unbounded, 1}},
        text_cell(count_width),
        gap_cell(),
        tool_button_cell(),
        tool_button_cell(),
    };
    const Box box{12, 12, 8, widgets::Alignment::stretch};
    const auto solved = widgets::solve_box(cells, box, std::max(toolbar_width, 0.0));
    std::array<widgets::Placement, toolbar_cell_count> out{};
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = solved[i];
    return out;
}

ToolbarStretch toolbar_free_stretch(const std::array<widgets::Placement, toolbar_cell_count>& cells) {
    const double start = cells[sort_direction_cell].position + cells[sort_direction_cell].size;
    // The width is held at zero when the two buttons meet or cross. With the direction button
    // ending at 700 and the smaller button at 820, the stretch is 120 wide.
    return {start, std::max(0.0, cells[smaller_cell].position - start), cells[photo_count_cell].position};
}

SearchRow search_row(double box_width, bool has_clear) {
    std::array<Cell, 3> cells{Cell{Hints{14, 14, 14, 0}}, Cell{Hints{0, 0, unbounded, 1}},
                              Cell{Hints{22, 30, unbounded, 0}, has_clear}};
    // With 9 before the icon, 14 for it and 7 between cells, the text area starts at 30.
    const auto solved = widgets::solve_box(cells, Box{9, 4, 7, widgets::Alignment::stretch}, std::max(box_width, 0.0));
    // The clear button's cell stays in the list when hidden, so its placement is ignored here and
    // reported as zeros.
    if (!has_clear) return {solved[0].position, solved[1].position, solved[1].size, 0, 0};
    return {solved[0].position, solved[1].position, solved[1].size, solved[2].position, solved[2].size};
}

std::string photo_count_text(bool reading, int shown, int total) {
    if (reading) return {};
    // An empty folder takes this branch and reads "0 photos", not "0 of 0".
    if (shown == total) return std::to_string(total) + " photos";
    return std::to_string(shown) + " of " + std::to_string(total);
}

}  // namespace vantrel::ui::library
