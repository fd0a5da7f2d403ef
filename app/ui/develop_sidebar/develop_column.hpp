#pragma once
// The develop column's arithmetic: which of its five cells exist for the open tools, where each
// one sits, and the size the column reports. The panels are the cells' own; the column only
// stacks them at 12 px in from every edge, 12 px apart.
#include "app/ui/widgets/box_layout.hpp"

#include <array>
#include <cstddef>

namespace vantrel::ui::develop_sidebar {

// Top to bottom.
enum class ColumnCell : std::size_t { crop_panel, spot_panel, tools_bar, presets_row, develop_panel };
inline constexpr std::size_t column_cell_count = 5;

struct ColumnTools {
    bool crop_open = false;
    bool heal_open = false;
    bool masks_mode = false;
};

// Which cells exist: the crop panel alone while cropping (spot removal open or not), else the spot
// removal panel alone, else the tool bar, the presets row (not in masks mode) and the panel.
std::array<bool, column_cell_count> present_cells(const ColumnTools& tools);

// What each cell reports. The spot removal panel's height depends on its width: it is asked once
// at the column's inner width (for the layout) and once at its own preferred width (for the
// column's report). The presets row is held at 30 px whatever it prefers; the develop panel
// reports nothing and takes what is left.
struct ColumnCellHints {
    widgets::Hints crop_width, crop_height;
    widgets::Hints spot_width, spot_height_at_inner, spot_height_at_preferred;
    widgets::Hints tools_width, tools_height;
    widgets::Hints presets_width;
    double presets_preferred_height = 0;
};

struct ColumnLayout {
    std::array<bool, column_cell_count> present{};
    // Per cell, in the column's coordinates; absent cells get zeros.
    std::array<widgets::Placement, column_cell_count> x{}, y{};
    widgets::Hints reported_width, reported_height;
};

inline constexpr double column_margin = 12;
inline constexpr double presets_row_height = 30;

// The width the cells get, narrowed to single precision as the panels receive it.
double column_inner_width(double column_width);

// The mask count badge on the Masks tab: a 14 px circle for a short number, else a pill 3 px
// wider than the number on either side.
double mask_badge_width(double number_width);

ColumnLayout develop_column(const std::array<bool, column_cell_count>& present, const ColumnCellHints& hints,
                           double width, double height);
ColumnLayout develop_column(const ColumnTools& tools, const ColumnCellHints& hints, double width, double height);

}  // namespace vantrel::ui::develop_sidebar
