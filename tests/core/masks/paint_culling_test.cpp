// A window of the mask paint draws only the dabs that reach the texels it draws, and skips the
// parts of a stroke that don't: what it holds there is still exactly what the whole canvas holds.
// The strokes here only just reach the window, from outside it, where a cull by the points alone,
// or by the dabs' centres, would drop their paint.
#include <gtest/gtest.h>

#include <optional>

#include "core/masks/replay_paint.hpp"
#include "engine/shaders/mask_canvas.hpp"
#include "engine/shaders/paint_source.hpp"
#include "tests/core/masks/mask_layer_test.hpp"
#include "tests/engine/gpu_fixture.hpp"

namespace vantrel_core::edit::masks {
namespace paint_culling_test {

using irisel::shaders::MaskCanvas;

using PaintCullingTest = irisel::testing::MaskLayerTest;

std::shared_ptr<const PaintOp> stroke(std::vector<Stroke::Point> points, float radius, float hardness, bool erase = false) {
    Stroke s;
    s.radius = radius;
    s.hardness = hardness;
    s.flow = 0.9f;
    s.erase = erase;
    s.points = std::move(points);
    return std::make_shared<const PaintOp>(PaintOp{std::move(s)});
}

// A point at texel (x, y) of a 300 × 200 photo, whose canvas is the photo's size.
Stroke::Point at(double x, double y) {
    return {static_cast<std::uint16_t>(x / 300.0 * 65535.0 + 0.5), static_cast<std::uint16_t>(y / 200.0 * 65535.0 + 0.5)};
}

TEST_F(PaintCullingTest, PaintThatOnlyJustReachesAWindowIsDrawnThere) {
    constexpr std::uint32_t width = 300, height = 200;
    // The window: 64 texels from (100, 60); some cases draw only a part of it. A radius of 0.05
    // is 15 texels: a dab 13 texels outside the window's edge reaches 2 texels into it, with the
    // faint end of a soft brush's feather.
    struct Case {
        const char* name;
        std::vector<std::shared_ptr<const PaintOp>> paint;
        std::optional<irisel::shaders::TexelSpan> across, down;  // the texels drawn, when fewer than the window's
    };
    const std::vector<Case> cases = {
        {"soft, from the left", {stroke({at(87, 70), at(87, 110)}, 0.05f, 0.0f)}},
        {"soft, from the right", {stroke({at(177, 70), at(177, 110)}, 0.05f, 0.0f)}},
        {"soft, from above", {stroke({at(120, 47)}, 0.05f, 0.0f)}},
        {"soft, from below", {stroke({at(120, 137), at(150, 137)}, 0.05f, 0.0f)}},
        {"soft, at a corner", {stroke({at(92, 52)}, 0.05f, 0.0f)}},
        {"hard, from the left", {stroke({at(87, 70), at(87, 110)}, 0.05f, 0.95f)}},
        // Both ends far outside, on either side: only the dabs between them cross the window.
        {"across, ends outside", {stroke({at(20, 90), at(280, 95)}, 0.01f, 0.5f)}},
        // A stroke that jumps past the window: the segment's ends miss it, its dabs don't.
        {"jump past a corner", {stroke({at(60, 140), at(140, 20)}, 0.02f, 0.3f)}},
        // Painted over the window, then erased by a stroke that only just reaches in.
        {"erase reaching in",
         {stroke({at(90, 90), at(170, 90)}, 0.1f, 0.5f), stroke({at(87, 70), at(87, 120)}, 0.05f, 0.2f, true)}},
        // Only texels 120 to 140 across and 70 to 90 down are drawn: paint just reaching them.
        {"soft, into a part drawn", {stroke({at(107, 80)}, 0.05f, 0.0f)}, irisel::shaders::TexelSpan{120, 140},
         irisel::shaders::TexelSpan{70, 90}},
        {"hard, into a part drawn from below", {stroke({at(130, 103)}, 0.05f, 0.9f)}, irisel::shaders::TexelSpan{120, 140},
         irisel::shaders::TexelSpan{70, 90}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Mask mask;
        mask.adjust.exposure = 0.5f;
        mask.paint = c.paint;
        const auto parameters = replay_paint(width, height, {mask});
        ASSERT_TRUE(parameters.paint);
        const auto whole = irisel::shaders::draw_whole(context(), *parameters.paint);
        auto part = MaskCanvas::create_part(context(), width, height, 1, 64);
        part->place(context(), irisel::shaders::place_window(100, width, 64), irisel::shaders::place_window(60, height, 64));
        if (c.across) part->limit(*c.across, *c.down);
        const MaskCanvas::Box drawn = part->drawn();
        const std::vector<bool> painted = parameters.paint->draw(context(), *part);
        ASSERT_EQ(painted.size(), 1u);
        EXPECT_TRUE(painted[0]);

        const auto a = read_layer(*part, 0), b = read_layer(*whole, 0);
        const auto pw = part->texture.width();
        std::size_t differing = 0, reached = 0;
        for (std::uint32_t y = drawn.y0; y < drawn.y1; ++y)
            for (std::uint32_t x = drawn.x0; x < drawn.x1; ++x) {
                const std::size_t i = (std::size_t{y - part->down().origin} * pw + (x - part->across().origin)) * 2;
                const std::size_t j = (std::size_t{y} * width + x) * 2;
                differing += a[i] != b[j] || a[i + 1] != b[j + 1];
                reached += b[j] != 0 || b[j + 1] != 0;
            }
        EXPECT_EQ(differing, 0u);
        // The whole canvas does hold paint there: the case reaches in.
        EXPECT_GT(reached, 0u);
    }
}

// A part drawn is what its window draws; outside it, paint that reaches no drawn texel leaves
// the layer unpainted there.
TEST_F(PaintCullingTest, PaintReachingOnlyTheWindowOutsideThePartDrawnPaintsNothing) {
    Mask mask;
    mask.adjust.exposure = 0.5f;
    mask.paint = {stroke({at(105, 65), at(105, 120)}, 0.01f, 0.5f)};  // 3 texels: far from texel 120
    const auto parameters = replay_paint(300, 200, {mask});
    auto part = MaskCanvas::create_part(context(), 300, 200, 1, 64);
    part->place(context(), irisel::shaders::place_window(100, 300, 64), irisel::shaders::place_window(60, 200, 64));
    EXPECT_EQ(part->drawn(), (MaskCanvas::Box{100, 60, 164, 124}));
    EXPECT_EQ(parameters.paint->draw(context(), *part), std::vector<bool>{true});
    part->limit({120, 140}, {70, 90});
    EXPECT_EQ(part->drawn(), (MaskCanvas::Box{120, 70, 141, 91}));
    EXPECT_EQ(parameters.paint->draw(context(), *part), std::vector<bool>{false});
    // A new place draws the whole window again.
    part->place(context(), irisel::shaders::place_window(100, 300, 64), irisel::shaders::place_window(60, 200, 64));
    EXPECT_EQ(part->drawn(), (MaskCanvas::Box{100, 60, 164, 124}));
}

}  // namespace paint_culling_test
}  // namespace vantrel_core::edit::masks
