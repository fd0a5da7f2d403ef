#include "app/ui/develop/slider_model.hpp"
#include "slider_configs.hpp"

#include "support/case_name.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vantrel::ui::develop {
namespace {

using test_configs::exposure;
using test_configs::gamma;

struct PointerCase {
    const char* name;
    SliderModel model;
    double x;
    double width;
    std::optional<double> value;
};

class PointerMapping : public testing::TestWithParam<PointerCase> {};

TEST_P(PointerMapping, GivesTheSnappedClampedValue) {
    const PointerCase& c = GetParam();
    const std::optional<double> v = c.model.value_from_x(c.x, c.width);
    ASSERT_EQ(v.has_value(), c.value.has_value());
    if (v) {
        EXPECT_NEAR(*v, *c.value, 1e-9);
    }
}

const SliderModel zero_range{.minimum = 2, .maximum = 2, .step = 0.1};
const SliderModel no_step{.minimum = 0, .maximum = 1, .step = 0};
const SliderModel coarse{.minimum = 0.03, .maximum = 1, .step = 0.25};

// Exposure on a 214 px slider: the track runs from 7 to 207, its centre at 107.
INSTANTIATE_TEST_SUITE_P(
    Slider, PointerMapping,
    testing::Values(PointerCase{"exposure left edge", exposure, 7, 214, -3},
                    PointerCase{"exposure left of the track", exposure, 0, 214, -3},
                    PointerCase{"exposure dragged far left", exposure, -500, 214, -3},
                    PointerCase{"exposure right edge", exposure, 207, 214, 3},
                    PointerCase{"exposure dragged far right", exposure, 900, 214, 3},
                    PointerCase{"exposure centre", exposure, 107, 214, 0},
                    // 0.3 of the track: -3 + 1.8 = -1.2
                    PointerCase{"exposure snaps to the step", exposure, 7 + 200 * 0.3 + 0.4, 214, -1.2},
                    PointerCase{"gamma one third", gamma, 7 + 200.0 / 3, 214, 1},
                    // The grid counts from 0: 0.03 is no multiple of 0.25, the pointer at the left
                    // end snaps to 0, which the clamp lifts back to 0.03.
                    PointerCase{"grid counts from zero", coarse, 7, 214, 0.03},
                    PointerCase{"track of 14 px writes nothing", exposure, 7, 14, std::nullopt},
                    PointerCase{"narrower track writes nothing", exposure, 7, 10, std::nullopt},
                    PointerCase{"zero range writes nothing", zero_range, 50, 214, std::nullopt},
                    PointerCase{"zero step writes nothing", no_step, 50, 214, std::nullopt},
                    PointerCase{"nan pointer writes nothing", exposure, std::numeric_limits<double>::quiet_NaN(),
                                214, std::nullopt}),
    [](const auto& info) { return test_support::case_name(info.index, info.param.name); });

TEST(SliderPosition, ThumbAndDefaultMarker) {
    EXPECT_DOUBLE_EQ(exposure.position(0, 214), 107);
    EXPECT_DOUBLE_EQ(exposure.position(-3, 214), 7);
    // Gamma's default marker stands at one third of the track.
    EXPECT_NEAR(gamma.position(1, 214), 7 + 200.0 / 3, 1e-9);
    EXPECT_TRUE(gamma.shows_default_marker());
    // A host value outside the range is shown where it falls, off the track.
    EXPECT_DOUBLE_EQ(exposure.position(6, 214), 307);
    // Without a usable range nothing is divided by zero.
    EXPECT_DOUBLE_EQ(zero_range.position(2, 214), 7);
    // The marker hides when the default sits on an end.
    EXPECT_FALSE((SliderModel{.minimum = 0, .maximum = 100, .default_value = 0}).shows_default_marker());
    EXPECT_FALSE((SliderModel{.minimum = 0, .maximum = 100, .default_value = 100}).shows_default_marker());
}

TEST(SliderPosition, ModifiedBeyondHalfAStep) {
    EXPECT_FALSE(exposure.modified(0.025));
    EXPECT_TRUE(exposure.modified(0.026));
    EXPECT_TRUE(exposure.modified(-1));
}

TEST(SliderLayout, HeaderAndColumn) {
    const HeaderPlaces shown = header_places(284, 50, false);
    EXPECT_EQ(shown.caption_width, 234);
    EXPECT_EQ(shown.value_x, 234);
    EXPECT_EQ(shown.value_width, 50);
    const HeaderPlaces typing = header_places(284, 50, true);
    EXPECT_EQ(typing.value_x, 208);
    EXPECT_EQ(typing.value_width, 76);
    const SliderColumn column = slider_column(15);
    EXPECT_EQ(column.track_y, 21);
    EXPECT_EQ(column.height, 45);
}

}  // namespace
}  // namespace vantrel::ui::develop
