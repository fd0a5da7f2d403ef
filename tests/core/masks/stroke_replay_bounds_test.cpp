// Replaying a hostile stored stroke stays bounded: its dabs go in batches bounded by the texels
// they cover as well as by their count, a dab that gives its flow all over the canvas ends the
// stroke's drawing, and a stop ends a replay between batches. None of it changes what is drawn.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>

#include "core/masks/replay_paint.hpp"
#include "engine/shaders/brush_dab.hpp"
#include "engine/shaders/mask_canvas.hpp"
#include "tests/engine/gpu_fixture.hpp"

namespace vantrel_core::edit::masks {
namespace {

using irisel::shaders::BrushDab;
using irisel::shaders::MaskCanvas;

// A stroke of `count` points jumping across the photo.
Stroke jumping(std::size_t count, float radius, float hardness, float flow = 0.8f) {
    Stroke s;
    s.radius = radius;
    s.hardness = hardness;
    s.flow = flow;
    s.points.resize(count);
    for (std::size_t i = 0; i < count; ++i)
        s.points[i] = {static_cast<std::uint16_t>(i * 7919), static_cast<std::uint16_t>(i * 104729)};
    return s;
}

std::vector<irisel::shaders::stroke::Point> unquantised(const Stroke& s) {
    std::vector<irisel::shaders::stroke::Point> points;
    for (const auto& p : s.points) points.push_back({p[0] / 65535.0f, p[1] / 65535.0f});
    return points;
}

BrushDab brush_of(const Stroke& s) { return {{0, 0}, s.radius, s.hardness, s.flow, s.erase}; }

// Texels of the whole canvas a dab's quad covers, as the replay counts them.
double covered(const BrushDab& dab, std::uint32_t w, std::uint32_t h) {
    const auto whole = irisel::shaders::canvas_size(w, h);
    const auto v = irisel::shaders::dab_vertex(dab, w, h);
    double area = 1;
    for (int a = 0; a < 2; ++a) {
        const double lo = std::clamp(static_cast<double>(v.center[a]) - v.radius[a], 0.0, 1.0);
        const double hi = std::clamp(static_cast<double>(v.center[a]) + v.radius[a], 0.0, 1.0);
        area *= (hi - lo) * (a == 0 ? whole.width : whole.height);
    }
    return area;
}

TEST(StrokeReplayBatches, AreBoundedByTheTexelsTheirDabsCoverAndKeepEveryDabInOrder) {
    struct Case {
        const char* name;
        std::uint32_t w, h;
        Stroke stroke;
        std::size_t most_in_a_batch;
    };
    const Case cases[] = {
        // Dabs as large as the photo: a few dozen a batch, not 65536.
        {"dabs the size of the photo", 3000, 2000, jumping(3000, 10.0f, 0.0f), 64},
        {"dabs of half the photo", 3000, 2000, jumping(3000, 0.5f, 0.3f), 256},
        // Small dabs go 65536 a batch, as before.
        {"small dabs", 3000, 2000, jumping(300, 0.002f, 0.5f), std::size_t{1} << 16},
    };
    for (const auto& c : cases) {
        const auto expected = irisel::shaders::stroke::dabs_along(brush_of(c.stroke), unquantised(c.stroke), c.w, c.h);
        std::vector<BrushDab> seen;
        std::size_t batches = 0, largest = 0;
        const auto count = for_each_drawn_batch(c.stroke, c.w, c.h, [&](std::span<const BrushDab> batch) {
            ++batches;
            largest = std::max(largest, batch.size());
            double texels = 0;
            for (const auto& d : batch.first(batch.size() - 1)) texels += covered(d, c.w, c.h);
            EXPECT_LT(texels, double(std::size_t{1} << 26)) << c.name;
            seen.insert(seen.end(), batch.begin(), batch.end());
        });
        EXPECT_EQ(count, expected.size()) << c.name;
        ASSERT_EQ(seen.size(), expected.size()) << c.name;
        for (std::size_t i = 0; i < seen.size(); ++i) {
            const auto& a = seen[i];
            const auto& b = expected[i];
            ASSERT_TRUE(a.center[0] == b.center[0] && a.center[1] == b.center[1] && a.radius == b.radius &&
                        a.hardness == b.hardness && a.flow == b.flow && a.erase == b.erase)
                << c.name << ", dab " << i;
        }
        EXPECT_LE(largest, c.most_in_a_batch) << c.name;
        EXPECT_GT(batches, 1u) << c.name;
    }
}

TEST(StrokeReplayBatches, EndAtADabWhoseFlatCoreCoversTheCanvas) {
    struct Case {
        const char* name;
        Stroke stroke;
        bool ends_at_first;
    };
    const Case cases[] = {
        // The first dab is flat over the whole canvas: nothing after it can change the coverage.
        {"a brush ten times the photo", jumping(100'000, 10.0f, 0.5f), true},
        // A soft edge reaches the canvas: every dab counts.
        {"the same brush without a flat core", jumping(1000, 10.0f, 0.0f), false},
        {"a core just short of a corner", jumping(1000, 0.5f, 0.99f), false},
        {"an ordinary brush", jumping(1000, 0.06f, 0.5f), false},
    };
    for (const auto& c : cases) {
        const auto all = irisel::shaders::stroke::dabs_along(brush_of(c.stroke), unquantised(c.stroke), 96, 64).size();
        EXPECT_EQ(for_each_drawn_batch(c.stroke, 96, 64), c.ends_at_first ? 1u : all) << c.name;
    }
}

class StrokeReplayDrawing : public irisel::testing::GpuTest {
protected:
    static std::vector<std::uint8_t> layer_bytes(const MaskCanvas& canvas, std::uint32_t layer) {
        const auto w = canvas.texture.width(), h = canvas.texture.height();
        const std::uint32_t row = (w * 4 + 255) / 256 * 256;
        auto buffer = device().create_buffer({"replay_bounds_read", std::uint64_t{row} * h,
                                              irisel::gpu::BufferUsage::copy_src | irisel::gpu::BufferUsage::copy_dst});
        auto encoder = device().create_command_encoder("replay_bounds_read");
        encoder.copy_texture_to_buffer({canvas.texture, 0, {0, 0, layer}}, buffer, {0, row, h}, {w, h, 1});
        queue().submit(encoder.finish());
        const auto bytes = read_buffer(buffer);
        std::vector<std::uint8_t> out(std::size_t{w} * h * 4);
        for (std::uint32_t y = 0; y < h; ++y) std::memcpy(&out[std::size_t{y} * w * 4], bytes.data() + std::size_t{y} * row, w * 4);
        return out;
    }
    // The stroke's dabs painted as one, the way live painting lays them.
    static std::vector<std::uint8_t> painted_at_once(const Stroke& s, std::uint32_t w, std::uint32_t h) {
        auto canvas = MaskCanvas::create(context(), w, h, 1);
        const auto dabs = irisel::shaders::stroke::dabs_along(brush_of(s), unquantised(s), w, h);
        canvas->begin_stroke(context(), 0, s.erase);
        canvas->paint_dabs(context(), 0, dabs);
        canvas->end_stroke();
        return layer_bytes(*canvas, 0);
    }
    static std::vector<std::uint8_t> replayed(const Stroke& s, std::uint32_t w, std::uint32_t h,
                                              const std::atomic<bool>* stop = nullptr) {
        auto canvas = MaskCanvas::create(context(), w, h, 1);
        draw_paint_op(*canvas, context(), 0, PaintOp{s}, w, h, stop);
        return layer_bytes(*canvas, 0);
    }
};

TEST_F(StrokeReplayDrawing, DrawsWhatLivePaintingDrawsInOneGo) {
    const Stroke cases[] = {
        jumping(300, 10.0f, 0.5f),         // ends at its first dab
        jumping(1000, 0.002f, 0.5f, 0.6f), // tiny dabs in more than one batch
        jumping(3000, 0.3f, 0.2f, 0.3f),   // long jumps of large dabs
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(replayed(cases[i], 300, 200), painted_at_once(cases[i], 300, 200)) << i;
}

TEST_F(StrokeReplayDrawing, AStopSetBeforeDrawsNothing) {
    const std::atomic<bool> stop{true};
    const auto none = replayed(jumping(2000, 0.3f, 0.0f), 96, 64, &stop);
    EXPECT_EQ(none, std::vector<std::uint8_t>(none.size(), 0));
    const std::atomic<bool> go{false};
    const auto all = replayed(jumping(2000, 0.3f, 0.0f), 96, 64, &go);
    EXPECT_NE(all, none);
}

}  // namespace
}  // namespace vantrel_core::edit::masks
