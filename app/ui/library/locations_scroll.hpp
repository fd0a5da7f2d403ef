#pragma once
// Where the locations list scrolls to bring the open folder's row into view: the rows' places in
// the list's column (a group title 26 px high, an entry 28 px, 1 px apart) and the least scroll
// that shows a row whole. Plain C++.
#include <span>

namespace vantrel::ui::library {

inline constexpr double kLocationTitleHeight = 26;
inline constexpr double kLocationEntryHeight = 28;
inline constexpr double kLocationSpacing = 1;

// The top of row `index` in the column of rows whose title flags are `titles`.
double location_row_top(std::span<const bool> titles, int index);
// The column's height: the rows and the spacing between them, 0 without rows.
double locations_height(std::span<const bool> titles);

// The list's scroll offset (0 at the top, growing as the list moves up) that shows the row at
// [row_top, row_top + row_height) whole in a viewport `view_height` high, moving as little as
// the row needs from `offset` and never past the ends of a column `content_height` high. A row
// taller than the viewport is shown from its top.
double revealing_offset(double offset, double row_top, double row_height, double view_height, double content_height);

}  // namespace vantrel::ui::library
