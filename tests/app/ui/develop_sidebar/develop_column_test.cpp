#include "app/ui/develop_sidebar/develop_column.hpp"

#include "support/case_name.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

namespace vantrel::ui::develop_sidebar {
namespace {

using widgets::Hints;
using widgets::unbounded;

Hints fixed(double h) { return {h, h, h, 0}; }

// Cells like the real ones: a 30 px tool bar, a crop panel of 400 px that may shrink to 200, a
// spot removal panel that wraps (taller when narrower), a presets row that would like 44 px.
ColumnCellHints cells() {
    ColumnCellHints h;
    h.crop_width = {200, 260, unbounded, 0};
    h.crop_height = {200, 400, 400, 0};
    h.spot_width = {180, 320, unbounded, 0};
    h.spot_height_at_inner = fixed(150);
    h.spot_height_at_preferred = fixed(110);
    h.tools_width = {150, 150, unbounded, 0};
    h.tools_height = fixed(30);
    h.presets_width = {100, 240, unbounded, 1};
    h.presets_preferred_height = 44;
    return h;
}

struct Expected {
    double y, height;
};

struct ColumnCase {
    std::string name;
    ColumnTools tools;
    double height;
    // Per cell: its place, or nothing when it does not exist.
    std::optional<Expected> crop, spot, tools_bar, presets, panel;
};

class DevelopColumnTable : public testing::TestWithParam<ColumnCase> {};

TEST_P(DevelopColumnTable, PlacesThePresentCells) {
    const ColumnCase& c = GetParam();
    const ColumnLayout out = develop_column(c.tools, cells(), 300, c.height);
    const std::optional<Expected>* want[] = {&c.crop, &c.spot, &c.tools_bar, &c.presets, &c.panel};
    for (std::size_t i = 0; i < column_cell_count; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(out.present[i], want[i]->has_value());
        if (!out.present[i]) continue;
        EXPECT_DOUBLE_EQ(out.x[i].position, 12);
        EXPECT_DOUBLE_EQ(out.x[i].size, 276);
        EXPECT_DOUBLE_EQ(out.y[i].position, (*want[i])->y);
        EXPECT_DOUBLE_EQ(out.y[i].size, (*want[i])->height);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DevelopColumnTable,
    testing::Values(
        // Tool bar 12–42, presets 54–84, the panel from 96 to 12 above the bottom.
        ColumnCase{"no tool", {false, false, false}, 800, {}, {}, Expected{12, 30}, Expected{54, 30},
                   Expected{96, 692}},
        ColumnCase{"mask mode drops the presets row", {false, false, true}, 800, {}, {}, Expected{12, 30}, {},
                   Expected{54, 734}},
        ColumnCase{"crop open", {true, false, false}, 800, Expected{12, 400}, {}, {}, {}, {}},
        ColumnCase{"crop and heal open show the crop panel", {true, true, true}, 800, Expected{12, 400}, {}, {},
                   {}, {}},
        // Laid out with the height it asks for at the inner width.
        ColumnCase{"heal open", {false, true, false}, 800, {}, Expected{12, 150}, {}, {}, {}},
        ColumnCase{"short column shrinks the crop panel", {true, false, false}, 324, Expected{12, 300}, {}, {},
                   {}, {}},
        ColumnCase{"too short for the panel", {false, false, false}, 90, {}, {}, Expected{12, 30},
                   Expected{54, 30}, Expected{96, 0}}),
    [](const auto& info) { return test_support::case_name(info.index, info.param.name); });

TEST(DevelopColumn, ReportsItsSizeFromThePresentCells) {
    // Tool bar 30 + presets 30 + panel 0, two gaps and the margins.
    const ColumnLayout plain = develop_column(ColumnTools{}, cells(), 300, 800);
    EXPECT_EQ(plain.reported_height, (Hints{60 + 48, 60 + 48, unbounded, 1}));
    // The widest minimum and preferred width, plus the margins; the panel puts no bound on it.
    EXPECT_EQ(plain.reported_width, (Hints{150 + 24, 240 + 24, unbounded, 0}));

    // The spot removal panel reports the height it has at its own preferred width.
    const ColumnLayout healing = develop_column(ColumnTools{false, true, false}, cells(), 300, 800);
    EXPECT_EQ(healing.reported_height, (Hints{110 + 24, 110 + 24, 110 + 24, 0}));
    EXPECT_DOUBLE_EQ(healing.y[1].size, 150);

    // Whatever the presets row prefers, it is 30 px.
    ColumnCellHints tall = cells();
    tall.presets_preferred_height = 90;
    EXPECT_DOUBLE_EQ(develop_column(ColumnTools{}, tall, 300, 800).y[3].size, 30);
    tall.presets_preferred_height = -5;
    EXPECT_DOUBLE_EQ(develop_column(ColumnTools{}, tall, 300, 800).y[3].size, 30);
}

TEST(DevelopColumn, WithoutCellsReportsItsMargins) {
    const ColumnLayout none = develop_column(std::array<bool, column_cell_count>{}, cells(), 300, 800);
    EXPECT_EQ(none.reported_height, (Hints{24, 24, 24, 0}));
    EXPECT_DOUBLE_EQ(none.reported_width.min, 24);
    EXPECT_DOUBLE_EQ(none.reported_width.preferred, 24);
}

TEST(DevelopColumn, InnerWidthIsNarrowedToSinglePrecision) {
    EXPECT_DOUBLE_EQ(column_inner_width(300), 276);
    EXPECT_EQ(column_inner_width(300.1), static_cast<double>(static_cast<float>(300.1 - 24)));
}

// Number width → badge width: short numbers give the 14 px circle, longer ones 3 px either side.
TEST(DevelopColumn, MaskBadgeWidth) {
    const std::pair<double, double> table[] = {{0, 14}, {5.5, 14}, {8, 14}, {8.5, 14.5}, {21, 27}};
    for (const auto& [number, badge] : table) EXPECT_DOUBLE_EQ(mask_badge_width(number), badge) << number;
}

}  // namespace
}  // namespace vantrel::ui::develop_sidebar
