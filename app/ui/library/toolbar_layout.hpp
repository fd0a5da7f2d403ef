#pragma once
// The library toolbar's arithmetic: the one row that places its twelve cells, the menu widths on
// either side of the 900 px breakpoint, the search field's inner row and the photo count text.
// Plain C++.
#include "app/ui/widgets/box_layout.hpp"

#include <array>
#include <string>

namespace vantrel::ui::library {

inline constexpr double kToolbarBreakpoint = 900;
inline constexpr double kToolbarControlY = 10;
inline constexpr double kToolbarControlHeight = 30;
// Every control is exactly one button high, so the toolbar is that plus 10 above and below.
inline constexpr double kToolbarHeight = kToolbarControlHeight + 2 * kToolbarControlY;

// The three menus' widths, which are also their buttons': narrow below the breakpoint.
struct ToolbarMenuWidths {
    double type = 170;
    double filter = 150;
    double sort = 140;
    bool operator==(const ToolbarMenuWidths&) const = default;
};
ToolbarMenuWidths toolbar_menu_widths(double toolbar_width);

// The cells of the row, left to right.
enum ToolbarCell : int {
    search_cell,
    type_menu_cell,
    filter_menu_cell,
    first_gap_cell,
    sort_label_cell,
    sort_menu_cell,
    sort_direction_cell,
    spacer_cell,
    photo_count_cell,
    second_gap_cell,
    smaller_cell,
    larger_cell,
    toolbar_cell_count
};

// x and width of every cell in a toolbar `toolbar_width` wide, with the "Sort" label and the
// photo count `sort_label_width` and `count_width` wide (text widths, rounded up here). Extra room
// goes to the spacer alone; short of room the search box shrinks, never below 100.
std::array<widgets::Placement, toolbar_cell_count> toolbar_row(double toolbar_width, double sort_label_width,
                                                               double count_width);

// The stretch of the row that holds no control: from the sort direction's right edge to the
// smaller-size button's left edge, the photo count standing in it from `count_x`.
struct ToolbarStretch {
    double x = 0;
    double width = 0;
    double count_x = 0;
};
ToolbarStretch toolbar_free_stretch(const std::array<widgets::Placement, toolbar_cell_count>& cells);

// The search box's inner row: icon, text area and, while there is text, the clear button.
struct SearchRow {
    double icon_x = 0;
    double input_x = 0;
    double input_width = 0;
    double clear_x = 0;
    double clear_width = 0;  // 0 without the button
};
SearchRow search_row(double box_width, bool has_clear);

// "" while the folder is read; "248 photos" while all are shown (one form for every count);
// "17 of 248" while a search or filter hides some.
std::string photo_count_text(bool reading, int shown, int total);

}  // namespace vantrel::ui::library
