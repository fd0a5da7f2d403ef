// The paint slots on the software GPU: masks bound to canvas layers, the canvas growing, and the
// sync redrawing only what changed (layers read back to check what they hold). The photo is
// 257 × 129 pixels so that strokes cross the canvas's tile borders.
#include "app/editor/masks/paint_slots.hpp"
#include "app/editor/masks/strokes.hpp"
#include "engine/shaders/canvas_layer.hpp"

#include <limits>

namespace vantrel::image_develop::masks {
namespace {

using irisel::shaders::MaskCanvas;
using vantrel_core::edit::Mask;
using vantrel_core::edit::PaintOp;
using vantrel_core::edit::Stroke;

constexpr std::uint32_t kW = 257, kH = 129;

SharedOp stroke_op(std::vector<Stroke::Point> points, bool erase = false) {
    Stroke s;
    s.radius = 0.05f;
    s.hardness = 0.5f;
    s.flow = 1.0f;
    s.erase = erase;
    s.points = std::move(points);
    return std::make_shared<const PaintOp>(PaintOp{std::move(s)});
}

// Strokes across the photo at a height (fraction of 65535).
SharedOp across(std::uint16_t y, bool erase = false) { return stroke_op({{3000, y}, {62000, y}}, erase); }

Mask painted(std::uint64_t id, std::vector<SharedOp> ops) {
    Mask m;
    m.id = id;
    m.paint = std::move(ops);
    return m;
}

class PaintSlotsTest : public irisel::testing::CanvasTest {
protected:
    paint_slots::SyncWork sync_with(const std::vector<Mask>& masks) { return paint_slots::sync(table, context(), kW, kH, masks); }
    irisel::testing::CanvasTexels layer(std::uint32_t index) { return read_canvas_layer(*table.canvas, index); }
    // What a fresh canvas holds after drawing these operations in order.
    irisel::testing::CanvasTexels drawn_alone(const std::vector<SharedOp>& ops) {
        PaintSlots fresh;
        paint_slots::sync(fresh, context(), kW, kH, {painted(1, ops)});
        return read_canvas_layer(*fresh.canvas, 0);
    }
    PaintSlots table;
};

TEST_F(PaintSlotsTest, AMaskWhosePaintEmptiesLosesItsSlotAndItsLayerIsCleared) {
    std::vector<Mask> masks{painted(7, {across(20000)})};
    auto work = sync_with(masks);
    EXPECT_EQ(work.drawn, 1u);
    ASSERT_EQ(paint_slots::slot_of(table, 7), 0u);
    EXPECT_GT(layer(0).total_coverage(), 100.0f);
    const auto revision = table.revision;
    masks[0].paint.clear();
    work = sync_with(masks);
    EXPECT_EQ(work.cleared, 1u);
    EXPECT_FALSE(paint_slots::slot_of(table, 7));
    EXPECT_GT(table.revision, revision);
    EXPECT_EQ(layer(0).total_coverage(), 0.0f);
}

TEST_F(PaintSlotsTest, UndoingTheLastStrokeRestoresFromTheCanvasWithoutDrawing) {
    const auto first = across(20000), second = across(45000);
    std::vector<Mask> masks{painted(1, {first})};
    sync_with(masks);
    const auto before = layer(0);
    masks[0].paint.push_back(second);
    auto work = sync_with(masks);
    EXPECT_EQ(work.drawn, 1u) << "an appended stroke is drawn alone";
    ASSERT_NE(layer(0), before);
    const auto revision = table.revision;
    masks[0].paint.pop_back();
    work = sync_with(masks);
    EXPECT_EQ(work.undone, 1u);
    EXPECT_EQ(work.drawn, 0u);
    EXPECT_GT(table.revision, revision);
    EXPECT_EQ(layer(0), before);
}

TEST_F(PaintSlotsTest, RemovingAnOlderStrokeRedrawsTheRest) {
    const auto first = across(20000), second = across(45000);
    std::vector<Mask> masks{painted(1, {first, second})};
    sync_with(masks);
    masks[0].paint.erase(masks[0].paint.begin());
    const auto work = sync_with(masks);
    EXPECT_EQ(work.undone, 0u);
    EXPECT_EQ(work.drawn, 1u);
    EXPECT_EQ(layer(0), drawn_alone({second}));
}

TEST_F(PaintSlotsTest, AStrokeCommittedWhilePaintingNeedsNoDrawingAndUndoesCheaply) {
    std::vector<Mask> masks{painted(1, {across(20000)})};
    sync_with(masks);
    const auto before = layer(0);
    // What the gestures do: the stroke painted live into the bound layer, then committed.
    MaskEditor session;
    session.paint_slots = std::move(table);
    session.selected = 1;
    const auto bound = paint_slots::slot_for(session.paint_slots, context(), kW, kH, 1);
    ASSERT_TRUE(bound);
    Stroke live = std::get<Stroke>(across(45000)->value);
    bound->first->begin_stroke(context(), bound->second, false);
    bound->first->paint_dabs(context(), bound->second,
                             irisel::shaders::stroke::dabs_along({{0, 0}, live.radius, live.hardness, live.flow, false},
                                                                 {{3000 / 65535.0f, 45000 / 65535.0f}, {62000 / 65535.0f, 45000 / 65535.0f}},
                                                                 kW, kH));
    session.gesture = Painting{live};
    ASSERT_TRUE(commit_stroke(masks, session));
    EXPECT_TRUE(std::holds_alternative<GestureIdle>(session.gesture));
    ASSERT_EQ(masks[0].paint.size(), 2u);
    table = std::move(session.paint_slots);
    const auto revision = table.revision;
    auto work = sync_with(masks);
    EXPECT_EQ(work.drawn + work.undone + work.cleared, 0u);
    EXPECT_EQ(table.revision, revision);
    EXPECT_EQ(layer(0), drawn_alone(masks[0].paint)) << "live painting and replay agree";
    masks[0].paint.pop_back();
    work = sync_with(masks);
    EXPECT_EQ(work.undone, 1u);
    EXPECT_EQ(layer(0), before);
}

TEST_F(PaintSlotsTest, AFreedSlotIsTakenBeforeTheListGrows) {
    std::vector<Mask> masks{painted(1, {across(20000)}), painted(2, {across(30000)})};
    sync_with(masks);
    EXPECT_EQ(paint_slots::slot_of(table, 1), 0u);
    EXPECT_EQ(paint_slots::slot_of(table, 2), 1u);
    masks[0].paint.clear();
    masks.push_back(painted(3, {across(40000)}));
    sync_with(masks);
    EXPECT_EQ(paint_slots::slot_of(table, 3), 0u);
    EXPECT_EQ(layer(0), drawn_alone({across(40000)}));
}

TEST_F(PaintSlotsTest, ASeventeenthPaintedMaskIsLeftOff) {
    std::vector<Mask> masks;
    for (std::uint64_t id = 1; id <= 17; ++id) masks.push_back(painted(id, {across(static_cast<std::uint16_t>(id * 3000))}));
    const auto work = sync_with(masks);
    EXPECT_EQ(work.drawn, 16u);
    EXPECT_EQ(table.canvas->layer_count(), 16u);
    EXPECT_FALSE(paint_slots::slot_for(table, context(), kW, kH, 17));
    const auto parameters = paint_slots::mask_parameters(table, masks);
    ASSERT_EQ(parameters.layers.size(), 17u);
    EXPECT_EQ(parameters.layers[15].paint_slot, 15u);
    EXPECT_FALSE(parameters.layers[16].paint_slot);
    EXPECT_EQ(parameters.canvas, table.canvas);
    EXPECT_EQ(parameters.canvas_revision, table.revision);
}

// An edit from elsewhere with more painted masks than slots: the masks the masked adjustments
// apply keep their paint wherever they stand, so the photo shows what its export writes; the
// slots left go to the others in list order.
TEST_F(PaintSlotsTest, PastSixteenPaintedMasksTheAppliedOnesHoldSlots) {
    std::vector<Mask> masks;
    for (std::uint64_t id = 1; id <= 40; ++id) masks.push_back(painted(id, {across(static_cast<std::uint16_t>(id * 1500))}));
    for (std::size_t row : {20, 25, 30}) masks[row].adjust.exposure = 0.5f;
    const auto bound = [&] {
        std::vector<std::uint64_t> ids;
        for (const auto& m : masks)
            if (paint_slots::slot_of(table, m.id)) ids.push_back(m.id);
        return ids;
    };
    auto work = sync_with(masks);
    EXPECT_EQ(work.drawn, 16u);
    EXPECT_EQ(bound(), (std::vector<std::uint64_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 21, 26, 31}));
    const auto parameters = paint_slots::mask_parameters(table, masks);
    const auto slot = *parameters.layers[25].paint_slot;
    EXPECT_EQ(layer(slot), drawn_alone(masks[25].paint));

