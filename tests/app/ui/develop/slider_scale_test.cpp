/*
 * Checks where a slider's scale draws its ticks and marks. tick_run chooses interval, first tick
 * and count from the range, tick_xs turns such a run into pixel positions, and mark_place does the
 * same for a single mark.
 */
#include "app/ui/develop/slider_scale.hpp"

#include "support/case_name.hpp"

#include <gtest/gtest.h>

namespace vantrel::ui::develop {
namespace {

struct TickCase {
    const char* name;
    double minimum;
    double maximum;
    double tick_step;
    double interval;
    double first;
    int count;
};

class AutomaticTicks : public testing::TestWithParam<TickCase> {};

// Passes false for the marks flag, since a scale with marks has no automatic ticks.
TEST_P(AutomaticTicks, IntervalFirstAndCount) {
    const TickCase& c = GetParam();
    const TickRun run = tick_run(c.minimum, c.maximum, c.tick_step, false);
    EXPECT_NEAR(run.interval, c.interval, 1e-6);
    EXPECT_NEAR(run.first, c.first, 1e-6);
    EXPECT_EQ(run.count, c.count);
}

// Without an explicit step, r is an eighth of the range: 200 / 8 = 25 is kept as it is. Ticks are
// multiples of the interval, so gamma's run goes from 0.6 to 2.0, which is 1.4 / 0.2 + 1 = 8
// ticks. A step of 0.1 over 100 would give 1001 ticks, hence the cap. An empty or reversed range
// gives a run of zeros.
INSTANTIATE_TEST_SUITE_P(
    Slider, AutomaticTicks,
    testing::Values(TickCase{"symmetric hundred", -100, 100, 0, 25, -100, 9},
                    // r = 0.75: the mantissa 7.5 is not below 7.5, so the factor is 10.
                    TickCase{"exposure", -3, 3, 0, 1, -3, 7},
                    // r = 0.1875, m = 1.875: 0.2, the first tick above the minimum 0.5.
                    TickCase{"gamma", 0.5, 2, 0, 0.2, 0.6, 8},
                    TickCase{"explicit step", -3, 3, 0.5, 0.5, -3, 13},
                    TickCase{"capped at eighty", 0, 100, 0.1, 0.1, 0, 80},
                    TickCase{"zero range", 1, 1, 0, 0, 0, 0},
                    TickCase{"reversed range", 1, 0, 0, 0, 0, 0}),
    [](const auto& info) { return test_support::case_name(info.index, info.param.name); });

TEST(SliderScale, MarksSuppressTheTicks) {
    EXPECT_EQ(tick_run(-100, 100, 0, true).count, 0);
    EXPECT_TRUE(tick_xs(-100, 100, 0, true, 214).empty());
}

TEST(SliderScale, TicksCentredOnTheirValues) {
    // -100 … 100 on 214 px: the track 7 … 207, ticks every 25 px, each 0.75 left of its value.
    const std::vector<double> xs = tick_xs(-100, 100, 0, false, 214);
    ASSERT_EQ(xs.size(), 9u);
    EXPECT_DOUBLE_EQ(xs.front(), 6.25);
    EXPECT_DOUBLE_EQ(xs[4], 106.25);
    EXPECT_DOUBLE_EQ(xs.back(), 206.25);
}

TEST(SliderScale, MarksOutsideTheRangeHide) {
    // The temperature scale's marks on a slider from -400 to -100.
    EXPECT_FALSE(mark_place(-500, -400, -100, 214).shown);
    // -250 is halfway from -400 to -100, so 100 px into the 200 px track.
    const MarkPlace inside = mark_place(-250, -400, -100, 214);
    EXPECT_TRUE(inside.shown);
    EXPECT_DOUBLE_EQ(inside.x, 7 + 100 - 0.75);
    // A mark exactly on an end still counts as inside.
    EXPECT_TRUE(mark_place(-100, -400, -100, 214).shown);
}

}  // namespace
}  // namespace vantrel::ui::develop
