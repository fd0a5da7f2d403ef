/*
 * Checks the window's layout arithmetic as plain numbers in and out, with no window built. Two
 * tables, one for sizes and positions and one for which places are present, are each filled by a
 * function, expanded into named tests and compared in a TEST_P body. Smaller tests cover the
 * helper rules for flags, titles, sizes and pixel rounding. A new row in either table becomes a
 * test by itself, and its name must be unique and made of letters, digits or underscores, since
 * GoogleTest puts it in the test's name.
 */
#include "app/ui/window/frame_layout.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vantrel::ui::window {
namespace {

// Rows are filled by position, so the order of these members is the order of the numbers in
// layout_cases().
struct LayoutCase {
    std::string name;
    FrameInputs in;
    // Expected: content width, body height, band, panel width, shown, tool panel height, panel x.
    float content_width, body_height, band, panel_width;
    bool panel_shown;
    float tool_panel_height, panel_x;
};

class FrameLayoutTable : public testing::TestWithParam<LayoutCase> {};

TEST_P(FrameLayoutTable, Arithmetic) {
    const LayoutCase& c = GetParam();
    const FrameLayout out = frame_layout(c.in);
    EXPECT_FLOAT_EQ(out.content_width, c.content_width);
    EXPECT_FLOAT_EQ(out.body_height, c.body_height);
    EXPECT_FLOAT_EQ(out.bottom_band_height, c.band);
    EXPECT_FLOAT_EQ(out.develop_panel_width, c.panel_width);
    EXPECT_EQ(out.develop_panel_shown, c.panel_shown);
    EXPECT_FLOAT_EQ(out.tool_panel_height, c.tool_panel_height);
    EXPECT_FLOAT_EQ(out.develop_panel_x, c.panel_x);
    // The viewport is the whole content area less the panel and the band.
    EXPECT_FLOAT_EQ(out.viewport_width, out.content_width);
    EXPECT_FLOAT_EQ(out.viewport_height, out.body_height);
    EXPECT_FLOAT_EQ(out.viewport_right_inset, out.develop_panel_width);
    EXPECT_FLOAT_EQ(out.viewport_bottom_inset, out.bottom_band_height);
    // The panel starts 12 px down, half of the 24 px that its height gives up for margins.
    EXPECT_FLOAT_EQ(out.develop_panel_y, 12);
}

// Whatever isn't set here keeps its FrameInputs default, so a case changes only the members it is
// about.
FrameInputs inputs(float w, float h, int photo_state) {
    FrameInputs in;
    in.window_width = w;
    in.window_height = h;
    in.photo_state = photo_state;
    return in;
}

std::vector<LayoutCase> layout_cases() {
    std::vector<LayoutCase> cases;
    // 860 − 48 = 812 for the content area; the tool panel loses the 24 px margins.
    cases.push_back({"NoPhoto", inputs(1360, 860, 0), 1360, 812, 0, 0, false, 788, 1048});
    // In states 0 and 1 the panel takes no width, yet its x is still worked out as if it stood
    // there: 1360 − 324 + 12 = 1048.
    cases.push_back({"Loading", inputs(1360, 860, 1), 1360, 812, 0, 0, false, 788, 1048});
    cases.push_back({"PreviewShown", inputs(1360, 860, 2), 1360, 812, 0, 324, true, 788, 1048});
    cases.push_back({"Ready", inputs(1360, 860, 3), 1360, 812, 0, 324, true, 788, 1048});
    {
        FrameInputs in = inputs(1360, 860, 3);
        in.hide_develop_panel = true;
        // Hiding clears only the shown flag; the 324 px stay reserved, so the inset is the same as
        // with the panel in view.
        cases.push_back({"HiddenPanelStillTakesRoom", in, 1360, 812, 0, 324, false, 788, 1048});
    }
    {
        FrameInputs in = inputs(1360, 860, 3);
        in.filmstrip_reveal = 1;
        cases.push_back({"FilmstripShown", in, 1360, 812, 88, 324, true, 700, 1048});
        // push_back copied the inputs, so changing them here leaves the case above alone. Half of
        // the 88 px strip makes a 44 px band, and 812 − 44 − 24 = 744.
        in.filmstrip_reveal = 0.5f;
        cases.push_back({"FilmstripHalfway", in, 1360, 812, 44, 324, true, 744, 1048});
    }
    {
        FrameInputs in = inputs(1000, 700, 3);
        // The sides take 70 of the 1000 px. The body is 700 − 10 − 48 = 642, the band is 20 + 88 =
        // 108, and the tool panel gets 642 − 108 − 24 = 510.
        in.safe_area = {10, 20, 30, 40};
        in.filmstrip_reveal = 1;
        // Width less both side insets; the top inset pads the column, the bottom one joins the band.
        cases.push_back({"SafeAreaInsets", in, 930, 642, 108, 324, true, 510, 618});
    }
    {
        FrameInputs in = inputs(1360, 860, 3);
        in.menu_bar_row = true;
        in.menu_bar_minimum_height = 30;
        in.foot_bar = true;
        // 860 − 40 (menu row at least 40) − 48 − 26.
        cases.push_back({"MenuRowAndFootBar", in, 1360, 746, 0, 324, true, 722, 1048});
        // Above 40 px the menu bar's own height counts: 860 − 52 − 48 − 26 = 734. The menu row and
        // foot bar flags carry over from the case before.
        in.menu_bar_minimum_height = 52;
        cases.push_back({"TallMenuBar", in, 1360, 734, 0, 324, true, 710, 1048});
    }
    {
        FrameInputs in = inputs(1360, 860, 3);
        in.tool_options_cap = true;
        in.tool_options_height = 400;
        cases.push_back({"ToolOptionsCapThePanel", in, 1360, 812, 0, 324, true, 400, 1048});
        // The cap can only lower the height: the smaller of the options' height and the free 788
        // px wins.
        in.tool_options_height = 2000;
        cases.push_back({"ToolOptionsTallerThanRoom", in, 1360, 812, 0, 324, true, 788, 1048});
    }
    // The body stops at 0, as 30 − 48 would be negative, while the panel's x may run off the left
    // edge: 20 − 324 + 12 = −292.
    cases.push_back({"TinyWindowNeverNegative", inputs(20, 30, 0), 20, 0, 0, 0, false, 0, -292});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, FrameLayoutTable, testing::ValuesIn(layout_cases()),
                         [](const testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

// The rows stack down from the top inset: the title at 5, the content at 5 + 48 = 53. The foot bar
// is at 834, exactly where the 781 px body ends.
TEST(FrameLayout, TitleAndFootRows) {
    FrameInputs in = inputs(1360, 860, 0);
    in.safe_area.top = 5;
    in.foot_bar = true;
    const FrameLayout out = frame_layout(in);
    EXPECT_FLOAT_EQ(out.title_bar_y, 5);
    EXPECT_FLOAT_EQ(out.content_y, 53);
    EXPECT_FLOAT_EQ(out.body_height, 860 - 5 - 48 - 26);
    EXPECT_FLOAT_EQ(out.foot_bar_y, 860 - 26);
}

// The flags stand for places 0 to 6 and are compared as a whole array, so a case also proves that
// the places it isn't about stayed as they were.
struct PlaceCase {
    std::string name;
    PlaceInputs in;
    std::array<bool, 7> present;
};

class PlaceConditions : public testing::TestWithParam<PlaceCase> {};

TEST_P(PlaceConditions, Table) {
    const PlaceCase& c = GetParam();
    EXPECT_EQ(place_conditions(c.in), c.present);
}

std::vector<PlaceCase> place_cases() {
    std::vector<PlaceCase> cases;
    PlaceInputs start;  // as built: nothing shown, place 6 present
    cases.push_back({"AtConstruction", start, {false, false, false, false, false, false, true}});
    PlaceInputs framed = start;
    framed.window_radius = 10;
    cases.push_back({"RoundedWindow", framed, {false, true, false, false, false, false, true}});
    PlaceInputs maximised = start;
    maximised.window_maximized = true;
    cases.push_back({"Maximised", maximised, {false, false, false, false, false, false, false}});
    // Full screen: radius 0 and no edges to drag.
    PlaceInputs full_screen = start;
    full_screen.window_full_screen = true;
    cases.push_back({"FullScreen", full_screen, {false, false, false, false, false, false, false}});
    PlaceInputs system = start;
    system.use_system_frame = true;
    // The status bar is asked for as well, to show that the system frame keeps place 4 absent all
    // the same.
    system.show_status_bar = true;
    cases.push_back({"SystemFrame", system, {false, false, false, false, false, false, false}});
    PlaceInputs menus = start;
    menus.use_menu_bar = true;
    cases.push_back({"MenuBarWanted", menus, {true, false, false, false, false, false, false}});
    // A native menu bar takes place 0 away, but place 6 doesn't come back: wanting a menu bar is
    // enough to drop it.
    menus.native_menu_bar = true;
    cases.push_back({"NativeMenuBar", menus, {false, false, false, false, false, false, false}});
    PlaceInputs foot = start;
    foot.show_status_bar = true;
    cases.push_back({"FootBar", foot, {false, false, false, false, true, false, true}});
    PlaceInputs busy = start;
    busy.activity_text_empty = false;
    busy.export_running = true;
    // A reveal of 0.01 already makes place 2 present, so the filmstrip is there as soon as it
    // begins to open.
    busy.filmstrip_reveal = 0.01f;
    cases.push_back({"ActivityExportFilmstrip", busy, {false, false, true, true, false, true, true}});
    busy.hide_filmstrip = true;
    cases.push_back({"FilmstripHiddenByLayout", busy, {false, false, false, true, false, true, true}});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, PlaceConditions, testing::ValuesIn(place_cases()),
                         [](const testing::TestParamInfo<PlaceCase>& info) { return info.param.name; });

TEST(DerivedFlags, PhotoEditable) {
    // Only state 3 can be edited, and only while the second argument is true; no state overrides a
    // false one.
    for (int state = 0; state <= 3; ++state) {
        EXPECT_EQ(photo_editable(state, true), state == 3) << state;
        EXPECT_FALSE(photo_editable(state, false)) << state;
    }
}

TEST(DerivedFlags, FilmstripAvailabilityAndReveal) {
    EXPECT_TRUE(filmstrip_available(true, true, 1));
    EXPECT_FALSE(filmstrip_available(true, true, 0)) << "a folder without photos";
    EXPECT_FALSE(filmstrip_available(true, false, 5)) << "library shown";
    EXPECT_FALSE(filmstrip_available(false, true, 5));
    // An available strip passes its reveal through, while an unavailable one is forced to 0 even
    // when fully open.
    EXPECT_FLOAT_EQ(filmstrip_reveal(0.4f, true), 0.4f);
    EXPECT_FLOAT_EQ(filmstrip_reveal(1, false), 0);
    EXPECT_FLOAT_EQ(bottom_band_height(0, 1), 88);
    // The inset counts in full whatever the reveal: 16 + 0.5 × 88 = 60.
    EXPECT_FLOAT_EQ(bottom_band_height(16, 0.5f), 60);
}

TEST(WindowFrame, SizesBackgroundAndHistogram) {
    EXPECT_FLOAT_EQ(window_minimum_size(false).width, 760);
    EXPECT_FLOAT_EQ(window_minimum_size(false).height, 480);
    EXPECT_FLOAT_EQ(window_minimum_size(true).width, 0);
    EXPECT_FLOAT_EQ(window_minimum_size(true).height, 0);
    EXPECT_EQ(window_background(10).a, 0);
    EXPECT_EQ(window_background(0), globals::rgba(0x10100e));
    // 360 and 126 device pixels at a scale of 1.5 mean a histogram of 240 × 84 logical pixels.
    EXPECT_EQ(device_pixels(histogram_width, 1.5f), 360);
    EXPECT_EQ(device_pixels(histogram_height, 1.5f), 126);
    EXPECT_EQ(device_pixels(0.5f, 1), 1) << "halves away from zero";
}

TEST(WindowFrame, TitleStemAndNarrowness) {
    EXPECT_EQ(window_title(""), "VANTReL");
    EXPECT_EQ(window_title("DSCF0042.RAF"), "DSCF0042.RAF \u2014 VANTReL");
    EXPECT_EQ(window_title("a \u2014 b.jpg  "), "a \u2014 b.jpg   \u2014 VANTReL") << "shown unchanged";
    EXPECT_EQ(photo_stem("DSCF0042.RAF"), "DSCF0042");
    // Only the last suffix is cut, and a dot at the very start doesn't count as the beginning of
    // one.
    EXPECT_EQ(photo_stem("photo.tar.gz"), "photo.tar");
    EXPECT_EQ(photo_stem("README"), "README");
    EXPECT_EQ(photo_stem(".hidden"), ".hidden");
    EXPECT_EQ(photo_stem(""), "");
    EXPECT_TRUE(narrow_window(1049, 1));
    EXPECT_FALSE(narrow_window(1050, 1));
    // The 1050 px limit is in logical pixels and exclusive: at scale 2, 2098 is 1049 and narrow,
    // 2100 is 1050 and not.
    EXPECT_TRUE(narrow_window(2098, 2));
    EXPECT_FALSE(narrow_window(2100, 2));
}

}  // namespace
}  // namespace vantrel::ui::window