    // Hiding one and giving another an effect moves the paint with them; the slot given up is
    // cleared and taken by the newly applied mask.
    masks[25].visible = false;
    masks[35].adjust.exposure = 0.5f;
    work = sync_with(masks);
    EXPECT_EQ(work.cleared, 1u);
    EXPECT_EQ(work.drawn, 1u);
    EXPECT_EQ(bound(), (std::vector<std::uint64_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 21, 31, 36}));
    EXPECT_EQ(paint_slots::slot_of(table, 36), slot);
    EXPECT_EQ(layer(slot), drawn_alone(masks[35].paint));
}

TEST_F(PaintSlotsTest, TheCanvasGrowsFourEightSixteenKeepingWhatItHolds) {
    std::vector<Mask> masks{painted(1, {across(20000)})};
    sync_with(masks);
    EXPECT_EQ(table.canvas->layer_count(), 4u);
    const auto first = layer(0);
    struct Step {
        std::uint64_t id;
        std::uint32_t layers;
    };
    for (const Step step : {Step{2, 4}, Step{3, 4}, Step{4, 4}, Step{5, 8}, Step{8, 8}, Step{9, 16}}) {
        for (std::uint64_t id = masks.size() + 1; id <= step.id; ++id) masks.push_back(painted(id, {across(30000)}));
        sync_with(masks);
        EXPECT_EQ(table.canvas->layer_count(), step.layers) << "mask " << step.id;
    }
    EXPECT_EQ(layer(0), first);

    // Nine masks synced at once (a photo opened with them) reach the same 16 layers without the
    // smaller canvases on the way: nothing is copied into a canvas.
    int resized = 0;
    device().set_command_hook([&](irisel::gpu::RecordedCommand kind, const std::string& label) {
        if (kind == irisel::gpu::RecordedCommand::copy_texture_to_texture && label == "mask_canvas") ++resized;
    });
    PaintSlots fresh;
    paint_slots::sync(fresh, context(), kW, kH, masks);
    device().set_command_hook({});
    EXPECT_EQ(fresh.canvas->layer_count(), 16u);
    EXPECT_EQ(resized, 0);
    EXPECT_EQ(read_canvas_layer(*fresh.canvas, 0), first);
}

TEST(StrokePoints, QuantisedHalfAwayFromZeroAndClamped) {
    struct Case {
        float fraction;
        std::uint16_t expected;
    };
    // 0.5 × 65535 is 32767.5 exactly: the half goes up.
    for (const Case c : {Case{0.0f, 0}, Case{1.0f, 65535}, Case{-0.5f, 0}, Case{2.0f, 65535}, Case{0.5f, 32768},
                         Case{0.25f, 16384}, Case{std::numeric_limits<float>::quiet_NaN(), 0}})
        EXPECT_EQ(quantise(c.fraction), c.expected) << c.fraction;
}

}  // namespace
}  // namespace vantrel::image_develop::masks
