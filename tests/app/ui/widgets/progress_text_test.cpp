/*
 * Checks the numbers and strings behind a progress display: the bar's fraction is limited to 0..1,
 * while the percent text rounds and keeps values outside that range.
 */
#include "app/ui/widgets/progress_text.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace vantrel::ui::widgets {
namespace {

TEST(ProgressText, BarFillsWithinItsTrack) {
    EXPECT_DOUBLE_EQ(drawn_fraction(0), 0);
    EXPECT_DOUBLE_EQ(drawn_fraction(0.4), 0.4);
    EXPECT_DOUBLE_EQ(drawn_fraction(1), 1);
    EXPECT_DOUBLE_EQ(drawn_fraction(-0.5), 0);
    EXPECT_DOUBLE_EQ(drawn_fraction(7), 1);
    // NaN compares false with both bounds, so an ordinary clamp would let it through; it has to
    // become an empty bar.
    EXPECT_DOUBLE_EQ(drawn_fraction(std::nan("")), 0);
}

TEST(ProgressText, WholePercentsSurviveTheFloatFraction) {
    // The download reports whole percents divided by 100 in a float.
    for (int percent = 0; percent <= 100; ++percent)
        EXPECT_EQ(percent_text(static_cast<float>(percent) / 100.0F), std::to_string(percent) + " %") << percent;
    // Halves round up: 37.5 gives 38 and 0.5 gives 1.
    EXPECT_EQ(percent_text(0.375), "38 %");
    EXPECT_EQ(percent_text(0.005), "1 %");
    // Not clamped: the text shows what was reported.
    EXPECT_EQ(percent_text(1.2), "120 %");
    EXPECT_EQ(percent_text(-0.05), "-5 %");
}

TEST(ProgressText, ThumbnailCount) {
    EXPECT_EQ(count_text(120, 300), "120 / 300");
    EXPECT_FLOAT_EQ(count_fraction(120, 300), 0.4F);
    // A total of zero must not turn into 0 / 0.
    EXPECT_FLOAT_EQ(count_fraction(0, 0), 0.0F);
    EXPECT_FLOAT_EQ(count_fraction(3, 3), 1.0F);
}

}  // namespace
}  // namespace vantrel::ui::widgets
