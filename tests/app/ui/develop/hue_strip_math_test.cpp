/*
 * Checks the pixel arithmetic of the hue strip (pointer to hue, pointer to range, handle and end
 * positions, what a press does), then its sizes, its text and the pick button's state change.
 * Positions share one layout: the bar starts 7 px in and ends 7 px before the right edge, so at
 * width W a hue h lies at x = 7 + h.
 */
#include "app/ui/develop/hue_strip_math.hpp"
#include "app/ui/develop/color_shift_pick.hpp"

#include "tests/support/case_name.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace vantrel::ui::develop {
namespace {

constexpr double W = 374;  // a 360 px bar: one px per degree

struct HueCase {
    double x;
    double hue;
};
class HueFromX : public testing::TestWithParam<HueCase> {};

TEST_P(HueFromX, RoundsToWholeDegreesAndWrapsTheRightEnd) {
    EXPECT_EQ(hue_from_x(GetParam().x, W), GetParam().hue);
}

// Pointers off the bar count as its nearer end, and the right end, 360, is hue 0 again: 500
// becomes 367, then 360, then 0. Halves round up, so 7.5 gives 1, while 366.4 is 359.4 degrees and
// gives 359.
INSTANTIATE_TEST_SUITE_P(Cases, HueFromX,
                         testing::Values(HueCase{7, 0}, HueCase{-40, 0}, HueCase{187, 180},
                                         HueCase{100, 93}, HueCase{367, 0}, HueCase{500, 0},
                                         HueCase{7.5, 1}, HueCase{366.4, 359}),
                         [](const testing::TestParamInfo<HueCase>& info) {
                             // The number's text has a decimal point and may have a minus, neither
                             // of which gtest takes in a name.
                             return test_support::case_name(info.index, std::to_string(info.param.x));
                         });

struct RangeCase {
    const char* name;
    double hue;
    double pointer_hue;  // where the pointer sits, in degrees along the bar
    double range;
};
class RangeFromX : public testing::TestWithParam<RangeCase> {};

TEST_P(RangeFromX, SnapsToFiveDegreesWithinLimits) {
    const RangeCase& c = GetParam();
    // The 7 px margin turns degrees along the bar into a pointer x.
    EXPECT_EQ(range_from_x(7 + c.pointer_hue, W, c.hue), c.range);
}

// The range is twice the pointer's distance from the centre, rounded and held within 15 to 360:
// 31.2 degrees away gives 60 and not 62.4, 13.9 gives 30 and not 27.8. The distance goes the short
// way round, so from 350 to 20 it is 30, not 330.
INSTANTIATE_TEST_SUITE_P(
    Cases, RangeFromX,
    testing::Values(RangeCase{"ThirtyOnePointTwoAwayGivesSixty", 180, 211.2, 60},
                    RangeCase{"BelowTheCentreLikewise", 180, 148.8, 60},
                    RangeCase{"OppositeGivesAll", 0, 180, 360},
                    RangeCase{"OnTheCentreGivesTheMinimum", 90, 90, 15},
                    RangeCase{"AcrossZeroMeasuresTheShortWay", 350, 20, 60},
                    RangeCase{"RoundsToTheNearestStep", 100, 113.9, 30},
                    RangeCase{"EightyFiveAway", 100, 185, 170}),
    [](const testing::TestParamInfo<RangeCase>& info) { return std::string(info.param.name); });

TEST(HueStripPositions, EndsWrapOntoTheBar) {
    // Half the range lies on each side: 10 - 30 = -20 wraps to 340, 10 + 30 = 40 stays.
    const StripPositions wrapped = strip_positions(W, 10, 60);
    EXPECT_DOUBLE_EQ(wrapped.centre, 17);
    EXPECT_DOUBLE_EQ(wrapped.left, 7 + 340);
    EXPECT_DOUBLE_EQ(wrapped.right, 7 + 40);

    const StripPositions plain = strip_positions(W, 90, 60);
    EXPECT_DOUBLE_EQ(plain.left, 67);
    EXPECT_DOUBLE_EQ(plain.right, 127);

    // The whole circle: both ends meet opposite the centre.
    const StripPositions all = strip_positions(W, 90, 360);
    // 90 - 180 = -90 wraps to 270, the same place as 90 + 180.
    EXPECT_DOUBLE_EQ(all.left, 7 + 270);
    EXPECT_DOUBLE_EQ(all.right, 7 + 270);
}

struct PressCase {
    const char* name;
    double x;
    double hue;
    double range;
    bool range_mode;
    // Empty when the press leaves the hue where it was.
    std::optional<double> moved_to;
};
class HueStripPress : public testing::TestWithParam<PressCase> {};

TEST_P(HueStripPress, ChoosesBetweenHandleEndAndJump) {
    const PressCase& c = GetParam();
    const StripPress press = strip_press(c.x, W, c.hue, c.range);
    EXPECT_EQ(press.range_mode, c.range_mode);
    EXPECT_EQ(press.hue, c.moved_to);
}

// With hue 90 the handle is at 97 and the ends half the range to either side. An end is still
// caught at exactly 12 px: range 60 puts the left end at 67, and 67 - 55 = 12. At 300 neither
// handle nor ends are near, so the hue jumps to 300 - 7 = 293.
INSTANTIATE_TEST_SUITE_P(
    Cases, HueStripPress,
    testing::Values(
        // Handle at 97, left end at 79: the handle is nearer, nothing moves.
        PressCase{"HandleEightEndTenIsNeither", 89, 90, 36, false, std::nullopt},
        // Left end at 56, handle at 97.
        PressCase{"EndElevenHandleThirtyIsRangeMode", 67, 90, 82, true, std::nullopt},
        PressCase{"OnTheHandleChangesNothing", 100, 90, 60, false, std::nullopt},
        PressCase{"FarFromEverythingJumps", 300, 90, 60, false, 293.0},
        PressCase{"EndExactlyTwelveAway", 55, 90, 60, true, std::nullopt}),
    [](const testing::TestParamInfo<PressCase>& info) { return std::string(info.param.name); });

TEST(HueStripPress, ABarWithNoRoomAnswersNothing) {
    // A width of 14 is the two margins with no bar between them. NaN needs its own case because
    // every ordered comparison with it is false.
    for (const double width : {14.0, 10.0, 0.0, -3.0, std::nan("")}) {
        EXPECT_EQ(hue_from_x(5, width), std::nullopt) << width;
        EXPECT_EQ(range_from_x(5, width, 90), std::nullopt) << width;
        const StripPress press = strip_press(7, width, 90, 60);
        EXPECT_FALSE(press.range_mode) << width;
        EXPECT_EQ(press.hue, std::nullopt) << width;
    }
    EXPECT_EQ(hue_from_x(std::nan(""), W), std::nullopt);
}

// The third flag alone enlarges the handle from 12 to 14, the first with it to 16, and adding the
// second brings it back to 14.
TEST(HueStripLook, HandleAndMarkerSizes) {
    EXPECT_EQ(handle_size(false, false, false), 12);
    EXPECT_EQ(handle_size(false, false, true), 14);
    EXPECT_EQ(handle_size(true, false, true), 16);
    EXPECT_EQ(handle_size(true, true, true), 14);
    EXPECT_EQ(marker_width(true, true), 6);
    EXPECT_EQ(marker_width(true, false), 4);
    EXPECT_EQ(marker_width(false, true), 4);
}

struct TextCase {
    double hue;
    double range;
    const char* text;
};
class ColorShiftText : public testing::TestWithParam<TextCase> {};

TEST_P(ColorShiftText, NamesTheSectorAndTheHalfRange) {
    EXPECT_EQ(color_shift_text(GetParam().hue, GetParam().range), GetParam().text);
}

// The red sector runs through zero, from 345 up to but not including 15. Hues below zero wrap, -20
// being 340. The half range rounds to whole degrees with halves up, so 45 shows 23 and 359 shows
// 180; "All colors" starts only at 360.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColorShiftText,
    testing::Values(TextCase{345, 60, "Red \u00b1 30\u00b0"}, TextCase{14.9, 60, "Red \u00b1 30\u00b0"},
                    TextCase{15, 60, "Orange \u00b1 30\u00b0"}, TextCase{3, 30, "Red \u00b1 15\u00b0"},
                    TextCase{0, 360, "All colors"}, TextCase{200, 400, "All colors"},
                    TextCase{0, 359, "Red \u00b1 180\u00b0"}, TextCase{0, 0, "Red \u00b1 0\u00b0"},
                    TextCase{-20, 60, "Pink \u00b1 30\u00b0"}, TextCase{240, 45, "Blue \u00b1 23\u00b0"}),
    [](const testing::TestParamInfo<TextCase>& info) {
        // Two cases share the text for red and 30 degrees, so the text alone wouldn't make a
        // unique test name.
        return test_support::case_name(info.index, info.param.text);
    });

struct PickCase {
    const char* name;
    bool picking;
    int target;
    PickStep expected;
};
class PickButton : public testing::TestWithParam<PickCase> {};

TEST_P(PickButton, ClaimsThenFlipsTheSharedPickMode) {
    const PickCase& c = GetParam();
    // The last argument, 1, is this picker's own target number.
    EXPECT_EQ(pick_step(c.picking, c.target, 1), c.expected);
}

// The old pick state decides the outcome: idle arms and sets the third field, armed switches off
// and leaves it false. The target becomes 1 in each case, whichever picker held it before.
INSTANTIATE_TEST_SUITE_P(
    Cases, PickButton,
    testing::Values(PickCase{"IdleArmsHereAndTurnsTheShiftOn", false, 0, {true, 1, true}},
                    PickCase{"ArmedHereSwitchesOffAndLeavesTheShift", true, 1, {false, 1, false}},
                    // The white balance pick: off, and the target is now this picker's, so the
                    // next click arms it here.
                    PickCase{"ArmedElsewhereSwitchesOffAndTakesTheTarget", true, 2, {false, 1, false}},
                    PickCase{"ThenTheNextClickArms", false, 1, {true, 1, true}}),
    [](const testing::TestParamInfo<PickCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantrel::ui::develop
