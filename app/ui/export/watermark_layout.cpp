/*
 * Turns measured heights and widths into positions for the watermark section. Vertical blocks pass
 * their row heights to stack; the two horizontal rows describe their cells to solve_box and copy
 * the resulting places into plain structs. The anchor grid is direct arithmetic, and nothing is
 * kept between calls.
 */
#include "app/ui/export/watermark_layout.hpp"

#include "app/ui/widgets/box_layout.hpp"

#include <algorithm>
#include <array>
#include <vector>

namespace vantrel::ui::export_ {

Stack watermark_stack(std::span<const double> heights) { return stack(heights, 12, 0, 0); }

Stack text_options_stack(double slider_height) {
    // Raised to at least 0, because a negative height would mark the slider as absent and take its
    // spacing away as well.
    const std::array<double, 5> rows{34, 30, 28, 28, std::max(slider_height, 0.0)};
    return stack(rows, 8, 0, 0);
}

double position_row_height(double label_height) { return std::max(anchor_grid_side, label_height); }

Stack placement_stack(double size_height, double opacity_height, double inset_height, double label_height) {
    const std::array<double, 4> rows{std::max(size_height, 0.0), std::max(opacity_height, 0.0),
                                     std::max(inset_height, 0.0), position_row_height(label_height)};
    return stack(rows, 10, 0, 0);
}

Pair pair_row(double width, double left_min, double right_min) {
    using namespace widgets;
    // Both start from the larger minimum, so the two halves match whenever the width allows.
    const double preferred = std::max(left_min, right_min);
    const std::array<Cell, 2> cells{Cell{.hints = {.min = left_min, .preferred = preferred, .stretch = 1}},
                                    Cell{.hints = {.min = right_min, .preferred = preferred, .stretch = 1}}};
    const Box box{.spacing = 8};
    const auto places = solve_box(cells, box, width);
    return {places[0].size, places[1].position, places[1].size};
}

GraphicRow graphic_row(double width, double column_preferred, bool has_button, double button_preferred) {
    using namespace widgets;
    // The icon is fixed at 16 by equal limits and no stretch. The column may shrink to 0 while the
    // button's minimum is its preferred width, so in a narrow row the column gives way.
    const std::array<Cell, 3> cells{
        Cell{.hints = {.min = 16, .preferred = 16, .max = 16, .stretch = 0}},
        Cell{.hints = {.min = 0, .preferred = std::max(column_preferred, 0.0), .stretch = 1}},
        Cell{.hints = {.min = std::max(button_preferred, 0.0), .preferred = std::max(button_preferred, 0.0), .stretch = 1},
             .visible = has_button}};
    const Box box{.padding_start = 12, .padding_end = 10, .spacing = 10};
    const auto places = solve_box(cells, box, width);
    GraphicRow row;
    row.icon_x = places[0].position;
    row.column_x = places[1].position;
    row.column_width = places[1].size;
    // Without a button its two fields keep the struct's 0, whatever place the hidden cell was
    // given.
    if (has_button) {
        row.button_x = places[2].position;
        row.button_width = places[2].size;
    }
    return row;
}

CellPlace anchor_cell(int anchor) {
    // Anchors outside 0 to 8 go to the nearest end. The step of 25 is a 22 px cell plus the gap of
    // 3: anchor 5 is column 2, row 1, so it starts at x 54, y 29.
    const int a = std::clamp(anchor, 0, 8);
    return {4.0 + 25.0 * (a % 3), 4.0 + 25.0 * (a / 3)};
}

// A dot of 6 starts 8 px inside its cell.
double dot_offset(double size) { return (anchor_cell_side - size) / 2; }

}  // namespace vantrel::ui::export_
