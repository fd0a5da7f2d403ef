// The mask canvas on lavapipe: dabs, stroke compositing, max-blended coverage, fills, clears,
// the one-step undo and resizing.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/shaders/mask_canvas.hpp"
#include "engine/shaders/canvas_layer.hpp"

namespace irisel::shaders {
namespace mask_canvas_test {


// r is the painted value and g the coverage. Erasing takes r to 0 and leaves g, so (0, 1) means
// erased while (0, 0) means untouched.
struct Texel {
    float r, g;
};

// CPU reference for the dab falloff. The edges must differ, since equal ones would divide by zero.
float smoothstep(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Centre and radius are fractions of the canvas, not texels: on the 64 × 64 canvas a radius of
// 0.125 is 8 texels.
BrushDab dab(float x, float y, float radius, float hardness, float flow, bool erase = false) {
    return {{x, y}, radius, hardness, flow, erase};
}

class MaskCanvasTest : public irisel::testing::CanvasTest {
protected:
    static constexpr std::uint32_t kSize = 64;

    std::shared_ptr<MaskCanvas> make(std::uint32_t layers = 2) { return MaskCanvas::create(context(), kSize, kSize, layers); }

    // Zips the separate value and coverage planes by index. The result is row by row, the order
    // at() relies on.
    static std::vector<Texel> read_layer(const MaskCanvas& canvas, std::uint32_t layer) {
        const auto texels = read_canvas_layer(canvas, layer);
        std::vector<Texel> out;
        for (std::size_t i = 0; i < texels.value.size(); ++i) out.push_back({texels.value[i], texels.coverage[i]});
        return out;
    }

    // Row-major lookup that holds for kSize-wide layers, with x and y below kSize: (32, 16) is
    // element 16 · 64 + 32 = 1056.
    static Texel at(const std::vector<Texel>& t, std::uint32_t x, std::uint32_t y) { return t[y * kSize + x]; }

    static bool all_zero(const std::vector<Texel>& t) {
        return std::all_of(t.begin(), t.end(), [](Texel v) { return v.r == 0.0f && v.g == 0.0f; });
    }

    // Paints one complete stroke. No begin_stroke is needed, because the first dabs open the
    // stroke themselves, and end_stroke closes it so that each call becomes an undo step of its
    // own.
    void paint(MaskCanvas& canvas, std::uint32_t layer, std::vector<BrushDab> dabs) {
        canvas.paint_dabs(context(), layer, dabs);
        canvas.end_stroke();
    }
};

TEST_F(MaskCanvasTest, CanvasOfALargePhotoIsCappedAt4096) {
    auto canvas = MaskCanvas::create(context(), 6000, 4000, 1);
    EXPECT_EQ(canvas->texture.width(), 4096u);
    // 4000 · 4096 / 6000 = 2730.67, rounded to 2731.
    EXPECT_EQ(canvas->texture.height(), 2731u);
    EXPECT_EQ(canvas->layer_count(), 1u);
    // The canvas still remembers the size of the photo, not its own capped size.
    EXPECT_EQ(canvas->image_size[0], 6000u);
    // A request for no layers still gets one.
    EXPECT_EQ(MaskCanvas::create(context(), 3000, 2000, 0)->layer_count(), 1u);
}

TEST_F(MaskCanvasTest, OneDabFollowsItsFalloff) {
    auto canvas = make();
    // The dab is centred on (32, 16) with a radius of 8 texels. Hardness 0.5 keeps the full flow
    // of 0.8 out to 4 texels, and the falloff runs from there to the rim.
    paint(*canvas, 1, {dab(0.5f, 0.25f, 0.125f, 0.5f, 0.8f)});
    EXPECT_TRUE(all_zero(read_layer(*canvas, 0)));
    const auto t = read_layer(*canvas, 1);
    for (std::uint32_t y = 0; y < kSize; ++y)
        for (std::uint32_t x = 0; x < kSize; ++x) {
            // Distance from the texel's centre in radii. Texel (38, 16) is 6.52 texels away, so d
            // is 0.815 and c about 0.248. Past the rim c is 0, so the loop also checks that
            // nothing spills outside the dab.
            const float d = std::hypot((x + 0.5f) - 32.0f, (y + 0.5f) - 16.0f) / 8.0f;
            const float c = 0.8f * (1.0f - smoothstep(0.5f, 1.0f, d));
            ASSERT_NEAR(at(t, x, y).g, c, 2e-3f) << x << "," << y;
            // On an empty layer the value equals the coverage, since the stroke blends from 0
            // towards 1 by the coverage.
            ASSERT_NEAR(at(t, x, y).r, c, 2e-3f) << x << "," << y;
        }
}

TEST_F(MaskCanvasTest, OverlappingDabsKeepTheStrongestNotTheSum) {
    auto canvas = make();
    std::vector<BrushDab> dabs;
    for (int i = 0; i < 8; ++i) dabs.push_back(dab(0.5f, 0.5f, 0.25f, 1.0f, 0.5f));
    dabs.push_back(dab(0.5f, 0.5f, 0.25f, 1.0f, 7.0f));   // flow above 1 paints as 1 ...
    dabs.push_back(dab(0.1f, 0.1f, 0.05f, 1.0f, -1.0f));  // ... and a negative flow as 0
    paint(*canvas, 0, dabs);
    const auto t = read_layer(*canvas, 0);
    EXPECT_NEAR(at(t, 32, 32).g, 1.0f, 1e-3f);
    // The negative-flow dab is centred at 0.1 · 64 = 6.4 with a radius of 3.2 texels, so (6, 6)
    // would show it if it painted.
    EXPECT_EQ(at(t, 6, 6).g, 0.0f);
    // Without the clear, the full coverage left by the first stroke would hide the 0.5 expected
    // next.
    canvas->clear_layer(context(), 0);
    // Both dabs cover the centre at 0.5. Adding them would give 1 and blending one over the other
    // 0.75, so 0.5 proves that the stronger one is kept.
    paint(*canvas, 0, {dab(0.5f, 0.5f, 0.25f, 1.0f, 0.5f), dab(0.52f, 0.5f, 0.25f, 1.0f, 0.5f)});
    EXPECT_NEAR(at(read_layer(*canvas, 0), 32, 32).g, 0.5f, 1e-3f);
}

TEST_F(MaskCanvasTest, EraseAfterPaintLeavesCoverageWithoutValue) {
    auto canvas = make();
    paint(*canvas, 0, {dab(0.5f, 0.5f, 0.25f, 1.0f, 1.0f)});
    // Erasing is a second stroke, composited over the finished first one.
    paint(*canvas, 0, {dab(0.5f, 0.5f, 0.25f, 1.0f, 1.0f, true)});
    const auto t = read_layer(*canvas, 0);
    EXPECT_EQ(at(t, 32, 32).r, 0.0f);
    EXPECT_EQ(at(t, 32, 32).g, 1.0f);
}

TEST_F(MaskCanvasTest, UndoTakesBackOnlyTheLastStrokeOnce) {
    auto canvas = make();
    paint(*canvas, 0, {dab(0.3f, 0.3f, 0.1f, 1.0f, 1.0f)});
    const auto first = read_layer(*canvas, 0);
    paint(*canvas, 0, {dab(0.7f, 0.7f, 0.1f, 1.0f, 1.0f)});
    // The refused call must also leave the stored step alone, or the next undo would fail.
    EXPECT_FALSE(canvas->undo_stroke(context(), 1));  // another layer
    EXPECT_TRUE(canvas->undo_stroke(context(), 0));
    const auto undone = read_layer(*canvas, 0);
    // Compared exactly, so undo has to bring back the very texels that were there before the
    // stroke.
    for (std::size_t i = 0; i < undone.size(); ++i) ASSERT_EQ(undone[i].g, first[i].g) << i;
    EXPECT_FALSE(canvas->undo_stroke(context(), 0));  // a second time

    paint(*canvas, 1, {dab(0.5f, 0.5f, 0.1f, 1.0f, 1.0f)});
    // The clear touches layer 0 while the stroke was on layer 1: the undo step belongs to the
    // canvas as a whole, and changing another layer drops it too.
    canvas->clear_layer(context(), 0);
    EXPECT_FALSE(canvas->undo_stroke(context(), 1));  // not across a clear
    // A fresh stroke gives the fill below a step to drop.
    paint(*canvas, 1, {dab(0.5f, 0.5f, 0.1f, 1.0f, 1.0f)});
    const std::uint8_t grey[] = {128};
    canvas->fill_layer(context(), 0, 1, 1, grey);
    EXPECT_FALSE(canvas->undo_stroke(context(), 1));  // nor across a fill
}

TEST_F(MaskCanvasTest, MissingLayersAndEmptyBatchesChangeNothing) {
    auto canvas = make();
    canvas->begin_stroke(context(), 0, false);
    canvas->paint_dabs(context(), 0, std::vector{dab(0.5f, 0.5f, 0.1f, 1.0f, 1.0f)});
    // The canvas has layers 0 and 1, so this batch is ignored. Neither it nor the empty batch may
    // end the open stroke on layer 0, which the undo below still takes back.
    canvas->paint_dabs(context(), 5, std::vector{dab(0.5f, 0.5f, 0.1f, 1.0f, 1.0f)});
    canvas->paint_dabs(context(), 0, std::vector<BrushDab>{});
    canvas->end_stroke();
    EXPECT_TRUE(canvas->undo_stroke(context(), 0));
    EXPECT_TRUE(all_zero(read_layer(*canvas, 0)));

    // Beginning a stroke on a missing layer drops the current one without making it restorable.
    canvas->paint_dabs(context(), 0, std::vector{dab(0.5f, 0.5f, 0.1f, 1.0f, 1.0f)});
    canvas->begin_stroke(context(), 9, false);
    canvas->end_stroke();
    EXPECT_FALSE(canvas->undo_stroke(context(), 0));

    // A batch whose box misses the canvas draws nothing.
    canvas->clear_layer(context(), 1);
    // The centre lands at 3 · 64 = 192 with a radius of 6.4 texels, far outside the 64 texels of
    // the canvas.
    paint(*canvas, 1, {dab(3.0f, 3.0f, 0.1f, 1.0f, 1.0f)});
    EXPECT_TRUE(all_zero(read_layer(*canvas, 1)));
}

TEST_F(MaskCanvasTest, FillReplacesTheLayerWithTheResampledMask) {
    auto canvas = make();
    paint(*canvas, 0, {dab(0.5f, 0.5f, 0.3f, 1.0f, 1.0f)});
    const std::uint8_t wrong[] = {1, 2, 3};
    canvas->fill_layer(context(), 0, 2, 2, wrong);  // 3 bytes for 2 × 2: ignored
    EXPECT_NEAR(at(read_layer(*canvas, 0), 32, 32).g, 1.0f, 1e-3f);
    // A fill sets the coverage to 1 across the layer, so an uncovered corner shows that the
    // wrong-sized mask was not applied.
    EXPECT_EQ(at(read_layer(*canvas, 0), 0, 0).g, 0.0f);

    const std::uint8_t ramp[] = {0, 255};
    canvas->fill_layer(context(), 0, 2, 1, ramp);
    const auto t = read_layer(*canvas, 0);
    for (std::uint32_t x = 0; x < kSize; ++x) {
        // x = 0 gives -0.48, clamped to 0; x = 32 gives 0.52; from x = 48 on u is above 1. The
        // outer quarters are therefore flat and the ramp lies between them.
        const float u = (x + 0.5f) / kSize * 2.0f - 0.5f;  // bilinear between the two texel centres
        ASSERT_EQ(at(t, x, 5).g, 1.0f);
        ASSERT_NEAR(at(t, x, 5).r, std::clamp(u, 0.0f, 1.0f), 1e-2f) << x;
    }
}

TEST_F(MaskCanvasTest, ResizeKeepsEveryLayer) {
    auto canvas = make(2);
    paint(*canvas, 1, {dab(0.5f, 0.5f, 0.2f, 1.0f, 1.0f)});
    // Asking for fewer layers than exist doesn't drop any.
    auto smaller = canvas->resize(context(), 1);
    EXPECT_EQ(smaller->layer_count(), 2u);
    auto larger = canvas->resize(context(), 4);
    EXPECT_EQ(larger->layer_count(), 4u);
    EXPECT_EQ(larger->pipelines, canvas->pipelines);
    // resize returns another canvas and leaves the old one readable, so the two can be compared
    // afterwards.
    const auto before = read_layer(*canvas, 1), after = read_layer(*larger, 1);
    for (std::size_t i = 0; i < before.size(); ++i) ASSERT_EQ(after[i].g, before[i].g) << i;
    EXPECT_TRUE(all_zero(read_layer(*larger, 3)));
}

TEST_F(MaskCanvasTest, PaintingSegmentBySegmentEqualsOneBatch) {
    // The centre is a placeholder that the stroke functions replace with positions on the path.
    // Partial hardness and flow matter here: batches composited one over another would show as
    // darker or lighter joints.
    const BrushDab brush = dab(0, 0, 0.05f, 0.3f, 0.7f);
    const std::vector<stroke::Point> points = {{0.1f, 0.2f}, {0.4f, 0.25f}, {0.45f, 0.8f}, {0.9f, 0.6f}};
    auto live = make(1), replayed = make(1);
    std::optional<stroke::Point> previous;
    for (const auto& p : points) {
        // With no previous point this gives a single dab at p. Later calls leave out the segment's
        // start, which the call before has already painted.
        live->paint_dabs(context(), 0, stroke::segment_dabs(brush, previous, p, kSize, kSize));
        previous = p;
    }
    live->end_stroke();
    replayed->begin_stroke(context(), 0, false);
    replayed->paint_dabs(context(), 0, stroke::dabs_along(brush, points, kSize, kSize));
    replayed->end_stroke();
    const auto a = read_layer(*live, 0), b = read_layer(*replayed, 0);
    for (std::size_t i = 0; i < a.size(); ++i) {
        ASSERT_EQ(a[i].r, b[i].r) << i;
        ASSERT_EQ(a[i].g, b[i].g) << i;
    }
    // Guards against two equally empty canvases. The texel's centre (26.5, 14.5) is 1.75 texels
    // from the path point (25.6, 16), with a radius of 3.2, which puts its coverage just above
    // 0.5.
    EXPECT_GT(at(a, 26, 14).g, 0.5f);  // on the path
}

TEST(BrushDabs, Spacing) {
    const BrushDab brush{{0, 0}, 0.1f, 0.5f, 1.0f, false};
    EXPECT_TRUE(stroke::dabs_along(brush, {}, 100, 50).empty());
    auto one = stroke::dabs_along(brush, {{0.3f, 0.4f}}, 100, 50);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].center[0], 0.3f);
    EXPECT_EQ(one[0].radius, 0.1f);
    // Identical points: one more dab at the point.
    EXPECT_EQ(stroke::dabs_along(brush, {{0.3f, 0.4f}, {0.3f, 0.4f}}, 100, 50).size(), 2u);
    // Spacing 0.25 · 0.1 · 100 = 2.5 px over 10 px: 4 dabs, the last at the point.
    auto seg = stroke::segment_dabs(brush, stroke::Point{0.1f, 0.5f}, {0.2f, 0.5f}, 100, 50);
    ASSERT_EQ(seg.size(), 4u);
    // The first dab sits one spacing past the start, 0.1 + 2.5 / 100, because the start belongs to
    // the segment before.
    EXPECT_FLOAT_EQ(seg[0].center[0], 0.125f);
    EXPECT_EQ(seg[3].center[0], 0.2f);
    // Radius 0 still spaces dabs half a pixel apart.
    BrushDab fine = brush;
    fine.radius = 0.0f;
    // 10 px at the minimum spacing of 0.5 px.
    EXPECT_EQ(stroke::segment_dabs(fine, stroke::Point{0.0f, 0.0f}, {0.1f, 0.0f}, 100, 50).size(), 20u);
}

TEST(BrushDabs, VertexRecord) {
    const Dab v = dab_vertex({{0.25f, 0.75f}, 0.1f, 2.0f, std::nanf(""), true}, 200, 100);
    EXPECT_EQ(v.center[0], 0.25f);
    EXPECT_FLOAT_EQ(v.radius[0], 0.1f);
    // The radius is 0.1 · 200 = 20 px, which is 0.2 of the height of 100, so the dab stays round
    // on a canvas that isn't square.
    EXPECT_FLOAT_EQ(v.radius[1], 0.2f);
    EXPECT_EQ(v.params[0], 1.0f);
    // The NaN flow becomes 0. It needs its own handling, since std::clamp passes NaN through.
    EXPECT_EQ(v.params[1], 0.0f);
    EXPECT_EQ(v.params[2], 0.0f);
}

}  // namespace mask_canvas_test
}  // namespace irisel::shaders
