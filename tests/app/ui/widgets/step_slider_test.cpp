/*
 * Checks a slider that picks one of several options at evenly spaced steps. The width and option
 * count fix where the steps lie; releasing the pointer snaps to the nearest step and reports an
 * option only if it exists and differs from the current value.
 */
#include "app/ui/widgets/step_slider.hpp"

#include "support/case_name.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace vantrel::ui::widgets {
namespace {

// The track starts at x = 8 and is 80 px shorter than the control. Five steps leave four gaps of
// 220 / 4 = 55; at width 260 the second of two steps is at 8 + 180 = 188.
TEST(StepSlider, StepsSpanTheTrack) {
    const StepSlider five{300, 5};
    EXPECT_DOUBLE_EQ(five.track_length(), 220);
    std::vector<double> xs;
    for (int i = 0; i < five.step_count(); ++i) xs.push_back(five.step_x(i));
    EXPECT_EQ(xs, (std::vector<double>{8, 63, 118, 173, 228}));
    // One option or none still lays out two steps: the ends of the track.
    EXPECT_EQ((StepSlider{260, 1}.step_count()), 2);
    EXPECT_EQ((StepSlider{260, 0}.step_count()), 2);
    EXPECT_DOUBLE_EQ((StepSlider{260, 1}.step_x(1)), 188);
}

// value is the option selected before the release, and may lie outside the options. chosen is
// empty when there is nothing to report.
struct ReleaseCase {
    const char* name;
    int options;
    double pointer_x;
    int value;
    std::optional<int> chosen;
};

class StepSliderRelease : public testing::TestWithParam<ReleaseCase> {};

// At 90.5 the pointer is (90.5 - 8) / 55 = 1.5 steps along and takes step 2. With one option, x =
// 200 is nearest to the second laid-out step, which has no option behind it, so option 0 is meant:
// silent if the value is already 0, reported if it is 3.
TEST_P(StepSliderRelease, ReportsOnlyAnotherExistingOption) {
    const ReleaseCase& c = GetParam();
    EXPECT_EQ((StepSlider{300, c.options}.chosen_on_release(c.pointer_x, c.value)), c.chosen);
}

// W 300: steps at 8, 63, 118, 173, 228 for five options.
INSTANTIATE_TEST_SUITE_P(
    Cases, StepSliderRelease,
    testing::Values(ReleaseCase{"on another step", 5, 173, 1, 3},
                    ReleaseCase{"on the current step reports nothing", 5, 63, 1, std::nullopt},
                    ReleaseCase{"near the current step reports nothing", 5, 80, 1, std::nullopt},
                    ReleaseCase{"halfway between steps takes the upper", 5, 90.5, 0, 2},
                    ReleaseCase{"just before halfway takes the lower", 5, 90.4, 0, 1},
                    ReleaseCase{"left of the track is the first step", 5, -40, 3, 0},
                    ReleaseCase{"right of the track is the last step", 5, 290, 0, 4},
                    ReleaseCase{"one option, right half, stays on it", 1, 200, 0, std::nullopt},
                    ReleaseCase{"one option, left half", 1, 20, 0, std::nullopt},
                    ReleaseCase{"one option with a stale value picks it", 1, 200, 3, 0},
                    ReleaseCase{"no option reports nothing", 0, 200, 0, std::nullopt},
                    ReleaseCase{"a value out of range picks the step", 5, 8, -1, 0}),
    [](const testing::TestParamInfo<ReleaseCase>& info) {
        // The names hold spaces and commas, which GoogleTest does not allow.
        return test_support::case_name(info.index, info.param.name);
    });

}  // namespace
}  // namespace vantrel::ui::widgets
