/*
 * Turns title widths into layout cells for the shared box layout, and places the parts of a tile,
 * a button label and a thumbnail by plain arithmetic. Hints and solved places come from the same
 * cells and box, so the two describe one row.
 */
#include "app/ui/develop/mask_controls.hpp"

#include <algorithm>

namespace vantrel::ui::develop {

namespace {

constexpr widgets::Box tile_box{tile_padding, tile_padding, tile_spacing, widgets::Alignment::stretch};

std::vector<widgets::Cell> tile_cells(std::span<const double> title_widths) {
    std::vector<widgets::Cell> cells;
    cells.reserve(title_widths.size());
    // Tiles share spare width with equal stretch. The preferred width can be below the minimum: a
    // title 30 wide prefers 30 against 42.
    for (const double title : title_widths)
        cells.push_back({widgets::Hints{tile_min_width, tile_preferred_width(title), tile_max_width, 1}});
    return cells;
}

}  // namespace

double tile_preferred_width(double title_width) { return std::max(tile_icon_size, title_width); }

widgets::Hints tile_row_hints(std::span<const double> title_widths) {
    return widgets::box_hints(tile_cells(title_widths), tile_box);
}

std::vector<widgets::Placement> solve_tile_row(std::span<const double> title_widths, double width) {
    return widgets::solve_box(tile_cells(title_widths), tile_box, width);
}

TileColumn tile_column(double tile_width, double title_height) {
    // A title 16 high makes a pair of 38, so the icon starts at 5 and the title at 27.
    const double top = (tile_height - (tile_icon_size + tile_icon_gap + title_height)) / 2;
    return {(tile_width - tile_icon_size) / 2, top, top + tile_icon_size + tile_icon_gap};
}

LabelPlace brush_mode_label_place(double button_width, double text_width, double text_height) {
    return {(button_width - text_width) / 2, (24 - text_height) / 2};
}

ThumbnailHints thumbnail_hints(double source_width, double source_height) {
    // The negated tests also turn away NaN, and no zero width reaches the division.
    if (!(source_width > 0) || !(source_height > 0)) return {};
    return {source_width, 34 * source_height / source_width};
}

}  // namespace vantrel::ui::develop
