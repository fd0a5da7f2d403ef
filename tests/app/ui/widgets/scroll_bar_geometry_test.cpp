/*
 * Checks the arithmetic of an overlay scroll bar in both directions. A geometry built from the
 * visible and content heights turns a scroll offset into a handle length and position, and turns a
 * pointer movement back into a clamped scroll offset. Offsets are 0 at the top and negative
 * further down.
 */
#include "app/ui/widgets/scroll_bar_geometry.hpp"

#include "support/case_name.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace vantrel::ui::widgets {
namespace {

// Lengths and offsets are in pixels. shown and draggable are separate because a very short list
// can show a bar whose handle has no room to move.
struct BarCase {
    const char* name;
    double visible_height;
    double content_height;
    double offset;
    double handle_length;
    double handle_offset;
    bool shown;
    bool draggable;
};

class ScrollBarShape : public testing::TestWithParam<BarCase> {};

TEST_P(ScrollBarShape, HandleFollowsTheContent) {
    const BarCase& c = GetParam();
    const ScrollBarGeometry bar{c.visible_height, c.content_height};
    EXPECT_DOUBLE_EQ(bar.handle_length(), c.handle_length);
    EXPECT_DOUBLE_EQ(bar.handle_offset(c.offset), c.handle_offset);
    EXPECT_EQ(bar.shown(), c.shown);
    EXPECT_EQ(bar.draggable(), c.draggable);
}

// The track is the visible height less 3 px at each end, and the handle is max(24, track * visible
// / content). Its offset is the scrolled share of the travel: at -100 of a 200 px range with 97 px
// of travel, 100 * 97 / 200 = 48.5. Length is expected even where no bar shows, and an empty list
// must give the 24 px floor instead of 0 / 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScrollBarShape,
    testing::Values(
        // Track 194 px; half the content shows, so the handle is half the track.
        BarCase{"half shown at the top", 200, 400, 0, 97, 0, true, true},
        BarCase{"half shown halfway", 200, 400, -100, 97, 48.5, true, true},
        // Track 294: handle 300 * 294 / 600 = 147, travel 147, range 300.
        BarCase{"sidebar list scrolled halfway", 300, 600, -150, 147, 73.5, true, true},
        // 194 * 200 / 2000 = 19.4 is below the floor; at the end the handle's bottom edge is
        // 3 + 170 + 24 = 197, 3 px above the list's end.
        BarCase{"long content at the end keeps 24 px", 200, 2000, -1800, 24, 170, true, true},
        BarCase{"offset past the end stays at the end", 200, 2000, -5000, 24, 170, true, true},
        BarCase{"offset above the top stays at the top", 200, 2000, 40, 24, 0, true, true},
        BarCase{"one pixel over is no bar", 200, 201, 0, 194 * 200 / 201.0, 0, false, false},
        BarCase{"just over a pixel shows", 200, 201.5, 0, 194 * 200 / 201.5, 0, true, true},
        BarCase{"content fits", 200, 120, 0, 194 * 200 / 120.0, 0, false, false},
        BarCase{"empty list", 0, 0, 0, 24, 0, false, false},
        // Under 30 px the 24 px handle fills more than the track: nothing to travel.
        BarCase{"list under 30 px", 20, 400, -200, 24, 0, true, false}),
    [](const testing::TestParamInfo<BarCase>& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so the free-text
        // ones go through case_name.
        return test_support::case_name(info.index, info.param.name);
    });

// start_offset is the scroll offset at the press and moved is the pointer's distance since then.
// An empty offset means the bar refuses the drag.
struct DragCase {
    const char* name;
    double visible_height;
    double content_height;
    double start_offset;
    double moved;
    std::optional<double> offset;
};

class ScrollBarDrag : public testing::TestWithParam<DragCase> {};

TEST_P(ScrollBarDrag, MovesTheContentWithThePointer) {
    const DragCase& c = GetParam();
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ((ScrollBarGeometry{c.visible_height, c.content_height}.dragged_offset(c.start_offset, c.moved)),
              c.offset);
}

// Track 194, handle 97, travel 97, range 200.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScrollBarDrag,
    testing::Values(DragCase{"press without move keeps the content", 200, 400, -60, 0, -60},
                    DragCase{"whole travel scrolls the whole range", 200, 400, 0, 97, -200},
                    DragCase{"moves relative to the press", 200, 400, -100, -48.5, 0},
                    DragCase{"past the end clamps at the end", 200, 400, -100, 1000, -200},
                    DragCase{"past the top clamps at the top", 200, 400, -100, -1000, 0},
                    DragCase{"one pixel over can't be dragged", 200, 201, 0, 50, std::nullopt},
                    DragCase{"no travel can't be dragged", 20, 400, 0, 5, std::nullopt}),
    [](const testing::TestParamInfo<DragCase>& info) {
        return test_support::case_name(info.index, info.param.name);
    });

}  // namespace
}  // namespace vantrel::ui::widgets
