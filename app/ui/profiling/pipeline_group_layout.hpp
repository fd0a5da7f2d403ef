#pragma once
// A pipeline group box stacks its title, an optional second line and its rows in one column.
// A row not made yet still holds a cell, so the rows below it keep their places.
#include "app/ui/widgets/box_layout.hpp"

#include <span>
#include <vector>

namespace vantrel::ui::profiling::pipeline {

inline constexpr double group_padding = 6;
inline constexpr double group_spacing = 1;

// Cells in order: title, second line (when shown), rows. Gives each cell its y and height.
std::vector<widgets::Placement> group_column(std::span<const widgets::Hints> cells, double content_height);

// What the box asks for across: its widest cell plus the padding on both sides.
widgets::Hints group_width(std::span<const widgets::Hints> cells);

// What a stage column asks for across: its cells combined (the largest minimum and preference,
// the smallest maximum and stretch), held at the column's own width for its minimum and maximum.
widgets::Hints panel_width(std::span<const widgets::Hints> cells, double column_width);

}  // namespace vantrel::ui::profiling::pipeline
