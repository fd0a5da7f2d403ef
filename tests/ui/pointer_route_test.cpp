#include "app/ui/canvas/pointer_route.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantrel::ui::canvas {
namespace {

enum class Kind { press, move, release };
struct Event {
    Kind kind;
    Button button = Button::left;
    double x = 0, y = 0;
    bool pressed = false;  // moves: a button is held
    bool hovered = true;
    bool tap = false;      // presses: the detector saw a double tap
};

Event press_at(Button b, double x, double y, bool tap = false) { return {Kind::press, b, x, y, true, true, tap}; }
Event drag_to(double x, double y) { return {Kind::move, Button::left, x, y, true, true}; }
Event hover_at(double x, double y, bool over = true) { return {Kind::move, Button::left, x, y, false, over}; }
Event release_at(Button b, double x, double y) { return {Kind::release, b, x, y}; }

struct RouteCase {
    std::string name;
    Modes modes;
    std::vector<Event> events;
    std::vector<Step> expected;
};

class RouteTable : public testing::TestWithParam<RouteCase> {};

TEST_P(RouteTable, CallsInOrder) {
    const RouteCase& c = GetParam();
    PointerRoute route;
    std::vector<Step> steps;
    for (const Event& e : c.events) {
        std::vector<Step> more;
        switch (e.kind) {
        case Kind::press: more = route.press(c.modes, e.button, e.x, e.y, e.tap); break;
        case Kind::move: more = route.move(c.modes, e.pressed, e.hovered, e.x, e.y); break;
        case Kind::release: more = route.release(c.modes, e.button, e.x, e.y); break;
        }
        steps.insert(steps.end(), more.begin(), more.end());
    }
    EXPECT_EQ(steps, c.expected);
}

constexpr Modes no_tool{};
constexpr Modes picking{.picker = true};
constexpr Modes spot_tool{.heal = true};
constexpr Modes mask_tool{.mask = true};
constexpr Modes spot_and_mask{.heal = true, .mask = true};
constexpr auto L = Button::left;
constexpr auto R = Button::right;
constexpr auto M = Button::middle;

INSTANTIATE_TEST_SUITE_P(
    Events, RouteTable,
    testing::Values(
        // With no tool any button pans, by the distance since the previous step.
        RouteCase{"no_tool_left_drag_pans_step_by_step", no_tool,
                  {press_at(L, 10, 10), drag_to(15, 12), drag_to(20, 20), release_at(L, 20, 20)},
                  {{Call::pan, 5, 2}, {Call::pan, 5, 8}}},
        RouteCase{"no_tool_right_drag_pans", no_tool, {press_at(R, 0, 0), drag_to(-3, 4), release_at(R, -3, 4)},
                  {{Call::pan, -3, 4}}},
        RouteCase{"no_tool_hover_sends_nothing", no_tool, {hover_at(5, 5)}, {}},
        // The picker samples under the pointer and takes the colour on a left release.
        RouteCase{"picker_left_press_drag_release", picking, {press_at(L, 1, 2), drag_to(3, 4), release_at(L, 3, 4)},
                  {{Call::sample_at, 1, 2}, {Call::sample_at, 3, 4}, {Call::pick_at, 3, 4}}},
        RouteCase{"picker_right_press_and_release_send_nothing", picking, {press_at(R, 1, 2), release_at(R, 1, 2)}, {}},
        RouteCase{"picker_hover_samples_outside_does_not", picking, {hover_at(7, 8), hover_at(9, 9, false)},
                  {{Call::sample_at, 7, 8}}},
        RouteCase{"spot_left_stroke", spot_tool, {press_at(L, 1, 1), drag_to(2, 3), release_at(L, 2, 3)},
                  {{Call::spot, 1, 1, 0}, {Call::spot, 2, 3, 1}, {Call::spot, 2, 3, 2}}},
        // A drag that no left press started never reaches the tool half-way.
        RouteCase{"spot_right_drag_sends_nothing", spot_tool, {press_at(R, 1, 1), drag_to(2, 3), release_at(R, 2, 3)}, {}},
        RouteCase{"spot_middle_drag_sends_nothing", spot_tool, {press_at(M, 1, 1), drag_to(2, 3), release_at(M, 2, 3)}, {}},
        RouteCase{"spot_hover_reports_the_pointer", spot_tool, {hover_at(4, 5), hover_at(6, 6, false)},
                  {{Call::spot_hover, 4, 5}}},
        RouteCase{"mask_left_stroke", mask_tool, {press_at(L, 1, 1), drag_to(2, 3), release_at(L, 2, 3)},
                  {{Call::mask, 1, 1, 0}, {Call::mask, 2, 3, 1}, {Call::mask, 2, 3, 2}}},
        RouteCase{"mask_right_drag_sends_nothing", mask_tool, {press_at(R, 1, 1), drag_to(2, 3), release_at(R, 2, 3)}, {}},
        RouteCase{"mask_hover_sends_nothing", mask_tool, {hover_at(4, 5)}, {}},
        RouteCase{"spot_tool_before_mask_tool", spot_and_mask, {press_at(L, 1, 1), release_at(L, 1, 1)},
                  {{Call::spot, 1, 1, 0}, {Call::spot, 1, 1, 2}}},
        // A right press after a finished left stroke starts nothing.
        RouteCase{"stroke_then_right_click", mask_tool, {press_at(L, 1, 1), release_at(L, 1, 1), press_at(R, 5, 5), drag_to(6, 6),
                                                    release_at(R, 6, 6)},
                  {{Call::mask, 1, 1, 0}, {Call::mask, 1, 1, 2}}},
        RouteCase{"double_tap_without_tool_zooms", no_tool, {press_at(L, 30, 40, true), release_at(L, 30, 40)},
                  {{Call::zoom_toggle, 30, 40}}},
        RouteCase{"double_tap_with_right_button_still_zooms", no_tool, {press_at(R, 30, 40, true)},
                  {{Call::zoom_toggle, 30, 40}}},
        RouteCase{"double_tap_with_a_tool_goes_to_the_tool", spot_tool, {press_at(L, 30, 40, true)},
                  {{Call::spot, 30, 40, 0}}}),
    [](const auto& info) { return info.param.name; });

// Beside the canvas the photo is fitted to (the develop panel's column, its margins, the band
// under the canvas) a double click or a double tap is no zoom to a point; on the canvas, up to
// its last pixel, it is. Until the canvas is set the whole layer is one.
TEST(PointerRoute, DoubleClicksAndTapsZoomOnlyOnTheCanvas) {
    PointerRoute route;
    EXPECT_EQ(route.double_click(5000, 5000), (std::vector<Step>{{Call::zoom_toggle, 5000, 5000}}));
    route.set_canvas({476, 500});
    const struct {
        double x, y;
        bool zooms;
    } points[] = {{200, 250, true}, {475.5, 499.5, true}, {476, 250, false}, {487, 10, false},
                  {700, 250, false}, {200, 500, false}, {790, 590, false}};
    for (const auto& p : points) {
        const std::vector<Step> zoom = p.zooms ? std::vector<Step>{{Call::zoom_toggle, p.x, p.y}} : std::vector<Step>{};
        EXPECT_EQ(route.double_click(p.x, p.y), zoom) << p.x << ", " << p.y;
        EXPECT_EQ(route.press(no_tool, Button::left, p.x, p.y, true), zoom) << p.x << ", " << p.y;
        route.release(no_tool, Button::left, p.x, p.y);
    }
    // The mask tool beside the canvas still gets its press, as on it.
    EXPECT_EQ(route.press(mask_tool, Button::left, 600, 250, false), (std::vector<Step>{{Call::mask, 600, 250, 0}}));
}

// A spot is placed only where the photo can be seen: beside the canvas (the panel's column, its
// margins, the band under it) a press, its drag and its release send the spot tool nothing.
TEST(PointerRoute, TheSpotToolTakesPressesOnlyOnTheCanvas) {
    PointerRoute route;
    route.set_canvas({476, 500});
    const struct {
        double x, y;
        bool on;
    } points[] = {{200, 250, true}, {475.5, 499.5, true}, {0, 0, true}, {476, 250, false}, {487, 10, false},
                  {700, 250, false}, {200, 500, false}, {790, 590, false}};
    for (const auto& p : points) {
        std::vector<Step> steps = route.press(spot_tool, Button::left, p.x, p.y, false);
        const auto more = route.move(spot_tool, true, true, p.x - 30, p.y - 30);
        steps.insert(steps.end(), more.begin(), more.end());
        const auto last = route.release(spot_tool, Button::left, p.x - 30, p.y - 30);
        steps.insert(steps.end(), last.begin(), last.end());
        const std::vector<Step> stroke = p.on ? std::vector<Step>{{Call::spot, p.x, p.y, 0}, {Call::spot, p.x - 30, p.y - 30, 1},
                                                                   {Call::spot, p.x - 30, p.y - 30, 2}}
                                              : std::vector<Step>{};
        EXPECT_EQ(steps, stroke) << p.x << ", " << p.y;
    }
}

TEST(PointerRoute, LastPositionFollowsPressesAndDragSteps) {
    PointerRoute route;
    route.press(spot_tool, Button::left, 3, 4, false);
    EXPECT_EQ(route.last_x(), 3);
    EXPECT_EQ(route.last_y(), 4);
    route.move(spot_tool, true, true, 8, 9);
    EXPECT_EQ(route.last_x(), 8);
    route.move(spot_tool, false, true, 20, 20);  // hovering moves no drag
    EXPECT_EQ(route.last_x(), 8);
    EXPECT_EQ(route.double_click(5, 6), (std::vector<Step>{{Call::zoom_toggle, 5, 6}}));
}

}  // namespace
}  // namespace vantrel::ui::canvas
