// The canvas view arithmetic: fitting with margins, zoom limits and snapping, zooming about a
// point, pan clamps and placing a picture before the photo is drawn.
#include "app/editor/view/view_geometry.hpp"

#include "tests/support/case_name.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

namespace editor_test {
namespace {

using namespace vantrel::editor;

TEST(ViewGeometry, FitLeavesTheMarginAndCentresInTheUncoveredCanvas) {
    const Bounds photo{0, 0, 1000, 500};
    EXPECT_EQ(view::margin_pixels(false, 1), 32);
    EXPECT_EQ(view::margin_pixels(true, 1), 64);
    EXPECT_EQ(view::margin_pixels(false, 2), 64);
    EXPECT_EQ(view::margin_pixels(false, 1.25f), 40);

    // 1064 wide less 2 × 32: exactly the photo's width at scale 1.
    const auto fit = view::fit_view(photo, {1064, 1064, 0, 0}, 32, 0.5f);
    EXPECT_FLOAT_EQ(fit.scale, 1);
    EXPECT_FLOAT_EQ(fit.origin_x, -32);
    EXPECT_FLOAT_EQ(fit.origin_y, -282);
    EXPECT_FLOAT_EQ(fit.angle, 0.5f);
    // A panel over the right 300 pixels: the same view, the photo centred in what is left.
    const auto covered = view::fit_view(photo, {1364, 1064, 300, 0}, 32, 0.5f);
    EXPECT_TRUE(view::same_view(fit, covered));
    // The crop tool's 64-pixel margin on the same canvas: the photo a little smaller.
    const auto tool = view::fit_view(photo, {1064, 1064, 0, 0}, 64, 0);
    EXPECT_FLOAT_EQ(tool.scale, 1000.0f / 936.0f);
    EXPECT_NEAR(tool.origin_x, -64 * tool.scale, 1e-3);
    // A canvas smaller than its strips and margins still gives a finite view.
    const auto squeezed = view::fit_view(photo, {10, 10, 50, 50}, 32, 0);
    EXPECT_TRUE(std::isfinite(squeezed.scale));
    EXPECT_FLOAT_EQ(squeezed.scale, 1000);
}

TEST(ViewGeometry, TurnedBoundsHoldTheWholePhoto) {
    const Bounds quarter = view::turned_bounds(400, 200, view::photo_angle(1, 0));
    EXPECT_NEAR(quarter.min_x, 100, 1e-3);
    EXPECT_NEAR(quarter.max_x, 300, 1e-3);
    EXPECT_NEAR(quarter.min_y, -100, 1e-3);
    EXPECT_NEAR(quarter.max_y, 300, 1e-3);
    // Sizes are whole pixels.
    EXPECT_EQ(view::turned_bounds(400.9f, 200.2f, 0), (Bounds{0, 0, 400, 200}));
    EXPECT_FLOAT_EQ(view::photo_angle(0, 90), view::photo_angle(1, 0));
}

struct ZoomCase {
    std::string name;
    float fit_scale;
    float requested;
    float clamped;
    bool snaps;
};

class ZoomLimits : public testing::TestWithParam<ZoomCase> {};

TEST_P(ZoomLimits, ClampAndSnap) {
    const auto& c = GetParam();
    const float clamped = view::clamped_scale(c.fit_scale, c.requested);
    EXPECT_FLOAT_EQ(clamped, c.clamped);
    EXPECT_EQ(view::snaps_to_fit(c.fit_scale, clamped), c.snaps);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ZoomLimits,
    testing::Values(ZoomCase{"closest_is_1600_percent", 4, 0.01f, 0.0625f, false},
                    ZoomCase{"just_inside_fit_snaps", 4, 0.9995f * 4, 0.9995f * 4, true},
                    ZoomCase{"two_tenths_of_a_percent_off_stays", 4, 0.998f * 4, 0.998f * 4, false},
                    ZoomCase{"beyond_fit_is_fit", 4, 10, 4, true},
                    // A photo smaller than the canvas: zooming out stops at 100 % and never snaps.
                    ZoomCase{"small_photo_stops_at_actual_pixels", 0.5f, 10, 1, false},
                    ZoomCase{"small_photo_at_its_fit_does_not_snap", 0.5f, 0.5f, 0.5f, false},
                    ZoomCase{"actual_pixels", 4, 1, 1, false}),
    [](const auto& info) { return test_support::case_name(info.index, info.param.name); });

TEST(ViewGeometry, ZoomKeepsThePointUnderThePointer) {
    const ViewTransform old{10, 20, 2, 0.25f};
    const auto at_corner = view::zoomed_about(old, 1, 0, 0);
    EXPECT_FLOAT_EQ(at_corner.origin_x, 10);
    EXPECT_FLOAT_EQ(at_corner.origin_y, 20);
    EXPECT_FLOAT_EQ(at_corner.scale, 1);
    EXPECT_FLOAT_EQ(at_corner.angle, 0.25f);
    // The photo point under (300, 200) is the same before and after.
    const auto about = view::zoomed_about(old, 0.5f, 300, 200);
    EXPECT_FLOAT_EQ(about.origin_x + 300 * about.scale, old.origin_x + 300 * old.scale);
    EXPECT_FLOAT_EQ(about.origin_y + 200 * about.scale, old.origin_y + 200 * old.scale);
}

struct PanCase {
    std::string name;
    Bounds bounds;
    float scale;
    float x, y;
    float want_x, want_y;
};

class PanClamp : public testing::TestWithParam<PanCase> {};

TEST_P(PanClamp, KeepsPartOfThePhotoInView) {
    const auto& c = GetParam();
    const auto [x, y] = view::clamped_origin(c.bounds, 1000, 800, c.scale, c.x, c.y);
    EXPECT_FLOAT_EQ(x, c.want_x);
    EXPECT_FLOAT_EQ(y, c.want_y);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PanClamp,
    testing::Values(PanCase{"inside_stays", {0, 0, 4000, 3000}, 1, 500, 400, 500, 400},
                    PanCase{"far_left_keeps_96_pixels", {0, 0, 4000, 3000}, 1, -10000, -10000, -904, -704},
                    PanCase{"far_right_keeps_96_pixels", {0, 0, 4000, 3000}, 1, 10000, 10000, 3904, 2904},
                    PanCase{"zoomed_in_keeps_96_canvas_pixels", {0, 0, 4000, 3000}, 0.5f, 10000, 10000, 3952, 2952},
                    PanCase{"narrow_photo_keeps_half", {0, 0, 100, 60}, 1, 10000, 10000, 50, 30},
                    PanCase{"turned_bounds", {-50, -80, 350, 220}, 1, -10000, 10000, -954, 124}),
    [](const auto& info) { return test_support::case_name(info.index, info.param.name); });

// The develop canvas of a 1360 × 800 window: the panel covers 324 pixels on the right, the
// filmstrip 88 at the bottom; 1036 × 712 of it show the photo.
constexpr CanvasArea kDevelopCanvas{1360, 800, 324, 88};

struct CarryCase {
    std::string name;
    OpeningPlacement kept;
    std::uint32_t width, height;
    float want_x, want_y;
};

class CarriedView : public testing::TestWithParam<CarryCase> {};

// What the photo covers of the visible part of the canvas, as a share of it.
float covered_share(const Bounds& photo, float x, float y, float scale) {
    const auto [vw, vh] = view::visible_area(kDevelopCanvas);
    const float left = std::max(photo.min_x, x), right = std::min(photo.max_x, x + vw * scale);
    const float top = std::max(photo.min_y, y), bottom = std::min(photo.max_y, y + vh * scale);
    return std::max(0.0f, right - left) * std::max(0.0f, bottom - top) / (vw * scale * vh * scale);
}

TEST_P(CarriedView, KeepsTheCentreAndFillsTheView) {
    const auto& c = GetParam();
    const Bounds photo{0, 0, static_cast<float>(c.width), static_cast<float>(c.height)};
    const auto [x, y] = view::carried_origin(c.kept, c.width, c.height, photo, kDevelopCanvas);
    EXPECT_NEAR(x, c.want_x, 1e-2);
    EXPECT_NEAR(y, c.want_y, 1e-2);
    // As much of the view shows photo as the photo can fill, however it was left.
    const auto [vw, vh] = view::visible_area(kDevelopCanvas);
    const float can = std::min(1.0f, c.width / (vw * c.kept.scale)) * std::min(1.0f, c.height / (vh * c.kept.scale));
    EXPECT_NEAR(covered_share(photo, x, y, c.kept.scale), can, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CarriedView,
    testing::Values(
        // 100 % in the middle of a 1200 × 800 photo onto the next one: the same view.
        CarryCase{"same_size_centre", {0.5f, 0.5f, 1200, 800, 1}, 1200, 800, 600 - 518, 400 - 356},
        // At the left edge of a 2400 × 1600 photo: its fraction falls left of a 1200 × 800 one.
        CarryCase{"left_edge_onto_smaller", {518.0f / 2400, 0.5f, 2400, 1600, 1}, 1200, 800, 0, 44},
        CarryCase{"bottom_right_onto_smaller", {0.95f, 0.97f, 2400, 1600, 1}, 1200, 800, 164, 88},
        // A double click near the top left corner of a fitted photo left black above and left.
        CarryCase{"double_click_near_corner", {0.3f, 0.3f, 1200, 800, 1}, 1200, 800, 0, 0},
        CarryCase{"onto_larger_stays", {0.25f, 0.75f, 1200, 800, 1}, 2400, 1600, 600 - 518, 1200 - 356},
        // A photo narrower than the view stays whole in it: centred by a centred view, at the
        // near edge when the view was off to one side.
        CarryCase{"onto_portrait", {0.5f, 0.5f, 1200, 800, 1}, 800, 1200, 400 - 518, 600 - 356},
        CarryCase{"onto_small_centred", {0.5f, 0.5f, 1200, 800, 1}, 600, 400, 300 - 518, 200 - 356},
        CarryCase{"onto_small_off_side", {0.9f, 0.1f, 1200, 800, 1}, 600, 400, 0, 400 - 712},
        // Zoomed in to 200 % with the wheel: half the photo pixels per view pixel.
        CarryCase{"wheel_200_percent", {0.98f, 0.5f, 1200, 800, 0.5f}, 1200, 800, 1200 - 518, 400 - 178},
        // Zoomed out below the fit of a large photo onto a small one: whole and centred.
        CarryCase{"zoomed_out_onto_small", {0.5f, 0.5f, 6000, 4000, 4}, 1200, 800, 600 - 2072, 400 - 1424}),
    [](const auto& info) { return test_support::case_name(info.index, info.param.name); });

TEST(ViewGeometry, FillingLeavesAViewThatFillsAlone) {
    const Bounds photo{0, 0, 1200, 800};
    // Inside: unchanged; past an edge: back to it; NaN passes through for the pan clamp to meet.
    EXPECT_EQ(view::filled_origin(photo, kDevelopCanvas, 1, 100, 50), (std::pair{100.0f, 50.0f}));
    EXPECT_EQ(view::filled_origin(photo, kDevelopCanvas, 1, -300, 500), (std::pair{0.0f, 88.0f}));
    // Covered strips larger than the canvas leave a view of one pixel.
    EXPECT_EQ(view::visible_area({100, 100, 300, 300}), (std::pair{1.0f, 1.0f}));
    // Turned bounds start left of 0.
    EXPECT_EQ(view::filled_origin({-50, -80, 1350, 880}, kDevelopCanvas, 1, -1000, -1000), (std::pair{-50.0f, -80.0f}));
}

TEST(ViewGeometry, PictureTakesTheOpeningPlacementOnlyWhenItsAspectMatches) {
    const CanvasArea canvas{1064, 864, 0, 0};
    const OpeningPlacement opening{0.5f, 0.5f, 3000, 2000, 2};
    // Within 2 %: placed where the last photo was, at its scale.
    const auto kept = view::place_picture(1490, 1000, opening, canvas, 32, 1);
    EXPECT_DOUBLE_EQ(kept.width, 1500);
    EXPECT_DOUBLE_EQ(kept.height, 1000);
    EXPECT_DOUBLE_EQ(kept.x, -(1500.0 - 0.5 * 1064 * 2) / 2);
    // Left near the last photo's corner: placed where the photo itself will land, filling the view.
    const auto corner = view::place_picture(1490, 1000, OpeningPlacement{0.05f, 0.95f, 3000, 2000, 2}, canvas, 32, 1);
    EXPECT_DOUBLE_EQ(corner.x, 0);
    EXPECT_DOUBLE_EQ(corner.y, -(2000.0 - 864 * 2) / 2);
    // Turned by a quarter: the placement is taken with its sides swapped.
    const auto turned = view::place_picture(1000, 1490, opening, canvas, 32, 1);
    EXPECT_DOUBLE_EQ(turned.width, 1000);
    EXPECT_DOUBLE_EQ(turned.height, 1500);
    // 7 % off either way: fitted like the photo, centred with the margin.
    const auto fitted = view::place_picture(1400, 1000, opening, canvas, 32, 1);
    const auto plain = view::place_picture(1400, 1000, std::nullopt, canvas, 32, 1);
    EXPECT_DOUBLE_EQ(fitted.width, plain.width);
    EXPECT_DOUBLE_EQ(fitted.x, plain.x);
    EXPECT_NEAR(plain.width, 1000, 1e-3);
    EXPECT_NEAR(plain.x, 32, 1e-3);
    EXPECT_NEAR(plain.y + plain.height / 2, 432, 1e-3);
    // Logical pixels on a doubled screen: half the lengths.
    const auto doubled = view::place_picture(1400, 1000, std::nullopt, {2128, 1728, 0, 0}, 64, 2);
    EXPECT_NEAR(doubled.width, plain.width, 1e-3);
}

}  // namespace
}  // namespace editor_test
