#include "app/ui/library/location_row.hpp"

#include "support/case_name.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace vantrel::ui::library {
namespace {

struct RowCase {
    const char* name;
    LocationRowPieces pieces;
    double chevron_x;
    double name_x;
    double name_width;
    double detail_x;  // 0 when absent
    double eject_x;   // 0 when absent
};

class LocationRowLayout : public testing::TestWithParam<RowCase> {};

TEST_P(LocationRowLayout, PlacesThePieces) {
    const RowCase& c = GetParam();
    const auto cells = solve_location_row(c.pieces, 215);
    EXPECT_DOUBLE_EQ(cells.chevron_x, c.chevron_x);
    EXPECT_DOUBLE_EQ(cells.icon_x, c.chevron_x + 20);
    EXPECT_DOUBLE_EQ(cells.name.position, c.name_x);
    EXPECT_DOUBLE_EQ(cells.name.size, c.name_width);
    if (c.pieces.detail) { EXPECT_DOUBLE_EQ(cells.detail_x, c.detail_x); }
    if (c.pieces.eject) { EXPECT_DOUBLE_EQ(cells.eject_x, c.eject_x); }
}

// A 215 px row: the name runs to 8 px before the right edge, less the pieces after it.
INSTANTIATE_TEST_SUITE_P(
    Cases, LocationRowLayout,
    testing::Values(
        RowCase{"top level, name only", {0, 40}, 2, 41, 215 - 8 - 41, 0, 0},
        RowCase{"one level in", {1, 40}, 16, 55, 215 - 8 - 55, 0, 0},
        RowCase{"four levels in, 14 px each", {4, 40}, 58, 97, 215 - 8 - 97, 0, 0},
        // Past the fourth level of a 215 px row a level adds 4 px: at 14 px seven levels left a day
        // folder beside its count 51 px, and "2026-10-14" read "2026-1…" like its siblings.
        RowCase{"a day folder seven levels in keeps room for its date", {7, 69, false, 13}, 70, 109, 81, 194, 0},
        RowCase{"deeper than ten indents like ten", {12, 20}, 82, 121, 215 - 8 - 121, 0, 0},
        RowCase{"count after the name", {0, 40, false, 18}, 2, 41, 215 - 8 - 18 - 4 - 41, 189, 0},
        RowCase{"card with count and eject", {0, 40, false, 18, false, true}, 2, 41, 215 - 8 - 20 - 4 - 18 - 4 - 41,
                165, 187},
        // A long name is cut; the pieces after it keep their widths.
        RowCase{"long name with a notice", {0, 900, true, 18, false, true}, 2, 41, 215 - 8 - 20 - 18 - 16 - 12 - 41,
                165, 187}),
    [](const testing::TestParamInfo<RowCase>& info) {
        return test_support::case_name(info.index, info.param.name);
    });

// Every level of the tree stands further in than the one above it, whatever the row's width.
TEST(LocationRowLayout, DeeperLevelsStandFurtherIn) {
    for (double width : {120.0, 215.0, 235.0, 400.0}) {
        SCOPED_TRACE(width);
        EXPECT_EQ(location_indent(0, width), 2);
        for (int depth = 1; depth <= 10; ++depth)
            EXPECT_GT(location_indent(depth, width), location_indent(depth - 1, width)) << depth;
        EXPECT_EQ(location_indent(11, width), location_indent(10, width));
    }
    // A wide row keeps 14 px a level all the way down.
    EXPECT_EQ(location_indent(10, 400), 142);
}

TEST(LocationRowLayout, SpinnerTakesTheEjectButtonsPlace) {
    const auto cells = solve_location_row({0, 40, false, std::nullopt, true, false}, 215);
    EXPECT_DOUBLE_EQ(cells.spinner_x, 215 - 8 - 20);
    EXPECT_DOUBLE_EQ(cells.name.size, 215 - 8 - 20 - 4 - 41);
}

}  // namespace
}  // namespace vantrel::ui::library
