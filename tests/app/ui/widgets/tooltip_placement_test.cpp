/*
 * Checks where a tooltip card goes in its window and how large it is. The card is centred under
 * its anchor, kept 8 px from the window's sides, and moved above when it would reach too far down.
 */
#include "app/ui/widgets/tooltip_placement.hpp"

#include <gtest/gtest.h>

namespace vantrel::ui::widgets {
namespace {

struct PlaceCase {
    const char* name;
    Rect anchor;
    Size card;
    Size window;
    WindowPoint expected;
};

class PlaceCard : public testing::TestWithParam<PlaceCase> {};

TEST_P(PlaceCard, CentresClampsAndFlips) {
    const PlaceCase& c = GetParam();
    const WindowPoint p = place_tooltip_card(c.anchor, c.card, c.window);
    EXPECT_DOUBLE_EQ(p.x, c.expected.x);
    EXPECT_DOUBLE_EQ(p.y, c.expected.y);
}

// CentredBelow: x = 100 + 20 - 30 = 90, y = 50 + 32 + 6 = 88. RightEdge stops at 800 - 60 - 8 =
// 732. In the last case the bottom would be 61, past 60, so y = 11 - 6 - 24 = -19; the flipped
// position is not clamped to the window.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlaceCard,
    testing::Values(
        PlaceCase{"CentredBelow", {100, 50, 40, 32}, {60, 28}, {800, 600}, {90, 88}},
        PlaceCase{"LeftEdge", {0, 50, 20, 32}, {60, 28}, {800, 600}, {8, 88}},
        PlaceCase{"RightEdge", {790, 50, 10, 32}, {60, 28}, {800, 600}, {732, 88}},
        PlaceCase{"WiderThanTheWindowStartsAtTheLeftBound", {100, 50, 40, 32}, {900, 28},
                  {800, 600}, {8, 88}},
        // below = 10 + 20 + 6 = 36; 36 + 24 = 60 = 100 - 40: stays below.
        PlaceCase{"BottomExactlyAtTheMarginStaysBelow", {0, 10, 100, 20}, {80, 24}, {400, 100},
                  {10, 36}},
        PlaceCase{"BottomPastTheMarginFlipsAbove", {0, 11, 100, 20}, {80, 24}, {400, 100},
                  {10, -19}}),
    [](const testing::TestParamInfo<PlaceCase>& info) { return std::string(info.param.name); });

// A key cap changes the right side from 9 to 8 + cap + 5. It also raises the 14 px line's card
// from 24 to 30, while a 24 px text gives 24 + 10 = 34.
TEST(TooltipCardSize, PaddingsAndTheKeyCap) {
    EXPECT_EQ(tooltip_card_size({50, 14}, 0, false), (Size{9 + 50 + 9, 24}));
    EXPECT_EQ(tooltip_card_size({50, 14}, 20, true), (Size{9 + 50 + 8 + 20 + 5, 30}));
    EXPECT_EQ(tooltip_card_size({50, 24}, 20, true), (Size{92, 34}));
}

}  // namespace
}  // namespace vantrel::ui::widgets
