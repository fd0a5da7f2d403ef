/*
 * Checks the layout numbers of the profiling overlay, its timing bars and the GPU timing card,
 * calling each function directly with plain numbers. The heights that the bar tests establish, 14
 * px for a row without a bar and 18 px with one, come back as input to `card_column`. That
 * function stacks the card from the top and gives the pass list what remains.
 */
#include "app/ui/profiling/profiling_layout.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace vantrel::ui::profiling {
namespace {

TEST(ProfilingOverlay, NoticeIsCentredInItsSpanAndNeverClamped) {
    struct Case {
        const char* name;
        double start, end, preferred, x;
    };
    // The result counts from the span's start, after 28 px are taken off the span: (1400 - 324 -
    // 28 - 172) / 2 = 438. A notice wider than its room gets a negative x, which keeps it centred.
    const Case cases[] = {
        {"500 px span", 0, 500, 172, 150},
        {"span narrower than the notice", 0, 100, 172, -50},
        {"span left of the develop panel", 324, 1400, 172, 438},
        {"empty row", 0, 28, 0, 0},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(notice_x(c.start, c.end, c.preferred), c.x) << c.name;
}

TEST(ProfilingOverlay, BannerLengthGrowsBy42ForEachFlag) {
    // The flags add up independently on a bare length of 18: both give 18 + 42 + 42 = 102.
    EXPECT_EQ(banner_length(false, false), 18);
    EXPECT_EQ(banner_length(true, false), 60);
    EXPECT_EQ(banner_length(false, true), 60);
    EXPECT_EQ(banner_length(true, true), 102);
}

TEST(ProfilingOverlay, CardTakesTheAreaBelowItsTopUpTo640) {
    struct Case {
        double area, height;
    };
    // 188 px are taken off the area before the cap, so 828 is the smallest area with the full 640.
    // Below 188 the height turns negative instead of stopping at 0.
    for (const auto& c : {Case{1000, 640}, Case{828, 640}, Case{827, 639}, Case{400, 212}, Case{188, 0}, Case{100, -88}})
        EXPECT_DOUBLE_EQ(card_height(c.area), c.height) << c.area;
}

TEST(TimingBars, FractionDecidesBarLengthTintAndRowHeight) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        double fraction;
        bool highlighted;
        bool shown;
        double fill;
        BarTint tint;
        double row_height;
    };
    // A bar needs a fraction above zero. NaN fails that comparison and so counts as no bar, with a
    // fill of 0. The fill stops at the full 270 px, and highlighting gives violet even where no
    // bar is shown.
    const Case cases[] = {
        {"zero", 0, false, false, 0, BarTint::green, 14},
        {"negative", -0.4, false, false, 0, BarTint::green, 14},
        {"not a number", nan, false, false, 0, BarTint::green, 14},
        {"exactly three quarters is still green", 0.75, false, true, 202.5, BarTint::green, 18},
        {"past three quarters", 0.8, false, true, 216, BarTint::cyan, 18},
        {"more than the whole", 1.5, false, true, 270, BarTint::cyan, 18},
        {"highlighted ignores the threshold", 0.9, true, true, 243, BarTint::violet, 18},
        {"highlighted without a bar", 0, true, false, 0, BarTint::violet, 14},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(bar_shown(c.fraction), c.shown);
        EXPECT_DOUBLE_EQ(bar_fill(270, c.fraction), c.fill);
        EXPECT_EQ(bar_tint(c.fraction, c.highlighted), c.tint);
        EXPECT_DOUBLE_EQ(timing_row_height(c.fraction), c.row_height);
    }
}

TEST(TimingBars, PassRowIs17TallerWithItsGroupHeading) {
    // The row adds 3 px to the height it is given, and the heading comes on top: 12 + 3 + 17 = 32.
    EXPECT_DOUBLE_EQ(pass_row_height(12, false), 15);
    EXPECT_DOUBLE_EQ(pass_row_height(12, true), 32);
}

TEST(GpuTimingCard, ColumnStacksTheFixedPartsAndGivesThePassListWhatIsLeft) {
    const std::vector<double> rows{18, 14, 14, 18};  // two with bars
    // Header 10..28, rows from 31 (+3 between), spacer, violations header, 170 px list, spacer,
    // slowest caption and rows, spacer, pass caption, pass list.
    const auto c = card_column(640, rows, 12, 2, 1000);
    EXPECT_DOUBLE_EQ(c.timing_y, 31);
    const double after_rows = 31 + 18 + 14 + 14 + 18 + 3 * 4;  // 107
    // 3 px follow a spacer as they follow a row, so a 6 px spacer moves the next part down by 9.
    EXPECT_DOUBLE_EQ(c.violations_header_y, after_rows + 6 + 3);
    EXPECT_DOUBLE_EQ(c.violations_list_y, c.violations_header_y + 16 + 3);
    EXPECT_DOUBLE_EQ(c.slowest_header_y, c.violations_list_y + 170 + 3 + 6 + 3);
    EXPECT_DOUBLE_EQ(c.slowest_y, c.slowest_header_y + 12 + 3);
    // Each slowest row is 15 px, as `pass_row_height` gives for 12 without a heading, plus the 3
    // px gap: 332 + 36 + 9 = 377.
    EXPECT_DOUBLE_EQ(c.pass_header_y, c.slowest_y + 2 * (15 + 3) + 6 + 3);
    EXPECT_DOUBLE_EQ(c.pass_list_y, c.pass_header_y + 12 + 3);
    // The list ends 10 px above the card's foot: 640 - 10 - 392 = 238, well under the 1000 it asks
    // for.
    EXPECT_DOUBLE_EQ(c.pass_list_height, 640 - 10 - c.pass_list_y);

    // A short pass list keeps its own height; a card too short for the fixed parts leaves it none.
    EXPECT_DOUBLE_EQ(card_column(640, rows, 12, 2, 40).pass_list_height, 40);
    // The list would start at 392, below the foot of a 200 px card, so the negative remainder is
    // held at 0.
    EXPECT_DOUBLE_EQ(card_column(200, rows, 12, 2, 400).pass_list_height, 0);
    // Without rows the violations caption follows the header's spacer directly.
    EXPECT_DOUBLE_EQ(card_column(640, {}, 12, 0, 0).violations_header_y, 10 + 18 + 3 + 6 + 3);
}

}  // namespace
}  // namespace vantrel::ui::profiling
