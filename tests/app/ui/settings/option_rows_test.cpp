/*
 * Checks the sizes of the settings pages' option rows: the gap above a row, the height of its main
 * line and of the whole row, and the places of its small pieces. The gap that `row_top_padding`
 * gives, 0, 10 or 18, is the first number in the `RowParts` of the height cases, which are written
 * out by hand.
 */
#include "app/ui/settings/option_rows.hpp"

#include "support/case_name.hpp"

#include <gtest/gtest.h>

namespace vantrel::ui::settings {
namespace {

struct PaddingCase {
    const char* name;
    int position;
    bool nested;
    double padding;
};

class RowTopPadding : public testing::TestWithParam<PaddingCase> {};

TEST_P(RowTopPadding, GapAboveTheRow) {
    const PaddingCase& c = GetParam();
    EXPECT_DOUBLE_EQ(row_top_padding(c.position, c.nested), c.padding);
}

// Position is decided first: row 0 has no gap, nested or not. After that only nesting counts, so
// positions 1 and 7 agree.
INSTANTIATE_TEST_SUITE_P(
    Cases, RowTopPadding,
    testing::Values(PaddingCase{"first row", 0, false, 0}, PaddingCase{"first row even nested", 0, true, 0},
                    PaddingCase{"later nested row", 1, true, 10}, PaddingCase{"later plain row", 1, false, 18},
                    PaddingCase{"far down plain", 7, false, 18}, PaddingCase{"far down nested", 7, true, 10}),
    [](const testing::TestParamInfo<PaddingCase>& info) {
        // GoogleTest rejects test names with spaces, so the readable case name can't be returned
        // as it is.
        return test_support::case_name(info.index, info.param.name);
    });

struct HeightCase {
    const char* name;
    RowParts parts;
    double main_line;
    double row;
};

class RowHeight : public testing::TestWithParam<HeightCase> {};

TEST_P(RowHeight, GapHeadingAndTallestPart) {
    const HeightCase& c = GetParam();
    EXPECT_DOUBLE_EQ(main_line_height(c.parts), c.main_line);
    EXPECT_DOUBLE_EQ(row_height(c.parts), c.row);
}

// The second number is the heading's height, and -1 means there is none. A heading of 0 is still a
// heading and adds its 8 px gap: 18 + 0 + 8 + 28 = 54.
INSTANTIATE_TEST_SUITE_P(
    Cases, RowHeight,
    testing::Values(
        HeightCase{"switch taller than a one-line label", {18, -1, 17, 28, false}, 28, 46},
        HeightCase{"dropdown cell is 30", {18, -1, 17, 30, false}, 30, 48},
        HeightCase{"heading adds itself and 8", {18, 14, 17, 28, false}, 28, 18 + 14 + 8 + 28},
        HeightCase{"wrapped label outgrows the control", {0, -1, 52, 28, false}, 52, 52},
        HeightCase{"nested row is at least the marker", {10, -1, 0, 0, true}, 14, 24},
        HeightCase{"no control and no label", {18, -1, 0, 0, false}, 0, 18},
        HeightCase{"empty heading still takes its gap", {18, 0, 17, 28, false}, 28, 18 + 8 + 28}),
    [](const testing::TestParamInfo<HeightCase>& info) {
        return test_support::case_name(info.index, info.param.name);
    });

TEST(RowPieces, StripWidthAndMarkerPlace) {
    EXPECT_DOUBLE_EQ(choice_strip_width(0), 200);
    EXPECT_DOUBLE_EQ(choice_strip_width(1), 200);
    EXPECT_DOUBLE_EQ(choice_strip_width(2), 200);
    // Each choice gets 100 px, but the strip never falls below 200.
    EXPECT_DOUBLE_EQ(choice_strip_width(3), 300);
    // The marker is centred on its line and raised by 4.
    EXPECT_DOUBLE_EQ(marker_y(28), 3);
    // With a marker 14 px high, (14 - 14) / 2 - 4 = -4: on a line of its own height it rises above
    // the line's top.
    EXPECT_DOUBLE_EQ(marker_y(14), -4);
}

}  // namespace
}  // namespace vantrel::ui::settings
