// The arithmetic of one editor frame: physical lengths, the narrow layout, the preview
// resolution with its hysteresis, the zoom texts and the navigator.
#include "app/editor/frame/frame_rules.hpp"

#include "tests/support/case_name.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace editor_test {
namespace {

using namespace vantrel::editor;
using frame::Size;

TEST(FrameRules, LengthsAndTheNarrowLayout) {
    // Halves round up, and scaling comes before rounding: 10.25 at scale 2 is 20.5, hence 21,
    // where rounding first would give 20.
    EXPECT_EQ(frame::to_physical(10.5, 1), 11u);
    EXPECT_EQ(frame::to_physical(10.25, 2), 21u);
    // Negative and NaN lengths become 0, so neither reaches the conversion to an unsigned number.
    EXPECT_EQ(frame::to_physical(-3, 1), 0u);
    EXPECT_EQ(frame::to_physical(std::nan(""), 1), 0u);
    // Too large a length is held at 2^32 - 256, the largest float that still fits in 32 bits.
    EXPECT_EQ(frame::to_physical(1e12, 1), 4'294'967'040u);

    // The limit is 1050 logical pixels, itself excluded. The physical width is divided by the
    // scale first: 2099.8 / 2 = 1049.9 is narrow.
    EXPECT_TRUE(frame::compact_layout(1049.9, 1));
    EXPECT_FALSE(frame::compact_layout(1050, 1));
    EXPECT_TRUE(frame::compact_layout(2099.8, 2));
    EXPECT_FALSE(frame::compact_layout(2100, 2));
    // An unknown width counts as wide.
    EXPECT_FALSE(frame::compact_layout(std::nan(""), 1));
}

struct PreviewCase {
    std::string name;
    // The preview the engine holds now; empty when it has none.
    std::optional<Size> current;
    std::uint32_t canvas_width, canvas_height;
    // What the engine is told: nothing, or the new request (none clears the preview).
    std::optional<std::optional<Size>> change;
};

class PreviewResolution : public testing::TestWithParam<PreviewCase> {};

// A preview may stay while it is at most 1.25 times the requested size. From 1000 wide, a request
// for 800 keeps it (1000 / 800 = 1.25), but 790 gives about 1.27 and asks again. A larger request
// asks too, since the old preview would have to be stretched.
TEST_P(PreviewResolution, AsksOnlyWhenThePreviewNoLongerServes) {
    const auto& c = GetParam();
    // The tighter side decides the fit: on 1100 × 900, 1100 / 4000 = 0.275 is below 900 / 3000 =
    // 0.3, so the request is 1100 × 825.
    const auto request = frame::preview_request(c.canvas_width, c.canvas_height, 4000, 3000);
    EXPECT_EQ(frame::preview_change(c.current, request), c.change);
}

// A 4000 × 3000 photo: fit 0.25 on a 1000 × 800 canvas asks for 1000 × 750.
INSTANTIATE_TEST_SUITE_P(
    Table, PreviewResolution,
    testing::Values(
        PreviewCase{"first_fit_asks", std::nullopt, 1000, 800, std::optional<Size>{Size{1000, 750}}},
        PreviewCase{"same_size_keeps", Size{1000, 750}, 1000, 800, std::nullopt},
        PreviewCase{"larger_canvas_asks_again", Size{1000, 750}, 1100, 900, std::optional<Size>{Size{1100, 825}}},
        PreviewCase{"smaller_within_a_quarter_keeps", Size{1000, 750}, 800, 700, std::nullopt},
        PreviewCase{"smaller_beyond_a_quarter_asks", Size{1000, 750}, 790, 700, std::optional<Size>{Size{790, 593}}},
        // Fit above 0.75: full resolution; a preview that exists is cleared.
        PreviewCase{"near_full_size_clears", Size{1000, 750}, 3200, 2400, std::optional<std::optional<Size>>{std::in_place, std::nullopt}},
        PreviewCase{"near_full_size_without_preview_does_nothing", std::nullopt, 3200, 2400, std::nullopt},
        PreviewCase{"exactly_three_quarters_asks", std::nullopt, 3000, 2250, std::optional<Size>{Size{3000, 2250}}}),
    [](const auto& info) { return test_support::case_name(info.index, info.param.name); });

TEST(FrameRules, ThePreviewIsTheSizeThePhotoIsShownAt) {
    struct Case {
        // Canvas pixels per photo pixel, the inverse of the zoom value used by the editor's view.
        float shown;
        std::optional<Size> preview;
    };
    // Each side is scaled and rounded by itself: 0.1617 gives 646.8 and 485.1, so 647 × 485. At
    // 0.0001 both sides would round to 0 and are raised to 1.
    const Case cases[] = {
        {0.25f, Size{1000, 750}},
        {0.1617f, Size{647, 485}},  // rounded
        {0.75f, Size{3000, 2250}},
        {0.7501f, std::nullopt},  // near full size: the full resolution
        {0.0001f, Size{1, 1}},    // at least a pixel
        {std::nanf(""), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(frame::preview_at_fit(c.shown, 4000, 3000), c.preview) << c.shown;
    // The canvas's request is the same for the fit it gives.
    EXPECT_EQ(frame::preview_request(1000, 800, 4000, 3000), frame::preview_at_fit(0.25f, 4000, 3000));
}

// The zoom value is photo pixels per canvas pixel, so the percentage is 100 / zoom and smaller
// values mean closer in: 0.0625 gives 1600%. A decimal is shown at 9.5% but not at 10% or 33%.
TEST(FrameRules, ZoomTexts) {
    EXPECT_EQ(frame::zoom_label(100 / 9.5f), "9.5%");
    EXPECT_EQ(frame::zoom_label(3), "33%");
    EXPECT_EQ(frame::zoom_label(0.0625f), "1600%");
    EXPECT_EQ(frame::zoom_label(100 / 10.0f), "10%");
    EXPECT_TRUE(frame::shows_actual_pixels(1));
    // A small tolerance absorbs float error in a zoom meant to be exactly 1; 1.0002 is already
    // outside it.
    EXPECT_TRUE(frame::shows_actual_pixels(1.00005f));
    EXPECT_FALSE(frame::shows_actual_pixels(1.0002f));
}

// With a fitted scale of 2, the limit is 2 × 0.98 = 1.96. The zoom must be below it, so 1.96 stays
// hidden and 1.95 shows.
TEST(FrameRules, NavigatorShowsFromTwoPercentInside) {
    const std::optional<ViewTransform> fit = ViewTransform{0, 0, 2, 0};
    EXPECT_FALSE(frame::navigator_shown(false, fit, 2));
    EXPECT_FALSE(frame::navigator_shown(false, fit, 1.96f));
    EXPECT_TRUE(frame::navigator_shown(false, fit, 1.95f));
    // A true first argument hides the navigator however far in the zoom is, and so does a missing
    // fit below.
    EXPECT_FALSE(frame::navigator_shown(true, fit, 0.5f));
    EXPECT_FALSE(frame::navigator_shown(false, std::nullopt, 0.5f));
}

TEST(FrameRules, NavigatorSizeAndViewRectangle) {
    const Bounds wide{0, 0, 4000, 3000};
    // The navigator fits a 200 × 150 box and keeps the photo's proportions. This photo fills it
    // exactly, while the tall one is limited by its height: 150 / 2000 = 0.075, so 75 wide.
    const auto size = frame::navigator_size(wide);
    ASSERT_TRUE(size);
    EXPECT_FLOAT_EQ(size->width, 200);
    EXPECT_FLOAT_EQ(size->height, 150);
    EXPECT_EQ(frame::navigator_pixels(*size, 2), (Size{400, 300}));
    const auto tall = frame::navigator_size({0, 0, 1000, 2000});
    ASSERT_TRUE(tall);
    EXPECT_FLOAT_EQ(tall->width, 75);
    EXPECT_FLOAT_EQ(tall->height, 150);
    // Bounds without area have no navigator.
    EXPECT_FALSE(frame::navigator_size({10, 10, 10, 500}));
    EXPECT_FALSE(frame::navigator_size({10, 10, 500, 10}));
    EXPECT_FALSE(frame::navigator_size({0, 0, std::nanf(""), 10}));

    // An absolute tolerance, because a relative one would allow almost nothing where the expected
    // edge is 0.
    const auto expect_rect = [](const frame::NavigatorRect& got, const frame::NavigatorRect& want) {
        EXPECT_NEAR(got.x, want.x, 1e-4);
        EXPECT_NEAR(got.y, want.y, 1e-4);
        EXPECT_NEAR(got.width, want.width, 1e-4);
        EXPECT_NEAR(got.height, want.height, 1e-4);
    };
    // The navigator's factor is 200 / 4000 = 0.05, so the view's corner (1000, 750) lands at (50,
    // 37.5) and its 1000 × 800 extent becomes 50 × 40. In the next case the left edge falls at
    // -25, so cutting it at 0 leaves 25 of the 50.
    expect_rect(frame::navigator_rect({1000, 750, 1, 0}, wide, 1000, 800, *size), {50, 37.5f, 50, 40});
    // A view past the photo's corner is cut at the navigator's edges.
    expect_rect(frame::navigator_rect({-500, 2800, 1, 0}, wide, 1000, 800, *size), {0, 140, 25, 10});
}

}  // namespace
}  // namespace editor_test
