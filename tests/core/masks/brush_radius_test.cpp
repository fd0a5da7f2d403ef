// A stroke's radius below 0 or not finite, which no brush makes but an edit from elsewhere may
// hold, paints as a radius of 0 does (nothing) on every path: the render of tavik and export,
// window by window; a thumbnail's render; the editor's canvas replaying the stored paint; and a
// stroke painted live.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <string>

#include "core/masks/replay_paint.hpp"
#include "engine/shaders/brush_dab.hpp"
#include "engine/shaders/mask_canvas.hpp"
#include "engine/shaders/masked_adjustments.hpp"
#include "records/edit/edit.hpp"
#include "tests/core/masks/mask_layer_test.hpp"
#include "tests/engine/pipeline_helpers.hpp"

namespace vantrel_core::edit::masks {
namespace brush_radius_test {

using irisel::shaders::MaskCanvas;
using irisel::shaders::MaskedAdjustments;
using irisel::shaders::MaskParameters;

constexpr float kInf = std::numeric_limits<float>::infinity();

// The radii an edit may hold that no brush makes.
const float kBadRadii[] = {-0.05f, -1e-6f, -0.0f, -kInf, kInf, std::numeric_limits<float>::quiet_NaN()};

std::vector<Stroke::Point> zigzag(std::uint16_t phase) {
    std::vector<Stroke::Point> points;
    for (std::uint32_t i = 0; i < 40; ++i)
        points.push_back({static_cast<std::uint16_t>(2000 + i * 1500), static_cast<std::uint16_t>(i % 2 ? 60000 - phase : 4000 + phase)});
    return points;
}

Stroke stroke(float radius, std::uint16_t phase, bool erase = false) {
    Stroke s;
    s.radius = radius;
    s.hardness = 0.4f;
    s.flow = 0.9f;
    s.erase = erase;
    s.points = zigzag(phase);
    return s;
}

Mask painted(std::vector<Stroke> strokes, float exposure) {
    Mask m;
    for (auto& s : strokes) m.paint.push_back(std::make_shared<const PaintOp>(PaintOp{std::move(s)}));
    m.adjust.exposure = exposure;
    return m;
}

// A mask of one stroke of the radius, one painted then erased by a stroke of the radius, and one
// of a sound stroke: the sound one shares the batches of the first in a window.
std::vector<Mask> edit_masks(float radius) {
    return {painted({stroke(radius, 0)}, 0.8f), painted({stroke(0.05f, 9000), stroke(radius, 3000, true)}, -0.4f),
            painted({stroke(0.04f, 5000)}, 0.5f)};
}

class BrushRadiusTest : public irisel::testing::MaskLayerTest {
protected:
    // The picture the masked adjustments give, the paint drawn window by window (windows of
    // `window` texels; 0 keeps the render's own).
    static std::vector<float> render(std::uint32_t width, std::uint32_t height, std::uint32_t window,
                                     const std::vector<Mask>& masks) {
        const auto picture = irisel::testing::test_picture(width, height);
        const auto input = irisel::testing::upload(context(), picture, 128);
        const auto output = irisel::testing::upload(context(), picture, 128);
        MaskParameters parameters = replay_paint(width, height, masks);
        if (window > 0 && parameters.paint) {
            auto source = std::const_pointer_cast<irisel::shaders::PaintSource>(parameters.paint);
            source->window_side = window;
            source->window_rows = window;
        }
        MaskedAdjustments stage(context(), input, output);
        stage.encode(context(), parameters);
        return irisel::testing::read_floats(context(), *output);
    }

    // The editor's canvas with each mask's stored paint replayed onto its layer.
    static std::vector<std::vector<std::uint16_t>> replayed(std::uint32_t width, std::uint32_t height,
                                                            const std::vector<Mask>& masks) {
        auto canvas = MaskCanvas::create(context(), width, height, static_cast<std::uint32_t>(masks.size()));
        std::vector<std::vector<std::uint16_t>> layers;
        for (std::uint32_t layer = 0; layer < masks.size(); ++layer) {
            canvas->clear_layer(context(), layer);
            for (const auto& op : masks[layer].paint) draw_paint_op(*canvas, context(), layer, *op, width, height);
            layers.push_back(read_layer(*canvas, layer));
        }
        return layers;
    }

