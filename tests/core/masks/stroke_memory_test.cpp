// Replaying a stroke of many points holds a batch of its dabs at a time, not all of them.
#include <gtest/gtest.h>

#include "core/masks/replay_paint.hpp"
#include "engine/shaders/paint_source.hpp"
#include "records/edit/edit.hpp"
#include "support/new_peak.hpp"
#include "tests/engine/gpu_fixture.hpp"

namespace vantrel_core::edit::masks {
namespace {

using StrokeMemoryTest = irisel::testing::GpuTest;

TEST_F(StrokeMemoryTest, AStrokeOfManyPointsIsDrawnHoldingABatchOfItsDabs) {
    Stroke s;
    s.radius = 0.06f;
    s.hardness = 0.4f;
    s.flow = 0.02f;
    for (std::uint32_t i = 0; i < 600'000; ++i) {
        const std::uint32_t leg = i % 40;
        const std::uint32_t x = 8000 + (i / 40 % 2 == 0 ? leg : 40 - leg) * 1200;
        s.points.push_back({static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(10000 + (i * 7) % 45000)});
    }
    Mask mask;
    mask.paint.push_back(std::make_shared<const PaintOp>(PaintOp{std::move(s)}));
    mask.adjust.exposure = 1.0f;
    const auto replayed = replay_paint(96, 64, {mask});
    ASSERT_TRUE(replayed.paint);
    // The brush's pipelines are made on the first stroke: a short one first.
    Mask dot = mask;
    Stroke one;
    one.radius = 0.06f;
    one.flow = 0.5f;
    one.points = {{30000, 30000}};
    dot.paint = {std::make_shared<const PaintOp>(PaintOp{std::move(one)})};
    ASSERT_TRUE(irisel::shaders::draw_whole(context(), *replay_paint(96, 64, {dot}).paint));
    std::shared_ptr<irisel::shaders::MaskCanvas> canvas;
    const auto bytes = test_support::peak_of([&] { canvas = irisel::shaders::draw_whole(context(), *replayed.paint); });
    ASSERT_TRUE(canvas);
    // All its dabs at once, with their vertices, were above 50 MiB.
    EXPECT_LT(bytes, std::int64_t{12} << 20) << (bytes >> 20) << " MiB at the peak";
}

}  // namespace
}  // namespace vantrel_core::edit::masks
