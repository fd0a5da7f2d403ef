// The library grid's geometry, visible range, scroll rules and click rules.
#include "app/ui/library/grid_layout.hpp"

#include "support/case_name.hpp"

#include <gtest/gtest.h>

namespace vantrel::ui::library {
namespace {

struct MetricsCase {
    const char* name;
    double width;
    int step;
    bool wide;
    int columns;
    double cell, row_height;
};

class GridMetricsTable : public testing::TestWithParam<MetricsCase> {};

TEST_P(GridMetricsTable, ColumnsAndCellSize) {
    const MetricsCase& c = GetParam();
    const GridMetrics m = grid_metrics(c.width, c.step, c.wide);
    EXPECT_EQ(m.columns, c.columns);
    EXPECT_NEAR(m.cell, c.cell, 1e-9);
    EXPECT_NEAR(m.row_height, c.row_height, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GridMetricsTable,
    testing::Values(MetricsCase{"step1_1000", 1000, 1, false, 5, 195.2, 174.256},
                    MetricsCase{"narrow_view_one_column", 100, 1, false, 1, 76, 76 * 0.78 + 22},
                    MetricsCase{"smallest_step", 1000, 0, false, 7, 976.0 / 7, 976.0 / 7 * 0.78 + 22},
                    MetricsCase{"largest_step", 1000, 3, false, 3, 976.0 / 3, 976.0 / 3 * 0.78 + 22},
                    // 180 × 1.15 = 207: only four fit in 976.
                    MetricsCase{"wide_layout", 1000, 1, true, 4, 244, 244 * 0.78 + 22},
                    MetricsCase{"step_out_of_range_clamps", 1000, 9, false, 3, 976.0 / 3, 976.0 / 3 * 0.78 + 22}),
    [](const auto& info) { return test_support::case_name(info.index, info.param.name); });

TEST(GridRows, RoundUpAndNothingForNoPhotos) {
    EXPECT_EQ(grid_rows(0, 5), 0);
    EXPECT_EQ(grid_rows(1, 5), 1);
    EXPECT_EQ(grid_rows(5, 5), 1);
    EXPECT_EQ(grid_rows(6, 5), 2);
    EXPECT_EQ(grid_rows(5000, 6), 834);
}

TEST(GridVisibleRange, HalfOpenAndClampedToThePhotos) {
    const GridMetrics m = grid_metrics(1000, 1, false);  // 5 columns, rows 174.256 high
    EXPECT_EQ(visible_range(0, 400, 100, m), (VisibleRange{0, 15}));      // rows 0..2 show
    // Rows start at the top with no gap: two rows down, the third row alone shows.
    EXPECT_EQ(visible_range(174.256 * 2, 174.256, 100, m), (VisibleRange{10, 15}));
    EXPECT_EQ(visible_range(0, 4000, 12, m), (VisibleRange{0, 12}));      // fewer photos than cells
    EXPECT_EQ(visible_range(0, 400, 0, m), (VisibleRange{0, 0}));
    EXPECT_EQ(visible_range(1e6, 400, 12, m), (VisibleRange{12, 12}));     // scrolled past the end
}

TEST(GridScroll, TheBottomMarginEndsTheContent) {
    const GridMetrics m = grid_metrics(1000, 1, false);
    // 30 rows and a 40 px bottom inset: the end shows the inset below the last row.
    EXPECT_NEAR(grid_content_height(150, m, 40), 30 * m.row_height + 40, 1e-9);
    EXPECT_NEAR(clamp_offset(1e9, 600, 150, m, 40), 30 * m.row_height + 40 - 600, 1e-9);
    // No photos: the inset alone, shorter than the view: nothing to scroll.
    EXPECT_EQ(clamp_offset(300, 600, 0, m, 40), 0);
    // The last photo's row shown at the bottom keeps clear of the inset only by scrolling on.
    EXPECT_NEAR(offset_showing(149, 0, 600, 150, m, 40), 30 * m.row_height - 600, 1e-9);
}

TEST(GridScroll, ClampAfterTheRowsShrink) {
    const GridMetrics m = grid_metrics(1000, 1, false);
    const double height = 600;
    // 30 rows scrolled to the end, then a filter leaves 3 rows: nothing to scroll any more.
    const double end = clamp_offset(1e9, height, 150, m);
    EXPECT_NEAR(end, 30 * m.row_height - height, 1e-9);
    EXPECT_EQ(clamp_offset(end, height, 15, m), 0);
    EXPECT_EQ(clamp_offset(-50, height, 150, m), 0);
}

struct CurrentCase {
    const char* name;
    int index;
    double offset, expected;
};

class ScrollToCurrent : public testing::TestWithParam<CurrentCase> {};

TEST_P(ScrollToCurrent, LeastMovement) {
    const CurrentCase& c = GetParam();
    const GridMetrics m = grid_metrics(1000, 1, false);  // R 174.256
    EXPECT_NEAR(offset_showing(c.index, c.offset, 500, 150, m), c.expected, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScrollToCurrent,
    testing::Values(CurrentCase{"inside_stays", 7, 100, 100},
                    CurrentCase{"above_scrolls_up_to_its_row", 12, 1000, 2 * 174.256},
                    CurrentCase{"below_scrolls_down_to_its_bottom", 50, 0, 11 * 174.256 - 500},
                    CurrentCase{"no_current_leaves_offset", -1, 333, 333},
                    CurrentCase{"past_the_photos_leaves_offset", 150, 333, 333}),
    [](const auto& info) { return test_support::case_name(info.index, info.param.name); });

// Row heights at 1000 px: step 0 has 7 columns, 1 has 5, 2 has 4, 3 has 3.
constexpr double kRow0 = 976.0 / 7 * 0.78 + 22, kRow1 = 174.256, kRow2 = 244 * 0.78 + 22, kRow3 = 976.0 / 3 * 0.78 + 22;

struct RelayoutCase {
    const char* name;
    int from, to;
    double offset;
    int current;
    double expected;
};

class SizeStepChange : public testing::TestWithParam<RelayoutCase> {};

TEST_P(SizeStepChange, KeepsTheOffsetAndTheCurrentPhotoInView) {
    const RelayoutCase& c = GetParam();
    const double height = 600;
    EXPECT_NEAR(offset_after_relayout(c.offset, height, 500, c.current, grid_metrics(1000, c.from, false),
                                      grid_metrics(1000, c.to, false)),
                c.expected, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SizeStepChange,
    testing::Values(RelayoutCase{"current_off_screen_keeps_the_offset", 1, 2, 40 * kRow1, 3, 40 * kRow1},
                    RelayoutCase{"no_current_keeps_the_offset", 1, 0, 40 * kRow1, -1, 40 * kRow1},
                    // Photo 205 was in row 41 and is in row 51 now, below the view: it comes up to its foot.
                    RelayoutCase{"current_below_comes_back", 1, 2, 40 * kRow1, 205, 52 * kRow2 - 600},
                    // Photo 200 was in row 40 and is in row 28 now, above the view.
                    RelayoutCase{"current_above_comes_back", 1, 0, 40 * kRow1, 200, 28 * kRow0},
                    // From the foot of 167 tall rows to 72 short ones: re-clamped to the new foot.
                    RelayoutCase{"foot_is_re_clamped", 3, 0, 167 * kRow3 - 600, 499, 72 * kRow0 - 600},
                    RelayoutCase{"top_stays_at_the_top", 0, 3, 0, 0, 0}),
    [](const auto& info) { return test_support::case_name(info.index, info.param.name); });

TEST(GridClicks, DoubleClickModifiersAndPairs) {
    const ModifierPair toggle{true, false};
    const ModifierPair range{false, true};
    ClickRule rule;
    EXPECT_EQ(rule.press(3, false, false, toggle, range, 1000).action, ClickAction::select);
    EXPECT_EQ(rule.press(3, false, false, toggle, range, 1499).action, ClickAction::open);
    // The opening click is used up: a third click starts over.
    EXPECT_EQ(rule.press(3, false, false, toggle, range, 1600).action, ClickAction::select);
    // Too late.
    EXPECT_EQ(rule.press(3, false, false, toggle, range, 2100).action, ClickAction::select);
    // Another photo.
    EXPECT_EQ(rule.press(4, false, false, toggle, range, 2200).action, ClickAction::select);
    // A modifier click breaks the pending double click.
    const ClickResult ctrl = rule.press(4, true, false, toggle, range, 2250);
    EXPECT_EQ(ctrl.action, ClickAction::modify);
    EXPECT_TRUE(ctrl.toggle);
    EXPECT_FALSE(ctrl.extend);
    EXPECT_EQ(rule.press(4, false, false, toggle, range, 2300).action, ClickAction::select);
    // Ctrl+Shift holds both pairs.
    const ClickResult both = rule.press(5, true, true, toggle, range, 3000);
    EXPECT_EQ(both.action, ClickAction::modify);
    EXPECT_TRUE(both.toggle);
    EXPECT_TRUE(both.extend);
    const ClickResult shift = rule.press(6, false, true, toggle, range, 4000);
    EXPECT_FALSE(shift.toggle);
    EXPECT_TRUE(shift.extend);
}

}  // namespace
}  // namespace vantrel::ui::library