    // The editor's canvas with a stroke of the radius painted live, segment by segment.
    static std::vector<std::uint16_t> painted_live(std::uint32_t width, std::uint32_t height, float radius) {
        auto canvas = MaskCanvas::create(context(), width, height, 1);
        canvas->clear_layer(context(), 0);
        const Stroke s = stroke(radius, 0);
        const irisel::shaders::BrushDab brush{{0, 0}, s.radius, s.hardness, s.flow, s.erase};
        canvas->begin_stroke(context(), 0, false);
        std::optional<irisel::shaders::stroke::Point> previous;
        for (const auto& p : s.points) {
            const irisel::shaders::stroke::Point point{p[0] / 65535.0f, p[1] / 65535.0f};
            canvas->paint_dabs(context(), 0, irisel::shaders::stroke::segment_dabs(brush, previous, point, width, height));
            previous = point;
        }
        canvas->end_stroke();
        return read_layer(*canvas, 0);
    }
};

TEST_F(BrushRadiusTest, ABadRadiusPaintsAsZeroOnEveryPath) {
    struct Path {
        const char* name;
        std::uint32_t width, height, window;
    };
    // Windows of 64 texels split the render; a thumbnail's canvas fits one window whole.
    const Path renders[] = {{"tavik and export, in windows", 300, 200, 64}, {"a thumbnail", 120, 80, 0}};
    const auto zero = edit_masks(0.0f);
    for (const auto& path : renders) {
        SCOPED_TRACE(path.name);
        const auto expected = render(path.width, path.height, path.window, zero);
        // The sound masks do paint.
        ASSERT_NE(expected, render(path.width, path.height, path.window, {}));
        for (const float radius : kBadRadii) {
            SCOPED_TRACE(testing::Message() << "radius " << radius);
            EXPECT_TRUE(render(path.width, path.height, path.window, edit_masks(radius)) == expected);
        }
    }
    {
        SCOPED_TRACE("the editor's canvas, replaying");
        const auto expected = replayed(300, 200, zero);
        EXPECT_NE(expected[0], replayed(300, 200, edit_masks(0.05f))[0]);
        for (const float radius : kBadRadii) {
            SCOPED_TRACE(testing::Message() << "radius " << radius);
            EXPECT_TRUE(replayed(300, 200, edit_masks(radius)) == expected);
        }
    }
    {
        SCOPED_TRACE("the editor's canvas, painting live");
        const auto expected = painted_live(300, 200, 0.0f);
        EXPECT_NE(expected, painted_live(300, 200, 0.05f));
        for (const float radius : kBadRadii) {
            SCOPED_TRACE(testing::Message() << "radius " << radius);
            EXPECT_TRUE(painted_live(300, 200, radius) == expected);
        }
    }
}

// A bad radius gives the dabs of a radius of 0: spaced half a pixel apart, each of radius 0.
TEST_F(BrushRadiusTest, ABadRadiusGivesTheDabsOfZero) {
    const irisel::shaders::BrushDab zero{{0, 0}, 0.0f, 0.4f, 0.9f, false};
    const std::vector<irisel::shaders::stroke::Point> points = {{0.1f, 0.2f}, {0.6f, 0.9f}, {0.6f, 0.9f}, {0.2f, 0.3f}};
    const auto expected = irisel::shaders::stroke::dabs_along(zero, points, 300, 200);
    ASSERT_EQ(expected.size(), 753u);  // half a pixel apart: 1 at the first point, 411 and 340 along the segments, 1 at the repeat
    for (const float radius : kBadRadii) {
        SCOPED_TRACE(testing::Message() << "radius " << radius);
        auto brush = zero;
        brush.radius = radius;
        const auto dabs = irisel::shaders::stroke::dabs_along(brush, points, 300, 200);
        ASSERT_EQ(dabs.size(), expected.size());
        std::size_t differing = 0;
        for (std::size_t i = 0; i < dabs.size(); ++i)
            differing += std::bit_cast<std::uint32_t>(dabs[i].radius) != std::bit_cast<std::uint32_t>(expected[i].radius) ||
                         dabs[i].center[0] != expected[i].center[0] || dabs[i].center[1] != expected[i].center[1];
        EXPECT_EQ(differing, 0u);
        const auto vertex = irisel::shaders::dab_vertex(brush, 300, 200);
        EXPECT_EQ(vertex.radius[0], 0.0f);
        EXPECT_EQ(vertex.radius[1], 0.0f);
    }
}

// An edit holding a negative radius reads as it is (nothing of it is lost, and it is written back
// as it was), and renders as a radius of 0.
TEST_F(BrushRadiusTest, AStoredNegativeRadiusIsKeptAndPaintsNothing) {
    Edit edit;
    edit.masks = edit_masks(-0.05f);
    const std::string text = edit.to_compact_json();
    const auto read = Edit::from_json(text);
    ASSERT_TRUE(read) << read.error().message();
    ASSERT_EQ(read->masks.size(), 3u);
    EXPECT_EQ(std::get<Stroke>(read->masks[0].paint[0]->value).radius, -0.05f);
    EXPECT_EQ(read->to_compact_json(), text);
    EXPECT_TRUE(render(300, 200, 64, read->masks) == render(300, 200, 64, edit_masks(0.0f)));
}

}  // namespace brush_radius_test
}  // namespace vantrel_core::edit::masks
