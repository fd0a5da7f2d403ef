/*
 * Checks the mapping between editor pixels and curve units, where y grows upwards, and the rule
 * for offering a reset.
 */
#include "app/ui/develop/curve_geometry.hpp"

#include <gtest/gtest.h>

namespace vantrel::ui::develop {
namespace {

TEST(CurveGeometry, PointerMapsToCurveUnitsUnclamped) {
    // The border leaves 280 of 292 px: (146 - 6) / 280 = 0.5.
    const auto centre = curve_of_pointer(146, 146, 292, 292);
    ASSERT_TRUE(centre);
    EXPECT_DOUBLE_EQ(centre->x, 0.5);
    EXPECT_DOUBLE_EQ(centre->y, 0.5);
    // The 6 px border gives values outside 0…1, sent as they are.
    const auto corner = curve_of_pointer(0, 292, 292, 292);
    ASSERT_TRUE(corner);
    EXPECT_LT(corner->x, 0);
    EXPECT_LT(corner->y, 0);
    const auto top_right = curve_of_pointer(292, 0, 292, 292);
    EXPECT_GT(top_right->x, 1);
    EXPECT_GT(top_right->y, 1);
}

TEST(CurveGeometry, EditorWithoutAPlotMapsNothing) {
    // 12 px is all border, and one short side is enough to fail; 13 px leaves a plot of 1 px.
    EXPECT_FALSE(curve_of_pointer(6, 6, 12, 12));
    EXPECT_FALSE(curve_of_pointer(6, 6, 100, 10));
    EXPECT_TRUE(curve_of_pointer(6, 6, 13, 13));
}

TEST(CurveGeometry, CurvePointsLandInThePlot) {
    // y is flipped: (1 - 0.25) * 280 = 210.
    const auto place = plot_of_curve({0.5, 0.25}, 280, 280);
    EXPECT_DOUBLE_EQ(place.x, 140);
    EXPECT_DOUBLE_EQ(place.y, 210);
}

TEST(CurveGeometry, ResetNeedsAnEditedShownChannel) {
    // An empty path stands for an unedited channel. An index outside the list answers false.
    const std::vector<std::string> paths{"", "M 0 1000 L 1000 0", "", ""};
    EXPECT_FALSE(curve_reset_enabled(paths, 0));
    EXPECT_TRUE(curve_reset_enabled(paths, 1));
    EXPECT_FALSE(curve_reset_enabled(paths, 4));
    EXPECT_FALSE(curve_reset_enabled(paths, -1));
    EXPECT_FALSE(curve_reset_enabled({"", "x"}, 3));
}

}  // namespace
}  // namespace vantrel::ui::develop
