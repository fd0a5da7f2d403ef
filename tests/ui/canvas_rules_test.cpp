/*
 * Checks the rules that turn canvas state into a cursor, a wheel action or a position on screen.
 * Most of the rules run as tables: a case struct holds inputs and expected results, one
 * parameterised body calls the function, and the case name becomes the test name. Wheel cases
 * start from one shared turn and change just the fields they are about, so a change to that base
 * or to the defaults of Wheel shifts many expectations at once. The placement tests pin exact
 * pixel values, worked out from canvas size minus insets.
 */
#include "app/ui/canvas/canvas_geometry.hpp"
#include "app/ui/canvas/pointer_rules.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace vantrel::ui::canvas {
namespace {

// The name is used as a googletest parameter name, so it must be unique within its suite and hold
// nothing but letters, digits and underscores.
struct CursorCase {
    std::string name;
    Modes modes;
    bool pressed;
    Cursor expected;
};

class CursorTable : public testing::TestWithParam<CursorCase> {};

TEST_P(CursorTable, FirstRuleThatApplies) {
    EXPECT_EQ(cursor(GetParam().modes, GetParam().pressed), GetParam().expected);
}

// The rules are tried in order and the first match decides: picker, then a heal spot under the
// pointer, then heal or brush, then mask, then the plain hand. Swapping two of them breaks a case
// here; with brush tested before the spot, heal_over_spot_beats_brush would give none instead of
// grab. Pressing changes grab to grabbing, but leaves the mask's crosshair as it is.
INSTANTIATE_TEST_SUITE_P(
    Modes, CursorTable,
    testing::Values(CursorCase{"no_tool", {}, false, Cursor::grab},
                    CursorCase{"no_tool_pressed", {}, true, Cursor::grabbing},
                    CursorCase{"picker_wins_over_all", {true, true, true, true, false}, false, Cursor::crosshair},
                    CursorCase{"heal_away_from_spots", {.heal = true}, false, Cursor::none},
                    CursorCase{"heal_over_spot_grabs", {.heal = true, .over_spot = true}, true, Cursor::grabbing},
                    CursorCase{"heal_over_spot_beats_brush", {.heal = true, .brush = true, .over_spot = true}, false,
                               Cursor::grab},
                    CursorCase{"brush_draws_its_ring", {.brush = true, .mask = true}, false, Cursor::none},
                    CursorCase{"mask_without_brush", {.mask = true}, true, Cursor::crosshair}),
    [](const auto& info) { return info.param.name; });

// Builds the turn that the cases start from: no modifier held, no tool active. Size and hardness
// are left at the defaults of Wheel, and the cases below count on these being 40 and 50.
Wheel plain_turn(double dx, double dy) {
    Wheel w;
    w.dx = dx;
    w.dy = dy;
    w.pan = {false, true};  // the start-up bindings: Shift pans, Ctrl sizes, Ctrl+Shift hardens
    w.brush_size = {true, false};
    w.brush_hardness = {true, true};
    w.layer_width = 800;
    w.layer_height = 600;
    // The develop panel's 324 px column and a 100 px filmstrip band taken off, the pointer on the
    // photo's canvas.
    w.canvas = {476, 500};
    // This point lies inside the 476 by 500 canvas, so a case that sets no position of its own is
    // a turn over the photo.
    w.x = 200;
    w.y = 250;
    return w;
}

struct WheelCase {
    std::string name;
    Wheel turn;
    WheelKind kind;
    // What these hold depends on the kind: for zoom and heal_scale a is a factor, for pan a and b
    // are the distances across and down, for brush_hardness and brush_size a is the new value
    // after clamping, and for heal_softness a is a step. Outside pan, b is expected to be 0.
    double a, b;
};

class WheelTable : public testing::TestWithParam<WheelCase> {};

TEST_P(WheelTable, Action) {
    const WheelCase& c = GetParam();
    const WheelAction action = wheel(c.turn);
    EXPECT_EQ(action.kind, c.kind);
    // EXPECT_DOUBLE_EQ allows a few units in the last place, which the results of std::pow need;
    // it does not hide a missing rounding step such as 33.433 for 33.43.
    EXPECT_DOUBLE_EQ(action.a, c.a);
    EXPECT_DOUBLE_EQ(action.b, c.b);
}

// Takes the turn by value, so each case edits its own copy and a whole WheelCase can be written as
// one expression.
Wheel with(Wheel w, auto change) {
    change(w);
    return w;
}

// Zoom is 1.0014 to the power of the turn, with the turn held to 120 either way, so 300 and 500
// both give about 1.18. Hardness moves by a tenth of the turn: 50 with a turn of 100 gives 60.
// Size grows by 1.003 per unit, is rounded to two decimals and kept between 2 and 250: 33.333 *
// 1.003 = 33.432999 becomes 33.43, and 40 with a turn of 120 becomes 57.3. Heal scaling adds both
// axes, so (5, 5) counts as 10.
INSTANTIATE_TEST_SUITE_P(
    Turns, WheelTable,
    testing::Values(
        WheelCase{"plain_mouse_zooms", plain_turn(0, 120), WheelKind::zoom, std::pow(1.0014, 120), 0},
        WheelCase{"large_turn_clamped", plain_turn(0, 500), WheelKind::zoom, std::pow(1.0014, 120), 0},
        WheelCase{"turn_of_300_zooms_as_120", plain_turn(0, 300), WheelKind::zoom, std::pow(1.0014, 120), 0},
        WheelCase{"large_turn_out_clamped", plain_turn(0, -500), WheelKind::zoom, std::pow(1.0014, -120), 0},
        WheelCase{"shift_pans", with(plain_turn(3, 4), [](Wheel& w) { w.held.shift = true; }), WheelKind::pan, 3, 4},
        WheelCase{"prefer_pan_pans", with(plain_turn(3, 4), [](Wheel& w) { w.wheel_pans = true; }), WheelKind::pan, 3,
                  4},
        WheelCase{"prefer_pan_with_ctrl_zooms",
                  with(plain_turn(0, 10), [](Wheel& w) { w.wheel_pans = true, w.held.control_or_meta = true; }),
                  WheelKind::zoom, std::pow(1.0014, 10), 0},
        WheelCase{"pan_binding_without_modifier", with(plain_turn(1, 2), [](Wheel& w) { w.pan = {}; }),
                  WheelKind::pan, 1, 2},
        WheelCase{"brush_ctrl_shift_hardens_first",
                  with(plain_turn(0, 100),
                       [](Wheel& w) { w.modes.brush = true, w.held = {true, true}, w.hardness = 50; }),
                  WheelKind::brush_hardness, 60, 0},
        WheelCase{"hardness_clamped",
                  with(plain_turn(0, 1000),
                       [](Wheel& w) { w.modes.brush = true, w.held = {true, true}, w.hardness = 95; }),
                  WheelKind::brush_hardness, 100, 0},
        WheelCase{"brush_ctrl_sizes",
                  with(plain_turn(0, 120), [](Wheel& w) { w.modes.brush = true, w.held.control_or_meta = true; }),
                  WheelKind::brush_size, std::round(40 * std::pow(1.003, 120) * 100) / 100, 0},
        WheelCase{"size_33_333_one_step_up",
                  with(plain_turn(0, 1),
                       [](Wheel& w) { w.modes.brush = true, w.held.control_or_meta = true, w.size = 33.333; }),
                  WheelKind::brush_size, 33.43, 0},
        WheelCase{"hardness_stops_at_0",
                  with(plain_turn(-400, -600),
                       [](Wheel& w) { w.modes.brush = true, w.held = {true, true}, w.hardness = 20; }),
                  WheelKind::brush_hardness, 0, 0},
        WheelCase{"extra_shift_does_not_spoil_a_ctrl_hardness_binding",
                  with(plain_turn(0, 0),
                       [](Wheel& w) {
                           // With Ctrl and Shift held both of these bindings match, since an extra
                           // modifier does no harm. The expected kind therefore depends on
                           // hardness being tried before size. The turn is 0, so the hardness
                           // stays at 50.
                           w.modes.brush = true, w.held = {true, true}, w.brush_hardness = {true, false},
                           w.brush_size = {true, true};
                       }),
                  WheelKind::brush_hardness, 50, 0},
        WheelCase{"size_stays_at_250",
                  with(plain_turn(0, 120),
                       [](Wheel& w) { w.modes.brush = true, w.held.control_or_meta = true, w.size = 250; }),
                  WheelKind::brush_size, 250, 0},
        WheelCase{"size_2_004_rounds_to_2",
                  with(plain_turn(0, 0),
                       [](Wheel& w) { w.modes.brush = true, w.held.control_or_meta = true, w.size = 2.004; }),
                  WheelKind::brush_size, 2, 0},
        WheelCase{"size_below_2_clamped",
                  with(plain_turn(0, -120),
                       [](Wheel& w) { w.modes.brush = true, w.held.control_or_meta = true, w.size = 2; }),
                  WheelKind::brush_size, 2, 0},
        WheelCase{"brush_plain_wheel_falls_through", with(plain_turn(0, 10), [](Wheel& w) { w.modes.brush = true; }),
                  WheelKind::zoom, std::pow(1.0014, 10), 0},
        WheelCase{"heal_ctrl_shift_softens",
                  with(plain_turn(0, 10), [](Wheel& w) { w.modes.heal = true, w.held = {true, true}; }),
                  WheelKind::heal_softness, -1, 0},
        WheelCase{"heal_ctrl_scales",
                  with(plain_turn(5, 5), [](Wheel& w) { w.modes.heal = true, w.held.control_or_meta = true; }),
                  WheelKind::heal_scale, std::pow(1.003, 10), 0},
        WheelCase{"zero_size_layer_sends_nothing", with(plain_turn(0, 120), [](Wheel& w) { w.layer_width = 0; }),
                  WheelKind::none, 0, 0},
        // Beside the canvas (the margin left of the panel, the panel's column while it is hidden,
        // the band under the canvas) a turn neither zooms nor pans the photo; the brush still
        // follows its own bindings there, and the canvas's last pixel still zooms.
        WheelCase{"left_of_the_panel_does_not_zoom", with(plain_turn(0, 120), [](Wheel& w) { w.x = 476; }),
                  WheelKind::none, 0, 0},
        WheelCase{"in_the_hidden_panels_column_does_not_zoom", with(plain_turn(0, -120), [](Wheel& w) { w.x = 700; }),
                  WheelKind::none, 0, 0},
        WheelCase{"beside_the_canvas_does_not_pan",
                  with(plain_turn(3, 4), [](Wheel& w) { w.x = 480, w.held.shift = true; }), WheelKind::none, 0, 0},
        WheelCase{"preferred_pan_beside_the_canvas_does_not_pan",
                  with(plain_turn(3, 4), [](Wheel& w) { w.x = 790, w.y = 10, w.wheel_pans = true; }), WheelKind::none,
                  0, 0},
        WheelCase{"under_the_canvas_does_not_zoom", with(plain_turn(0, 120), [](Wheel& w) { w.y = 500; }),
                  WheelKind::none, 0, 0},
        WheelCase{"last_pixel_of_the_canvas_zooms", with(plain_turn(0, 120), [](Wheel& w) { w.x = 475.5, w.y = 499.5; }),
                  WheelKind::zoom, std::pow(1.0014, 120), 0},
        WheelCase{"brush_size_beside_the_canvas",
                  with(plain_turn(0, 120),
                       [](Wheel& w) { w.x = 600, w.modes.brush = true, w.held.control_or_meta = true; }),
                  WheelKind::brush_size, std::round(40 * std::pow(1.003, 120) * 100) / 100, 0},
        WheelCase{"brush_plain_turn_beside_the_canvas_does_not_zoom",
                  with(plain_turn(0, 120), [](Wheel& w) { w.x = 600, w.modes.brush = true; }), WheelKind::none, 0, 0}),
    [](const auto& info) { return info.param.name; });

// The first argument is the binding, the second what is held. Each modifier in the binding must be
// held, while others may be held too. An empty binding therefore matches with nothing pressed,
// which is how pan_binding_without_modifier makes a plain turn pan.
TEST(Bindings, ExtraModifiersStillMatch) {
    EXPECT_TRUE(matches({true, false}, {true, true}));
    EXPECT_FALSE(matches({true, true}, {true, false}));
    EXPECT_TRUE(matches({}, {false, false}));
}

struct PlaceCase {
    std::string name;
    // Given as width, height, right inset, bottom inset. The free width is the first minus the
    // third: 1400 - 324 = 1076.
    Canvas canvas;
    double histogram_x, histogram_y;
    double bar_x, bar_y, bar_width;
    // The least width the bar's items need. At 0 it has no influence, so cases that leave it out
    // test the geometry alone.
    double content_minimum = 0;
};

class PlacementTable : public testing::TestWithParam<PlaceCase> {};

// Panel 100 high, bar 48 high.
TEST_P(PlacementTable, HistogramAndBrushBar) {
    const PlaceCase& c = GetParam();
    const Point histogram = histogram_place(c.canvas, 100);
    EXPECT_DOUBLE_EQ(histogram.x, c.histogram_x);
    EXPECT_DOUBLE_EQ(histogram.y, c.histogram_y);
    // The histogram has to be placed first, because a bar that finds too little room beside it is
    // stacked on it: in narrow_lifts_histogram the histogram's top is 694, and 694 - 10 - 48 =
    // 636.
    const BarPlace bar = brush_bar_place(c.canvas, 48, histogram.y, c.content_minimum);
    EXPECT_DOUBLE_EQ(bar.x, c.bar_x);
    EXPECT_DOUBLE_EQ(bar.y, c.bar_y);
    EXPECT_DOUBLE_EQ(bar.width, c.bar_width);
}

// In worked_example the histogram ends 14 left of the inset and is 256 wide: 1076 - 14 - 256 =
// 806. The bar is centred in the free width, so it must leave 256 + 28 = 284 on both sides, and
// 1076 - 2 * 284 = 508 remains. Once stacked it needs no such margin and takes the free width less
// 28, at most 600: 600 - 28 = 572 in small_canvas.
INSTANTIATE_TEST_SUITE_P(
    Canvases, PlacementTable,
    testing::Values(
        // 1076 free: histogram 18 up at 806, bar 508 wide at 284 and 66 up.
        PlaceCase{"worked_example", {1400, 900, 324, 0}, 806, 782, 284, 786, 508},
        // The same with a brush mask's items, 580 at the least: the 508 beside the histogram are too
        // few, so the bar goes above it, 600 wide.
        PlaceCase{"items_wider_than_the_room", {1400, 900, 324, 0}, 806, 782, 238, 724, 600, 580},
        // 789 free: histogram lifted to 66; bar_room 221 < 360 → 761 wide capped at 600, over the panel.
        PlaceCase{"narrow_lifts_histogram", {1113, 900, 324, 40}, 519, 694, 94.5, 636, 600},
        // 900 free: bar_room 332 → 872 capped at 600, stacked 10 above the histogram.
        PlaceCase{"little_bar_room", {900, 700, 0, 0}, 630, 582, 150, 524, 600},
        // 600 free: bar 572 wide.
        PlaceCase{"small_canvas", {600, 500, 0, 0}, 330, 334, 14, 276, 572},
        // 3000 free: bar_room 2432 capped at 600.
        PlaceCase{"wide_canvas_caps_bar", {3000, 1000, 0, 0}, 2730, 882, 1200, 886, 600}),
    [](const auto& info) { return info.param.name; });

// A histogram box of another size keeps the panel's right edge 14 px left of the inset.
TEST(HistogramPlace, FollowsThePanelWidth) {
    EXPECT_DOUBLE_EQ(histogram_place({1400, 900, 324, 0}, 100, 336).x, 1400 - 324 - 336 - 14);
    EXPECT_DOUBLE_EQ(histogram_place({1400, 900, 324, 0}, 100, 336).y, 900 - 100 - 18);
}

// The box shows from a free width of 790 on, where the histogram stops being lifted.
TEST(HistogramPlace, TheBoxIsLeftOutOnANarrowCanvas) {
    EXPECT_TRUE(histogram_box_fits({1400, 900, 324, 0}));
    // 1114 - 324 is exactly 790 and still fits, while one pixel less does not. The bottom inset
    // plays no part in these results.
    EXPECT_TRUE(histogram_box_fits({1114, 900, 324, 0}));
    EXPECT_FALSE(histogram_box_fits({1113, 900, 324, 0}));
    EXPECT_FALSE(histogram_box_fits({1100, 652, 324, 88}));
    EXPECT_TRUE(histogram_box_fits({790, 600, 0, 0}));
}

// Centred in the free width: (1076 - 300) / 2 = 388. Its foot stands 18 above the bottom inset:
// 900 - 100 - 18 - 38 = 744.
TEST(ZoomBarPlace, CentredLeftOfInsetAbove) {
    const Point p = zoom_bar_place({1400, 900, 324, 100}, 300, 38);
    EXPECT_DOUBLE_EQ(p.x, 388);
    EXPECT_DOUBLE_EQ(p.y, 744);
}

// The four shades cover what lies around the shown part without overlapping. Top and bottom run
// the full width, left and right just the height of the shown part; if they overlapped,
// translucent shades would look darker in the corners.
TEST(NavigatorShades, EdgesAndFullCover) {
    const Shades full = navigator_shades(200, 150, {0, 0, 200, 150});
    EXPECT_EQ(full.top, (Rect{0, 0, 200, 0}));
    EXPECT_EQ(full.bottom, (Rect{0, 150, 200, 0}));
    EXPECT_EQ(full.left, (Rect{0, 0, 0, 150}));
    EXPECT_EQ(full.right, (Rect{200, 0, 0, 150}));

    const Shades inner = navigator_shades(200, 150, {50, 30, 100, 60});
    EXPECT_EQ(inner.top, (Rect{0, 0, 200, 30}));
    EXPECT_EQ(inner.bottom, (Rect{0, 90, 200, 60}));
    EXPECT_EQ(inner.left, (Rect{0, 30, 50, 60}));
    EXPECT_EQ(inner.right, (Rect{150, 30, 50, 60}));

    // A shown part running past the miniature leaves no negative shade.
    const Shades past = navigator_shades(200, 150, {-10, 120, 260, 60});
    // The shown part spans -10 to 250 across and 120 to 180 down. Cut to the 200 by 150 miniature
    // it ends at 200 and 150, which leaves side shades of width 0 and height 150 - 120 = 30.
    EXPECT_EQ(past.bottom, (Rect{0, 150, 200, 0}));
    EXPECT_EQ(past.left, (Rect{0, 120, 0, 30}));
    EXPECT_EQ(past.right, (Rect{200, 120, 0, 30}));
}

// The column is a 36 px spinner, a gap of 14 and the text: 36 + 14 + 17 = 67, so it starts at (900
// - 67) / 2 = 416.5 and the text 50 lower. In a width of 20 centring would give -8, which is held
// at 0 so that the spinner does not start outside the left edge.
TEST(LoadingColumn, CentredSpinnerAndText) {
    const LoadingColumn at_900 = loading_column(1000, 900, 17);
    EXPECT_DOUBLE_EQ(at_900.spinner_y, 416.5);
    EXPECT_DOUBLE_EQ(at_900.text_y, 466.5);
    EXPECT_DOUBLE_EQ(at_900.spinner_x, 482);
    EXPECT_DOUBLE_EQ(loading_column(20, 900, 17).spinner_x, 0);
}

}  // namespace
}  // namespace vantrel::ui::canvas
