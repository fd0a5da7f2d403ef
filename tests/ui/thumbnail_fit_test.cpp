// Where a photo cell draws its picture, and which wheel delta it passes on.
#include "app/ui/library/thumbnail_fit.hpp"

#include "support/case_name.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vantrel::ui::library {
namespace {

struct FitCase {
    const char* name;
    double area_width, area_height, padding, width, height;
    double scale, x, y;
};

class ThumbnailFitting : public testing::TestWithParam<FitCase> {};

TEST_P(ThumbnailFitting, FitsAndCentres) {
    const FitCase& c = GetParam();
    const ThumbnailFit f = fit_thumbnail(c.area_width, c.area_height, c.padding, c.width, c.height);
    EXPECT_NEAR(f.scale, c.scale, 1e-9);
    EXPECT_NEAR(f.x, c.x, 1e-9);
    EXPECT_NEAR(f.y, c.y, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ThumbnailFitting,
    testing::Values(
        // A 92 × 76 filmstrip cell, padding 7, no details: a 78 × 62 area.
        FitCase{"filmstrip landscape", 78, 62, 7, 300, 200, 0.26, 7, 12},
        FitCase{"portrait fills the height", 78, 62, 7, 200, 300, 62.0 / 300, 7 + (78 - 200 * 62.0 / 300) / 2, 7},
        // No picture: 1 × 1, scaled to the smaller side.
        FitCase{"empty picture", 162, 115, 9, 0, 0, 115, 9 + (162 - 115) / 2.0, 9},
        FitCase{"zero width counts as one", 100, 50, 0, 0, 10, 5, 47.5, 0},
        FitCase{"zero height counts as one", 100, 50, 0, 10, 0, 10, 0, 20}),
    [](const auto& info) { return test_support::case_name(info.index, info.param.name); });

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// A quotient that is not a number gives way to the other one; only its own side stays unknown.
TEST(ThumbnailFitting, NotANumberGivesWay) {
    const ThumbnailFit across = fit_thumbnail(nan, 50, 0, 10, 10);
    EXPECT_EQ(across.scale, 5);
    EXPECT_TRUE(std::isnan(across.x));
    EXPECT_EQ(across.y, 0);
    const ThumbnailFit down = fit_thumbnail(100, nan, 0, 10, 10);
    EXPECT_EQ(down.scale, 10);
    EXPECT_EQ(down.x, 0);
    EXPECT_TRUE(std::isnan(down.y));
}

struct WheelCase {
    const char* name;
    double dx, dy, expected;
};

class WheelDelta : public testing::TestWithParam<WheelCase> {};

TEST_P(WheelDelta, TakesTheLargerTurn) {
    const WheelCase& c = GetParam();
    EXPECT_EQ(wheel_delta(c.dx, c.dy), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WheelDelta,
    testing::Values(WheelCase{"vertical only", 0, -120, -120}, WheelCase{"horizontal only", 120, 0, 120},
                    WheelCase{"larger negative horizontal", -30, 20, -30},
                    WheelCase{"larger vertical", 10, -40, -40}, WheelCase{"tie takes vertical", -15, 15, 15},
                    WheelCase{"no turn", 0, 0, 0}),
    [](const auto& info) { return test_support::case_name(info.index, info.param.name); });

}  // namespace
}  // namespace vantrel::ui::library
