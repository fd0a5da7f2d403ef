#include "app/ui/widgets/switch_row.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vantrel::ui::widgets {
namespace {

struct HintsCase {
    const char* name;
    Hints label_w;
    Hints label_h;
    Hints expected_w;
    Hints expected_h;
};

class SwitchHintsTable : public testing::TestWithParam<HintsCase> {};

TEST_P(SwitchHintsTable, AddsTheTrackToTheLabel) {
    const HintsCase& c = GetParam();
    const SwitchHints h = switch_hints(c.label_w, c.label_h);
    EXPECT_EQ(h.horizontal, c.expected_w);
    EXPECT_EQ(h.vertical, c.expected_h);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SwitchHintsTable,
    testing::Values(
        // A 12 px text line is shorter than the track: the track's 16 px rules the height.
        HintsCase{"ShortTextLine", {50, 50, unbounded, 1}, {15, 15, unbounded, 1},
                  {86, 86, unbounded, 2}, {16, 16, 16, 1}},
        HintsCase{"EmptyLabelStillReservesTheTrack", {0, 0, unbounded, 1}, {0, 0, unbounded, 1},
                  {36, 36, unbounded, 2}, {16, 16, 16, 1}},
        // A bounded label: its maximum plus the track, never under the minimum.
        HintsCase{"BoundedLabel", {40, 60, 80, 0}, {20, 22, 30, 0},
                  {76, 96, 116, 1}, {20, 20, 20, 0}},
        HintsCase{"TallMinimumWins", {10, 10, 10, 1}, {24, 24, 24, 3},
                  {46, 46, 46, 2}, {24, 24, 24, 1}}),
    [](const testing::TestParamInfo<HintsCase>& info) { return std::string(info.param.name); });

TEST(SwitchRow, LabelTakesTheRestAfterTheTrack) {
    const Hints text{50, 50, unbounded, 1};
    EXPECT_EQ(solve_switch_row(text, 200), (SwitchRow{36, 164}));
    EXPECT_EQ(solve_switch_row(Hints{0, 0, unbounded, 1}, 120), (SwitchRow{36, 84}));
    // Narrower than the label asks: the label keeps its minimum, the switch never goes negative.
    EXPECT_EQ(solve_switch_row(text, 60), (SwitchRow{36, 50}));
    EXPECT_EQ(solve_switch_row(Hints{0, 0, unbounded, 1}, -5), (SwitchRow{36, 0}));
}

TEST(SwitchRow, KnobSitsTwoPixelsFromEitherEnd) {
    EXPECT_EQ(switch_knob_x(false), 2);
    EXPECT_EQ(switch_knob_x(true), switch_track_width - 2 - 12);
}

}  // namespace
}  // namespace vantrel::ui::widgets
