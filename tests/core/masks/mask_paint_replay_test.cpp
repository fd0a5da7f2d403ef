// Replaying an edit's mask paint onto a fresh canvas: paint slots, strokes read back from the
// edit's JSON against live painting, fills and strokes in order.
#include <gtest/gtest.h>

#include <cstring>

#include "base/half.hpp"
#include "records/edit/edit.hpp"
#include "core/masks/replay_paint.hpp"
#include "engine/shaders/paint_source.hpp"
#include "tests/engine/gpu_fixture.hpp"

namespace vantrel_core::edit::masks {
namespace mask_paint_replay_test {

using irisel::shaders::MaskCanvas;
using irisel::testing::GpuTest;

constexpr std::uint32_t kW = 96, kH = 64;

std::shared_ptr<const PaintOp> stroke_op(std::vector<Stroke::Point> points, bool erase = false, float flow = 0.9f) {
    Stroke s;
    s.radius = 0.06f;
    s.hardness = 0.4f;
    s.flow = flow;
    s.erase = erase;
    s.points = std::move(points);
    return std::make_shared<const PaintOp>(PaintOp{std::move(s)});
}

std::shared_ptr<const PaintOp> fill_op(std::uint8_t value) {
    return std::make_shared<const PaintOp>(PaintOp{*Fill::make(2, 2, {value, value, value, value})});
}

Mask painted(std::vector<std::shared_ptr<const PaintOp>> ops) {
    Mask m;
    m.paint = std::move(ops);
    m.adjust.exposure = 1.0f;
    return m;
}

class MaskPaintReplayTest : public GpuTest {
protected:
    // The whole canvas of the replayed paint, or none without paint.
    static std::shared_ptr<MaskCanvas> whole(const irisel::shaders::MaskParameters& p) {
        return p.paint ? irisel::shaders::draw_whole(context(), *p.paint) : nullptr;
    }
    static std::vector<std::uint16_t> read_layer(const MaskCanvas& canvas, std::uint32_t layer) {
        const auto w = canvas.texture.width(), h = canvas.texture.height();
        const std::uint32_t row = (w * 4 + 255) / 256 * 256;
        auto buffer = device().create_buffer({"replay_read", std::uint64_t{row} * h,
                                              irisel::gpu::BufferUsage::copy_src | irisel::gpu::BufferUsage::copy_dst});
        auto encoder = device().create_command_encoder("replay_read");
        encoder.copy_texture_to_buffer({canvas.texture, 0, {0, 0, layer}}, buffer, {0, row, h}, {w, h, 1});
        queue().submit(encoder.finish());
        const auto bytes = read_buffer(buffer);
        std::vector<std::uint16_t> out(std::size_t{w} * h * 2);
        for (std::uint32_t y = 0; y < h; ++y) std::memcpy(&out[std::size_t{y} * w * 2], bytes.data() + std::size_t{y} * row, w * 4);
        return out;
    }
    static float coverage(const std::vector<std::uint16_t>& t, std::uint32_t x, std::uint32_t y) {
        return base::half_to_float(t[(std::size_t{y} * kW + x) * 2 + 1]);
    }
    static float value(const std::vector<std::uint16_t>& t, std::uint32_t x, std::uint32_t y) {
        return base::half_to_float(t[(std::size_t{y} * kW + x) * 2]);
    }
};

TEST_F(MaskPaintReplayTest, PaintSlotsFollowThePaintedMasks) {
    auto none = replay_paint(kW, kH, {});
    EXPECT_TRUE(none.layers.empty());
    EXPECT_FALSE(whole(none));
    EXPECT_EQ(none.canvas_revision, 1u);

    Mask plain;
    plain.opacity = 0.5f;
    plain.invert = true;
    auto unpainted = replay_paint(kW, kH, {plain, plain});
    ASSERT_EQ(unpainted.layers.size(), 2u);
    EXPECT_FALSE(whole(unpainted));
    EXPECT_FALSE(unpainted.layers[0].paint_slot);
    EXPECT_EQ(unpainted.layers[1].opacity, 0.5f);
    EXPECT_TRUE(unpainted.layers[1].invert);

    auto mixed = replay_paint(kW, kH,
                              {plain, painted({stroke_op({{100, 100}})}), plain, painted({fill_op(200)})});
    ASSERT_EQ(mixed.layers.size(), 4u);
    ASSERT_TRUE(whole(mixed));
    EXPECT_EQ(whole(mixed)->layer_count(), 2u);
    EXPECT_FALSE(mixed.layers[0].paint_slot);
    EXPECT_EQ(mixed.layers[1].paint_slot, 0u);
    EXPECT_FALSE(mixed.layers[2].paint_slot);
    EXPECT_EQ(mixed.layers[3].paint_slot, 1u);
    EXPECT_EQ(mixed.layers[1].adjust.exposure, 1.0f);
    EXPECT_NEAR(coverage(read_layer(*whole(mixed), 1), 40, 40), 1.0f, 1e-3f);
}

// Only the masks the stage applies read their paint: the others, painted or not and however many,
// get no canvas layer, so the canvas never holds more than 16.
TEST_F(MaskPaintReplayTest, OnlyTheMasksTheStageAppliesGetCanvasLayers) {
    const auto at = [](std::uint16_t x) { return stroke_op({{x, 32768}}); };
    Mask no_effect = painted({at(3000)});
    no_effect.adjust.exposure = 0.0f;
    Mask hidden = painted({at(3000)});
    hidden.visible = false;
    Mask clear = painted({at(3000)});
    clear.opacity = 0.0f;
    Mask shape_only;
    shape_only.adjust.exposure = 1.0f;
    auto replayed = replay_paint(kW, kH,
                                 {no_effect, painted({at(20000)}), hidden, clear, shape_only, painted({fill_op(200)})});
    ASSERT_EQ(replayed.layers.size(), 6u);
    ASSERT_TRUE(whole(replayed));
    EXPECT_EQ(whole(replayed)->layer_count(), 2u);
    const std::optional<std::uint32_t> slots[] = {std::nullopt, 0u, std::nullopt, std::nullopt, std::nullopt, 1u};
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(replayed.layers[i].paint_slot, slots[i]) << i;
    // Layer 0 holds the applied stroke, not the one of the mask before it.
    const auto first = read_layer(*whole(replayed), 0);
    EXPECT_GT(coverage(first, 29, 32), 0.5f);
    EXPECT_EQ(coverage(first, 4, 32), 0.0f);
    EXPECT_NEAR(value(read_layer(*whole(replayed), 1), 40, 40), 200.0f / 255, 2e-3f);

    // None of a thousand painted masks without an effect draws anything.
    auto idle = replay_paint(kW, kH, std::vector<Mask>(1000, no_effect));
    EXPECT_EQ(idle.layers.size(), 1000u);
    EXPECT_FALSE(whole(idle));

    // Of a thousand painted masks that all have one, the first 16 after the hidden ones draw.
    std::vector<Mask> many(1000, painted({at(20000)}));
    for (std::size_t i = 0; i < 20; ++i) many[i].visible = false;
    auto applied = replay_paint(kW, kH, many);
    ASSERT_TRUE(whole(applied));
    EXPECT_EQ(whole(applied)->layer_count(), 16u);
    for (std::size_t i = 0; i < many.size(); ++i) {
        const bool drawn = i >= 20 && i < 36;
        EXPECT_EQ(applied.layers[i].paint_slot, drawn ? std::optional<std::uint32_t>(static_cast<std::uint32_t>(i - 20)) : std::nullopt) << i;
    }
}

TEST_F(MaskPaintReplayTest, StrokeReadFromJsonEqualsLivePainting) {
    const std::vector<Stroke::Point> points = {{6000, 9000}, {20000, 12000}, {21000, 50000}, {60000, 40000}};
    Edit edit;
    edit.masks = {painted({stroke_op(points)})};
    const auto text = edit.to_pretty_json();
    ASSERT_TRUE(text);
    const auto read = Edit::from_json(*text);
    ASSERT_TRUE(read);
    const auto replayed = replay_paint(kW, kH, read->masks);
    ASSERT_TRUE(whole(replayed));

    // Live: the editor feeds the dabs of each new segment, then ends the gesture.
    auto live = MaskCanvas::create(context(), kW, kH, 1);
    const auto& s = std::get<Stroke>(edit.masks[0].paint[0]->value);
    const irisel::shaders::BrushDab brush{{0, 0}, s.radius, s.hardness, s.flow, s.erase};
    std::optional<irisel::shaders::stroke::Point> previous;
    for (const auto& p : points) {
        const irisel::shaders::stroke::Point q{p[0] / 65535.0f, p[1] / 65535.0f};
        live->paint_dabs(context(), 0, irisel::shaders::stroke::segment_dabs(brush, previous, q, kW, kH));
        previous = q;
    }
    live->end_stroke();
    const auto a = read_layer(*whole(replayed), 0), b = read_layer(*live, 0);
    EXPECT_EQ(a, b);
    EXPECT_GT(coverage(a, 30, 14), 0.5f);  // the stroke is there at all
}

// A stroke of more dabs than one batch is replayed batch by batch, never holding all its dabs:
// the canvas is the one all its dabs give in one go.
TEST_F(MaskPaintReplayTest, ALongStrokeIsReplayedInBatchesAsAllItsDabsDrawIt) {
    std::vector<Stroke::Point> points;
    for (std::uint32_t i = 0; i < 150'000; ++i) {
        const std::uint32_t leg = i % 40;
        const std::uint32_t x = 8000 + (i / 40 % 2 == 0 ? leg : 40 - leg) * 1200;
        points.push_back({static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(10000 + (i * 7) % 45000)});
    }
    const auto op = stroke_op(points, false, 0.02f);
    const auto replayed = replay_paint(kW, kH, {painted({op})});
    ASSERT_TRUE(whole(replayed));

    const auto& s = std::get<Stroke>(op->value);
    std::vector<irisel::shaders::stroke::Point> at;
    for (const auto& p : points) at.push_back({p[0] / 65535.0f, p[1] / 65535.0f});
    const auto dabs = irisel::shaders::stroke::dabs_along({{0, 0}, s.radius, s.hardness, s.flow, s.erase}, at, kW, kH);
    ASSERT_GT(dabs.size(), std::size_t{2} << 16) << "more than two batches";
    auto all = MaskCanvas::create(context(), kW, kH, 1);
    all->begin_stroke(context(), 0, false);
    all->paint_dabs(context(), 0, dabs);
    all->end_stroke();
    EXPECT_EQ(read_layer(*whole(replayed), 0), read_layer(*all, 0));
}

TEST_F(MaskPaintReplayTest, OperationsApplyInOrder) {
    // A stroke without points paints nothing and leaves nothing to take back.
    auto empty = replay_paint(kW, kH, {painted({stroke_op({})})});
    ASSERT_TRUE(whole(empty));
    EXPECT_EQ(coverage(read_layer(*whole(empty), 0), 48, 32), 0.0f);
    EXPECT_FALSE(whole(empty)->undo_stroke(context(), 0));

    // A fill, then an erasing stroke over it: the stroke is painted over the fill.
    auto over = replay_paint(kW, kH, {painted({fill_op(255), stroke_op({{32768, 32768}}, true, 1.0f)})});
    const auto t = read_layer(*whole(over), 0);
    EXPECT_EQ(coverage(t, 48, 32), 1.0f);
    EXPECT_LT(value(t, 48, 32), 0.01f);
    EXPECT_NEAR(value(t, 2, 2), 1.0f, 1e-3f);

    // A stroke, then a fill: the fill replaces it.
    auto replaced = replay_paint(kW, kH, {painted({stroke_op({{32768, 32768}}), fill_op(0)})});
    const auto r = read_layer(*whole(replaced), 0);
    EXPECT_EQ(value(r, 48, 32), 0.0f);
    EXPECT_EQ(coverage(r, 48, 32), 1.0f);
}

TEST_F(MaskPaintReplayTest, FillsLargerThanTheLayerDrawTheSameMask) {
    // Noise larger than the layer on both sides: the same mask as the fill pass's own sampling.
    constexpr std::uint32_t fw = 301, fh = 203;
    std::vector<std::uint8_t> noise(std::size_t{fw} * fh);
    std::uint32_t seed = 7;
    for (auto& v : noise) v = static_cast<std::uint8_t>((seed = seed * 1664525u + 1013904223u) >> 24);
    auto replayed = replay_paint(kW, kH, {painted({std::make_shared<const PaintOp>(PaintOp{*Fill::make(fw, fh, noise)})})});
    auto direct = MaskCanvas::create(context(), kW, kH, 1);
    direct->fill_layer(context(), 0, fw, fh, noise);
    const auto a = read_layer(*whole(replayed), 0), b = read_layer(*direct, 0);
    float most = 0;
    for (std::uint32_t y = 0; y < kH; ++y)
        for (std::uint32_t x = 0; x < kW; ++x) most = std::max(most, std::abs(value(a, x, y) - value(b, x, y)));
    EXPECT_LE(most, 1.5f / 255);

    // A ramp wider than any texture the device takes, and only two rows tall: still drawn.
    constexpr std::uint32_t wide = 40000;
    std::vector<std::uint8_t> ramp(std::size_t{wide} * 2);
    for (std::uint32_t x = 0; x < wide; ++x) ramp[x] = ramp[wide + x] = static_cast<std::uint8_t>(x * 255ull / (wide - 1));
    auto drawn = replay_paint(kW, kH, {painted({std::make_shared<const PaintOp>(PaintOp{*Fill::make(wide, 2, ramp)})})});
    const auto t = read_layer(*whole(drawn), 0);
    for (std::uint32_t x : {0u, 30u, 95u}) {
        SCOPED_TRACE(x);
        const float expected = ((x + 0.5f) * wide / kW - 0.5f) / (wide - 1);
        EXPECT_NEAR(value(t, x, 5), expected, 1.5f / 255);
        EXPECT_NEAR(value(t, x, 60), expected, 1.5f / 255);
        EXPECT_EQ(coverage(t, x, 5), 1.0f);
    }
}

}  // namespace mask_paint_replay_test
}  // namespace vantrel_core::edit::masks
