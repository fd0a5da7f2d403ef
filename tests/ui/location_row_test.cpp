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
        RowCase{"deeper than ten indents like ten", {12, 20}, 142, 181, 215 - 8 - 181, 0, 0},
        RowCase{"count after the name", {0, 40, false, 18}, 2, 41, 215 - 8 - 18 - 4 - 41, 189, 0},
        RowCase{"card with count and eject", {0, 40, false, 18, false, true}, 2, 41, 215 - 8 - 20 - 4 - 18 - 4 - 41,
                165, 187},
        // A long name is cut; the pieces after it keep their widths.
        RowCase{"long name with a notice", {0, 900, true, 18, false, true}, 2, 41, 215 - 8 - 20 - 18 - 16 - 12 - 41,
                165, 187}),
    [](const testing::TestParamInfo<RowCase>& info) {
        return test_support::case_name(info.index, info.param.name);
    });

TEST(LocationRowLayout, SpinnerTakesTheEjectButtonsPlace) {
    const auto cells = solve_location_row({0, 40, false, std::nullopt, true, false}, 215);
    EXPECT_DOUBLE_EQ(cells.spinner_x, 215 - 8 - 20);
    EXPECT_DOUBLE_EQ(cells.name.size, 215 - 8 - 20 - 4 - 41);
}

}  // namespace
}  // namespace vantrel::ui::library
