#pragma once
// The watermark section's arithmetic: the stacks of its blocks, the graphic row's cells, the
// weight and colour pair and the anchor grid's cells.
#include "app/ui/export/panel_layout.hpp"

#include <span>

namespace vantrel::ui::export_ {

// The kind choice and the blocks under it, 12 apart; an absent block (negative height) takes no
// room and no spacing.
Stack watermark_stack(std::span<const double> heights);
// The text block's rows: text field 34, font button 30, orientation 28, weight and colour 28 and
// the letter-spacing slider, 8 apart.
Stack text_options_stack(double slider_height);
// The placement's three sliders and the position row, 10 apart. The row is as tall as the 80 px
// grid or the label beside it, whichever is taller.
Stack placement_stack(double size_height, double opacity_height, double inset_height, double label_height);
double position_row_height(double label_height);

// Two cells of equal stretch, 8 apart, each at least its minimum.
struct Pair {
    double left_width = 0;
    double right_x = 0;
    double right_width = 0;
    bool operator==(const Pair&) const = default;
};
Pair pair_row(double width, double left_min, double right_min);

// The graphic row: the 16 px icon at 12, the text column and the optional button, 10 apart, 12
// from the left edge and 10 from the right. Column and button share spare width equally.
struct GraphicRow {
    double icon_x = 12;
    double column_x = 0;
    double column_width = 0;
    double button_x = 0;
    double button_width = 0;
    bool operator==(const GraphicRow&) const = default;
};
GraphicRow graphic_row(double width, double column_preferred, bool has_button, double button_preferred);

// The anchor grid: nine 22 px cells, 3 apart, 4 inside the 80 px box, row by row.
inline constexpr double anchor_grid_side = 80;
inline constexpr double anchor_cell_side = 22;
struct CellPlace {
    double x = 0;
    double y = 0;
    bool operator==(const CellPlace&) const = default;
};
CellPlace anchor_cell(int anchor);
// The dot of side `size`, centred in its cell.
double dot_offset(double size);

}  // namespace vantrel::ui::export_
