// The library toolbar's row at and around its breakpoint, the search box's inner row and the
// photo count text.
#include "app/ui/library/toolbar_layout.hpp"

#include "support/case_name.hpp"

#include <gtest/gtest.h>

namespace vantrel::ui::library {
namespace {

struct RowCase {
    const char* name;
    double width;
    double type, filter, sort;  // menu buttons
    double search, spacer;
};

class ToolbarRow : public testing::TestWithParam<RowCase> {};

// "Sort" 24.2 px and the count 59.2 px wide: text cells round up to 25 and 60. The wide row asks
// for 979 px, the narrow one for 889.
TEST_P(ToolbarRow, CellsAtWidth) {
    const RowCase& c = GetParam();
    EXPECT_EQ(toolbar_menu_widths(c.width), (ToolbarMenuWidths{c.type, c.filter, c.sort}));
    const auto row = toolbar_row(c.width, 24.2, 59.2);
    EXPECT_DOUBLE_EQ(row[search_cell].size, c.search);
    EXPECT_DOUBLE_EQ(row[type_menu_cell].size, c.type);
    EXPECT_DOUBLE_EQ(row[filter_menu_cell].size, c.filter);
    EXPECT_DOUBLE_EQ(row[sort_menu_cell].size, c.sort);
    EXPECT_DOUBLE_EQ(row[spacer_cell].size, c.spacer);
    EXPECT_DOUBLE_EQ(row[first_gap_cell].size, 6);
    EXPECT_DOUBLE_EQ(row[second_gap_cell].size, 6);
    EXPECT_DOUBLE_EQ(row[sort_label_cell].size, 25);
    EXPECT_DOUBLE_EQ(row[photo_count_cell].size, 60);
    for (int cell : {sort_direction_cell, smaller_cell, larger_cell}) EXPECT_DOUBLE_EQ(row[cell].size, 30) << cell;
    // Left to right, 8 apart, from the 12 px padding.
    EXPECT_DOUBLE_EQ(row[0].position, 12);
    for (int i = 1; i < toolbar_cell_count; ++i)
        EXPECT_DOUBLE_EQ(row[i].position, row[i - 1].position + row[i - 1].size + 8) << i;
    // With any room to spare the size buttons sit at the right edge.
    if (c.spacer > 0) { EXPECT_DOUBLE_EQ(row[larger_cell].position + 30, c.width - 12); }
}

INSTANTIATE_TEST_SUITE_P(
    Widths, ToolbarRow,
    testing::Values(RowCase{"wide with room to spare", 1200, 170, 150, 140, 220, 221},
                    RowCase{"exactly the breakpoint is wide", 900, 170, 150, 140, 141, 0},
                    RowCase{"a pixel below is narrow", 899, 130, 120, 120, 220, 10},
                    RowCase{"narrow and short of room", 800, 130, 120, 120, 131, 0},
                    RowCase{"too narrow for the minimum", 600, 130, 120, 120, 100, 0},
                    RowCase{"no width at all", 0, 130, 120, 120, 100, 0}),
    [](const testing::TestParamInfo<RowCase>& info) { return test_support::case_name(info.index, info.param.name); });

// The stretch that holds no control: from the sort direction's right edge to the smaller-size
// button, the spacer, the count and the gaps between them (8 + 60 + 8 + 6 + 8 around the spacer).
TEST(ToolbarStretch, BetweenTheSortDirectionAndTheSizeButtons) {
    for (double width : {1200.0, 900.0, 600.0}) {
        SCOPED_TRACE(width);
        const auto row = toolbar_row(width, 24.2, 59.2);
        const ToolbarStretch stretch = toolbar_free_stretch(row);
        EXPECT_DOUBLE_EQ(stretch.x, row[sort_direction_cell].position + 30);
        EXPECT_DOUBLE_EQ(stretch.x + stretch.width, row[smaller_cell].position);
        EXPECT_DOUBLE_EQ(stretch.width, row[spacer_cell].size + 8 + 8 + 60 + 8 + 6 + 8);
        // The photo count, which the pills standing in the stretch leave in view.
        EXPECT_DOUBLE_EQ(stretch.count_x, row[photo_count_cell].position);
        EXPECT_DOUBLE_EQ(stretch.count_x, stretch.x + 8 + row[spacer_cell].size + 8);
    }
}

TEST(ToolbarSearchRow, IconInputAndClearButton) {
    struct Case {
        double width;
        bool clear;
        SearchRow expected;
    };
    const Case cases[] = {
        {220, false, {9, 30, 186, 0, 0}},
        {220, true, {9, 30, 149, 186, 30}},
        // The narrowest box keeps icon, paddings and button; the text gets what is left.
        {100, true, {9, 30, 29, 66, 30}},
    };
    for (const auto& c : cases) {
        const SearchRow r = search_row(c.width, c.clear);
        EXPECT_DOUBLE_EQ(r.icon_x, c.expected.icon_x) << c.width;
        EXPECT_DOUBLE_EQ(r.input_x, c.expected.input_x) << c.width;
        EXPECT_DOUBLE_EQ(r.input_width, c.expected.input_width) << c.width << c.clear;
        EXPECT_DOUBLE_EQ(r.clear_x, c.expected.clear_x) << c.width << c.clear;
        EXPECT_DOUBLE_EQ(r.clear_width, c.expected.clear_width) << c.width << c.clear;
    }
}

TEST(ToolbarPhotoCount, Texts) {
    struct Case {
        bool reading;
        int shown, total;
        const char* text;
    };
    const Case cases[] = {
        {false, 0, 0, "0 photos"},     {false, 1, 1, "1 photos"},   {false, 248, 248, "248 photos"},
        {false, 0, 248, "0 of 248"},   {false, 17, 248, "17 of 248"}, {true, 3, 3, ""},
        {true, 0, 248, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(photo_count_text(c.reading, c.shown, c.total), c.text) << c.reading << " " << c.shown << "/" << c.total;
}

}  // namespace
}  // namespace vantrel::ui::library
