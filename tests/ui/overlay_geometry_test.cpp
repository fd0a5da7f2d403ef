/*
 * Pins the numbers the canvas overlays are drawn from: the brush's dotted hardness circle, the
 * colour swatch by the pointer, spot rings, mask handles, and the crop box with its shades, grid,
 * handles, knob and angle. The functions under test take plain numbers and return plain values, so
 * no window is needed. Most rules have a table of cases and one test that runs over it. Places are
 * top-left corners with y growing downwards, so a thing centred on a point shows up here less half
 * its size.
 */
#include "app/ui/canvas/crop_geometry.hpp"
#include "app/ui/canvas/overlay_geometry.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace vantrel::ui::canvas {
namespace {

struct DotsCase {
    // Becomes part of the test's name as it stands, and gtest allows only letters, digits and
    // underscores there.
    std::string name;
    double brush_radius, hardness;
    int count;
};

class HardnessDotsTable : public testing::TestWithParam<DotsCase> {};

TEST_P(HardnessDotsTable, Count) {
    EXPECT_EQ(hardness_dots(GetParam().brush_radius, GetParam().hardness).count, GetParam().count);
}

// The circle's radius is the brush radius × hardness / 100, and there is a dot for each 7 px of
// its length: 2π × 12 / 7 = 10.77 gives 10. The count is held between 8 and 120, but a circle
// under 4 (30 × 0.13 = 3.9) or a hardness of 97 gives none.
INSTANTIATE_TEST_SUITE_P(
    Brushes, HardnessDotsTable,
    testing::Values(DotsCase{"circle_of_4_raised_to_8", 40, 10, 8},  // floor(3.59) = 3
                    DotsCase{"circle_of_12_gives_10", 100, 12, 10},  // floor(10.77)
                    DotsCase{"circle_of_140_capped_at_120", 200, 70, 120},
                    DotsCase{"hardness_97_shows_none", 200, 97, 0},
                    DotsCase{"hardness_96_9_still_shows", 200, 96.9, 120},
                    DotsCase{"circle_under_4_shows_none", 30, 13, 0},
                    DotsCase{"hardness_0_shows_none", 100, 0, 0}),
    [](const auto& info) { return info.param.name; });

// The 1.5 is half a dot, which turns its centre into its corner.
TEST(HardnessDots, DotsRunClockwiseOnTheCircle) {
    // Radius 12 inside a ring of 50: dot 0 right of the centre, a quarter later below it.
    const Point first = hardness_dot(50, 12, 8, 0);
    EXPECT_DOUBLE_EQ(first.x, 12 + 50 - 1.5);
    EXPECT_DOUBLE_EQ(first.y, 50 - 1.5);
    const Point quarter = hardness_dot(50, 12, 8, 2);
    // Near rather than equal, because the cosine of a quarter turn isn't exactly 0 in floating
    // point.
    EXPECT_NEAR(quarter.x, 50 - 1.5, 1e-9);
    EXPECT_NEAR(quarter.y, 12 + 50 - 1.5, 1e-9);
}

struct SwatchCase {
    std::string name;
    double x, y, width;
    bool large;
    double left, top;
};

class SwatchTable : public testing::TestWithParam<SwatchCase> {};

TEST_P(SwatchTable, Place) {
    const SwatchCase& c = GetParam();
    const Point p = swatch_place(c.x, c.y, c.width, c.large);
    EXPECT_DOUBLE_EQ(p.x, c.left);
    EXPECT_DOUBLE_EQ(p.y, c.top);
}

// The swatch is 44 wide and stands 14 from the pointer, or 36 with large handles: left 100 + 14,
// top 100 - 14 - 44 = 42. Each axis flips by itself when it doesn't fit: at x 750 the right side
// would end at 808, so left is 750 - 14 - 44 = 692. At 742 it ends at exactly 800 and stays.
INSTANTIATE_TEST_SUITE_P(
    Pointers, SwatchTable,
    testing::Values(SwatchCase{"up_and_right", 100, 100, 800, false, 114, 42},
                    SwatchCase{"large_handles_keep_36_away", 100, 100, 800, true, 136, 20},
                    SwatchCase{"near_the_right_edge_flips_left", 750, 100, 800, false, 692, 42},
                    SwatchCase{"just_fits_on_the_right", 742, 100, 800, false, 756, 42},
                    SwatchCase{"near_the_top_flips_down", 100, 40, 800, false, 114, 54},
                    SwatchCase{"top_right_corner_flips_both", 790, 10, 800, false, 732, 24}),
    [](const auto& info) { return info.param.name; });

struct RingCase {
    std::string name;
    bool source, selected, highlighted;
    RingLook look;
};

class RingTable : public testing::TestWithParam<RingCase> {};

// Selection wins over highlight, yet a highlight on a selected spot still darkens the last paint
// from 0x40 to 0x80. A source ring has no fill in any state and keeps its last paint at 0x30.
TEST_P(RingTable, Look) {
    const RingCase& c = GetParam();
    EXPECT_EQ(ring_look(c.source, c.selected, c.highlighted), c.look);
}

constexpr Paint no_paint{};
// Takes alpha as a byte, so 0x80 becomes 128 / 255, about 0.5; accent below takes it as a fraction
// already.
constexpr Paint white(int alpha) { return {false, 255, 255, 255, alpha / 255.0}; }
constexpr Paint black(int alpha) { return {false, 0, 0, 0, alpha / 255.0}; }
constexpr Paint accent(double alpha) { return {true, 0, 0, 0, alpha}; }

INSTANTIATE_TEST_SUITE_P(
    States, RingTable,
    testing::Values(RingCase{"spot_selected", false, true, false, {accent(0.12), accent(1), 3, black(0x40)}},
                    RingCase{"spot_selected_outranks_highlight", false, true, true,
                             {accent(0.12), accent(1), 3, black(0x80)}},
                    RingCase{"spot_highlighted", false, false, true, {no_paint, white(0xff), 2.5, black(0x80)}},
                    RingCase{"spot_plain", false, false, false, {no_paint, white(0xb0), 2, black(0x40)}},
                    RingCase{"source_selected_never_filled", true, true, true, {no_paint, accent(0.85), 1.5, black(0x30)}},
                    RingCase{"source_highlighted", true, false, true, {no_paint, white(0xe0), 1.5, black(0x30)}},
                    RingCase{"source_plain", true, false, false, {no_paint, white(0x70), 1, black(0x30)}}),
    [](const auto& info) { return info.param.name; });

TEST(MaskHandle, BoxAndDisc) {
    EXPECT_EQ(mask_handle_box(false), 22);
    EXPECT_EQ(mask_handle_box(true), 36);
    EXPECT_EQ(mask_handle_disc(false), 12);
    EXPECT_EQ(mask_handle_disc(true), 14);
}

struct ShadeCase {
    std::string name;
    Rect box;
    Shades shades;
};

class CropShadeTable : public testing::TestWithParam<ShadeCase> {};

// The side bands span only the box's height, so the four never overlap. Sizes stop at 0 but places
// are not clamped: with the box at x -20 the left band is 0 wide, and the side bands still start
// at y -10.
TEST_P(CropShadeTable, BandsNeverNegative) {
    const Shades s = crop_shades(800, 600, GetParam().box);
    EXPECT_EQ(s.top, GetParam().shades.top);
    EXPECT_EQ(s.bottom, GetParam().shades.bottom);
    EXPECT_EQ(s.left, GetParam().shades.left);
    EXPECT_EQ(s.right, GetParam().shades.right);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, CropShadeTable,
    testing::Values(
        ShadeCase{"inside", {100, 50, 400, 300},
                  {{0, 0, 800, 50}, {0, 350, 800, 250}, {0, 50, 100, 300}, {500, 50, 300, 300}}},
        ShadeCase{"past_the_top_and_left", {-20, -10, 400, 300},
                  {{0, 0, 800, 0}, {0, 290, 800, 310}, {0, -10, 0, 300}, {380, -10, 420, 300}}},
        ShadeCase{"past_the_bottom_and_right", {500, 400, 400, 300},
                  {{0, 0, 800, 400}, {0, 700, 800, 0}, {0, 400, 500, 300}, {900, 400, 0, 300}}},
        ShadeCase{"the_whole_canvas", {0, 0, 800, 600},
                  {{0, 0, 800, 0}, {0, 600, 800, 0}, {0, 0, 0, 600}, {800, 0, 0, 600}}}),
    [](const auto& info) { return info.param.name; });

TEST(CropGrid, ThirdsOrTwelfths) {
    const CropGrid thirds = crop_grid(false);
    // Lines are the inner ones only, one fewer than the divisions.
    EXPECT_EQ(thirds.lines, 2);
    EXPECT_EQ(thirds.divisions, 3);
    EXPECT_EQ(thirds.alpha, 0x50);
    const CropGrid fine = crop_grid(true);
    EXPECT_EQ(fine.lines, 11);
    EXPECT_EQ(fine.divisions, 12);
    EXPECT_EQ(fine.alpha, 0x38);
}

struct HandleCase {
    std::string name;
    int index;
    double x, y;
    ResizeCursor cursor;
};

class CropHandleTable : public testing::TestWithParam<HandleCase> {};

// Box (100, 50) 400 × 300: each touch box is centred on its point of the box.
TEST_P(CropHandleTable, PlaceAndCursor) {
    const HandleCase& c = GetParam();
    const Point p = crop_handle_place(c.index, {100, 50, 400, 300});
    EXPECT_DOUBLE_EQ(p.x, c.x);
    EXPECT_DOUBLE_EQ(p.y, c.y);
    EXPECT_EQ(crop_handle(c.index).cursor, c.cursor);
}

// Indices run clockwise from the top-left corner. The touch box is 32 wide, so the right handle is
// at 100 + 400 - 16 = 484 and 50 + 150 - 16 = 184. An index outside 0 to 7 falls back to the
// top-left place with the ew cursor.
INSTANTIATE_TEST_SUITE_P(Handles, CropHandleTable,
                         testing::Values(HandleCase{"top_left", 0, 84, 34, ResizeCursor::nwse}, HandleCase{"top", 1, 284, 34, ResizeCursor::ns},
                                         HandleCase{"top_right", 2, 484, 34, ResizeCursor::nesw},
                                         HandleCase{"right", 3, 484, 184, ResizeCursor::ew},
                                         HandleCase{"bottom_right", 4, 484, 334, ResizeCursor::nwse},
                                         HandleCase{"bottom", 5, 284, 334, ResizeCursor::ns},
                                         HandleCase{"bottom_left", 6, 84, 334, ResizeCursor::nesw},
                                         HandleCase{"left", 7, 84, 184, ResizeCursor::ew},
                                         HandleCase{"unknown_index", 9, 84, 34, ResizeCursor::ew}),
                         [](const auto& info) { return info.param.name; });

// Marks are placed within the 32 px touch box: a bar 4 thick starts at 14 to be centred, an arm
// runs 18 from there to the box's edge, and a single bar starts at 7 to be centred along its
// length.
TEST(CropHandleMarks, CornersOpenIntoTheBoxEdgesShowOneBar) {
    // Top-left: the arms run right and down from the centre.
    EXPECT_EQ(crop_handle_marks(0), (std::vector<Rect>{{14, 14, 18, 4}, {14, 14, 4, 18}}));
    // Bottom-right: left and up.
    EXPECT_EQ(crop_handle_marks(4), (std::vector<Rect>{{0, 14, 18, 4}, {14, 0, 4, 18}}));
    EXPECT_EQ(crop_handle_marks(2), (std::vector<Rect>{{0, 14, 18, 4}, {14, 14, 4, 18}}));
    EXPECT_EQ(crop_handle_marks(1), (std::vector<Rect>{{7, 14, 18, 4}}));  // top: one horizontal bar
    EXPECT_EQ(crop_handle_marks(3), (std::vector<Rect>{{14, 7, 4, 18}}));  // right: one vertical bar
}

TEST(RotateKnob, CentredFiftyAboveTheBox) {
    const Point p = rotate_knob_place({100, 50, 400, 300});
    // The middle of the box, 300, less 16. Below, its top at 50 less 50 gives 0, so the fifty is
    // measured to the returned corner.
    EXPECT_DOUBLE_EQ(p.x, 284);
    EXPECT_DOUBLE_EQ(p.y, 0);
}

struct AngleCase {
    std::string name;
    double degrees;
    std::string separator, text;
};

class AngleTextTable : public testing::TestWithParam<AngleCase> {};

TEST_P(AngleTextTable, OneDecimal) {
    EXPECT_EQ(angle_text(GetParam().degrees, GetParam().separator), GetParam().text);
}

// A small negative angle that rounds to zero loses its sign. 1.25 is an exact tie and goes to the
// even digit, 1.2. The separator replaces the point only if it is a single byte; U+066B takes two
// in UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Angles, AngleTextTable,
    testing::Values(AngleCase{"zero", 0, ".", "0.0\u00b0"}, AngleCase{"rounded_down", 12.34, ".", "12.3\u00b0"},
                    AngleCase{"negative", -2.5, ".", "-2.5\u00b0"},
                    AngleCase{"tiny_negative_reads_zero", -0.04, ".", "0.0\u00b0"},
                    AngleCase{"comma_locale", 12.34, ",", "12,3\u00b0"},
                    AngleCase{"separator_of_two_bytes_kept_as_point", 1.25, "\u066b", "1.2\u00b0"},
                    AngleCase{"limit", 45, ".", "45.0\u00b0"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace vantrel::ui::canvas
