#pragma once
// Sizes of the masks panel's controls: the add-mask tile row, the brush-mode button's label and
// the mask thumbnail's picture.
#include "app/ui/widgets/box_layout.hpp"

#include <span>
#include <vector>

namespace vantrel::ui::develop {

inline constexpr double tile_row_height = 54;
inline constexpr double tile_height = 48;
inline constexpr double tile_padding = 3;
inline constexpr double tile_spacing = 2;
inline constexpr double tile_min_width = 42;
inline constexpr double tile_max_width = 10000;
inline constexpr double tile_icon_size = 18;
inline constexpr double tile_icon_gap = 4;

// A tile's own preferred width: the larger of its icon and its title.
double tile_preferred_width(double title_width);

// The row's width hints for tiles whose titles are this wide.
widgets::Hints tile_row_hints(std::span<const double> title_widths);
// Each tile's x and width in a row `width` wide.
std::vector<widgets::Placement> solve_tile_row(std::span<const double> title_widths, double width);

// Inside a tile: the icon over the title, 4 px apart, the pair centred in the 48 px.
struct TileColumn {
    double icon_x = 0;
    double icon_y = 0;
    double title_y = 0;
};
TileColumn tile_column(double tile_width, double title_height);

// The brush-mode button's label, centred in the face's upper 24 px (overhanging a narrow face).
struct LabelPlace {
    double x = 0;
    double y = 0;
};
LabelPlace brush_mode_label_place(double button_width, double text_width, double text_height);

// What the thumbnail's picture asks of the row: the source's width, and the height that keeps
// its aspect at 34 px wide; 0 by 0 for a source without area.
struct ThumbnailHints {
    double width = 0;
    double height = 0;
};
ThumbnailHints thumbnail_hints(double source_width, double source_height);

}  // namespace vantrel::ui::develop
