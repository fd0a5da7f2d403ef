#include "app/ui/chrome/status_bar_layout.hpp"

#include "support/case_name.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace vantrel::ui::chrome {
namespace {

struct BarCase {
    const char* name;
    double width;
    StatusBarTexts texts;
    double status_width;
    double activity_x;
    double label_width;
    double badge_x;  // ignored while there is no badge
};

class StatusBarRow : public testing::TestWithParam<BarCase> {};

TEST_P(StatusBarRow, MessageTakesTheRest) {
    const BarCase& c = GetParam();
    const auto row = solve_status_bar(c.texts, c.width);
    EXPECT_DOUBLE_EQ(row.status.position, 14);
    EXPECT_DOUBLE_EQ(row.status.size, c.status_width);
    EXPECT_DOUBLE_EQ(row.activity.position, c.activity_x);
    EXPECT_DOUBLE_EQ(row.activity_label_width, c.label_width);
    if (c.texts.badge) { EXPECT_DOUBLE_EQ(row.badge.position, c.badge_x); }
    // The last cell ends 14 px before the bar's right edge.
    const auto& last = c.texts.badge ? row.badge : row.activity;
    EXPECT_DOUBLE_EQ(last.position + last.size, c.width - 14);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StatusBarRow,
    testing::Values(
        // 1000 − 28 − 16 − 64: the indicator at its minimum (dot, gap and a 52 px label).
        BarCase{"short message, idle", 1000, {120, std::nullopt, 24, std::nullopt}, 892, 922, 52, 0},
        BarCase{"long message is cut first", 1000, {4000, std::nullopt, 24, std::nullopt}, 892, 922, 52, 0},
        BarCase{"empty activity keeps 52 px", 1000, {0, std::nullopt, 0, std::nullopt}, 892, 922, 52, 0},
        // A 60 px frame rate widens the indicator to 72.
        BarCase{"wide activity text", 1000, {120, std::nullopt, 60, std::nullopt}, 884, 914, 60, 0},
        // The zoom text takes 40 + 16 and the badge 110 + 16.
        BarCase{"zoom and badge", 1000, {120, 40, 24, 110}, 892 - 56 - 126, 922 - 126, 52, 876}),
    [](const testing::TestParamInfo<BarCase>& info) {
        return test_support::case_name(info.index, info.param.name);
    });

TEST(StatusBarRow, ReportsItsMinimumWidth) {
    EXPECT_DOUBLE_EQ(solve_status_bar({300, std::nullopt, 24, std::nullopt}, 1000).hints.min, 28 + 16 + 64);
    EXPECT_DOUBLE_EQ(solve_status_bar({300, 40, 24, 110}, 1000).hints.min, 28 + 16 * 3 + 40 + 64 + 110);
}

}  // namespace
}  // namespace vantrel::ui::chrome
