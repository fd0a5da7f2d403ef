/*
 * Pins the window chrome's colours and small size rules to exact values. The colour functions
 * choose by state, palette or scheme, and the size helpers work out the width of the button row
 * and the place of a button in it. Each test calls plain functions with literal inputs and shares
 * no state with the others, so a deliberate change to a colour means changing the matching literal
 * here.
 */
#include "app/ui/globals/chrome_colours.hpp"

#include <gtest/gtest.h>

#include <array>
#include <limits>

namespace vantrel::ui::globals {
namespace {

TEST(ChromeColours, WindowButtons) {
    struct Case {
        WindowButton button;
        bool active;
        bool alternate;
        Rgba colour;
    };
    const Case cases[] = {
        {WindowButton::close, true, false, rgba(0xff5f57)},
        {WindowButton::close, true, true, rgba(0xec6a5e)},
        {WindowButton::minimise, true, false, rgba(0xfebc2e)},
        {WindowButton::minimise, true, true, rgba(0xf4bf4f)},
        {WindowButton::maximise, true, false, rgba(0x28c840)},
        {WindowButton::maximise, true, true, rgba(0x61c554)},
        // Inactive: grey whatever the palette.
        {WindowButton::close, false, false, rgba(0x3a3a33)},
        {WindowButton::close, false, true, rgba(0x3a3a33)},
        {WindowButton::minimise, false, true, rgba(0x3a3a33)},
        {WindowButton::maximise, false, false, rgba(0x3a3a33)},
    };
    for (const Case& c : cases) {
        // The failure message prints the inputs, since the loop runs through all cases in one test
        // and the line number alone would not tell which one failed.
        EXPECT_EQ(window_button_colour(c.button, c.active, c.alternate), c.colour)
            << "button " << int(c.button) << " active " << c.active << " alternate " << c.alternate;
    }
}

TEST(ChromeColours, DangerFollowsThePalette) {
    EXPECT_EQ(danger_colour(false), rgba(0xff5c6c));
    EXPECT_EQ(danger_colour(true), rgba(0xec6770));
}

TEST(ChromeColours, MenuBarByScheme) {
    // A scheme of none is expected to give the dark colours, so an unknown scheme does not need a
    // palette of its own.
    const int none = 0, dark = 1, light = 2;
    // The position in both arrays is the value passed as which, so their order must match the
    // numbering used by menu_bar_colour.
    const std::array<Rgba, 4> dark_colours{rgba(0xffffff), rgba(0xffffff, 0x0f), rgba(0xffffff, 0x0a),
                                           rgba(0xffffff, 0xc9)};
    const std::array<Rgba, 4> light_colours{rgba(0x000000, 0xe6), rgba(0x000000, 0x0a), rgba(0x000000, 0x0f),
                                            rgba(0x000000, 0x99)};
    for (int which = 0; which < 4; ++which) {
        EXPECT_EQ(menu_bar_colour(which, dark), dark_colours[which]) << which;
        EXPECT_EQ(menu_bar_colour(which, none), dark_colours[which]) << which;
        EXPECT_EQ(menu_bar_colour(which, light), light_colours[which]) << which;
    }
}

// Pressed comes first in the arguments, hovered second. The result is 1 for pressed, 2 for hovered
// alone and 0 for neither.
TEST(ChromeColours, MenuTitleStatePressWinsOverHover) {
    EXPECT_EQ(menu_title_state(false, false), 0);
    EXPECT_EQ(menu_title_state(false, true), 2);
    EXPECT_EQ(menu_title_state(true, false), 1);
    EXPECT_EQ(menu_title_state(true, true), 1);
}

TEST(ChromeColours, ButtonRowSizes) {
    EXPECT_EQ(window_button_row_minimum_width, 52);
    const std::array<float, 3> regular{12, 12, 12};
    // The row is the sum of the buttons, each counted as at least 12, plus 16 for the spacing: 36
    // + 16 = 52, and with a 20 px button 44 + 16 = 60.
    EXPECT_FLOAT_EQ(window_button_row_preferred_width(regular), 52);
    const std::array<float, 3> one_narrow{10, 12, 12};
    EXPECT_FLOAT_EQ(window_button_row_preferred_width(one_narrow), 52) << "a 10 px button counts 12";
    const std::array<float, 3> one_wide{20, 12, 12};
    EXPECT_FLOAT_EQ(window_button_row_preferred_width(one_wide), 60);
    EXPECT_FLOAT_EQ(centred_offset(20, 12), 4);
    // The first argument is a lower bound and the larger value wins. NaN stands for no preference
    // and leaves the bound.
    EXPECT_FLOAT_EQ(preferred_size(30, std::numeric_limits<float>::quiet_NaN()), 30);
    EXPECT_FLOAT_EQ(preferred_size(30, 40), 40);
    EXPECT_FLOAT_EQ(preferred_size(50, 40), 50);
}

}  // namespace
}  // namespace vantrel::ui::globals
