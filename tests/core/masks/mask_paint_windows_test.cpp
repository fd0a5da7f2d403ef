// A render draws the paint of an edit's masks window by window: the picture is the one the whole
// canvas gives, and the paint it holds at a time is one window's, whatever the image's size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/masks/replay_paint.hpp"
#include "records/edit/edit.hpp"
#include "engine/shaders/mask_canvas.hpp"
#include "engine/shaders/masked_adjustments.hpp"
#include "engine/shaders/paint_source.hpp"
#include "tests/core/masks/mask_layer_test.hpp"
#include "tests/engine/gpu_fixture.hpp"
#include "tests/engine/pipeline_helpers.hpp"

namespace vantrel_core::edit::masks {
namespace mask_paint_windows_test {

using irisel::shaders::MaskedAdjustments;
using irisel::shaders::MaskParameters;

std::shared_ptr<const PaintOp> stroke(std::vector<Stroke::Point> points, float radius, float hardness, bool erase = false,
                                      float flow = 0.8f) {
    Stroke s;
    s.radius = radius;
    s.hardness = hardness;
    s.flow = flow;
    s.erase = erase;
    s.points = std::move(points);
    return std::make_shared<const PaintOp>(PaintOp{std::move(s)});
}

// A grey ramp with a little noise, w × h.
std::shared_ptr<const PaintOp> fill(std::uint32_t w, std::uint32_t h, std::uint32_t seed) {
    std::vector<std::uint8_t> pixels(std::size_t{w} * h);
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x) {
            seed = seed * 1664525u + 1013904223u;
            pixels[std::size_t{y} * w + x] = static_cast<std::uint8_t>((x * 200 / w + y * 40 / h + (seed >> 28)) & 255);
        }
    return std::make_shared<const PaintOp>(PaintOp{*Fill::make(w, h, std::move(pixels))});
}

Mask painted(std::vector<std::shared_ptr<const PaintOp>> ops, float exposure) {
    Mask m;
    m.paint = std::move(ops);
    m.adjust.exposure = exposure;
    return m;
}

// Sixteen painted masks: strokes across the image (so across tiles and windows), a soft brush,
// erasing over paint and over fills, fills smaller and larger than the canvas, an inverted one.
std::vector<Mask> sixteen_masks() {
    std::vector<Mask> masks;
    for (std::uint16_t i = 0; i < 6; ++i) {
        const std::uint16_t y = static_cast<std::uint16_t>(6000 + i * 9000);
        masks.push_back(painted({stroke({{1000, y}, {30000, static_cast<std::uint16_t>(65000 - y)}, {64000, y}},
                                        0.03f + 0.01f * i, 0.2f * i)},
                                0.25f + 0.1f * i));
    }
    masks.push_back(painted({stroke({{2000, 2000}, {63000, 63000}}, 0.08f, 0.0f)}, 0.5f));  // soft
    masks.push_back(painted({stroke({{0, 32768}, {65535, 32768}}, 0.1f, 0.9f, false, 1.0f),
                             stroke({{20000, 0}, {40000, 65535}}, 0.05f, 0.3f, true)},
                            -0.5f));
    masks.push_back(painted({fill(37, 23, 1)}, 0.7f));
    masks.push_back(painted({fill(9000, 61, 2), stroke({{32768, 32768}, {50000, 10000}}, 0.06f, 0.5f, true, 1.0f)}, 0.6f));
    masks.push_back(painted({stroke({{5000, 5000}}, 0.2f, 0.5f), fill(640, 480, 3),
                             stroke({{60000, 60000}, {10000, 50000}}, 0.04f, 0.7f)},
                            -0.3f));
    for (std::uint16_t i = 0; i < 5; ++i) {
        Mask m = painted({stroke({{static_cast<std::uint16_t>(4000 + 12000 * i), 65535},
                                  {static_cast<std::uint16_t>(8000 + 12000 * i), 0}},
                                 0.05f, 0.6f)},
                         0.3f);
        m.invert = i == 2;
        m.opacity = 0.5f + 0.1f * i;
        masks.push_back(std::move(m));
    }
    return masks;
}

class MaskPaintWindowsTest : public irisel::testing::MaskLayerTest {
protected:

    // Every texel of the window's first `layers` layers against the whole canvas there. A layer
    // the draw left unpainted is blank on the whole canvas too, or, where it may hold what another
    // window left, not looked at.
    static void expect_window_holds_whole(const irisel::shaders::MaskCanvas& part,
                                          const irisel::shaders::MaskCanvas& whole, const std::vector<bool>& painted,
                                          std::uint32_t layers, bool unpainted_blank) {
        const auto pw = part.texture.width(), ph = part.texture.height(), width = part.whole_size().width;
        for (std::uint32_t layer = 0; layer < layers; ++layer) {
            SCOPED_TRACE(layer);
            if (!painted[layer] && !unpainted_blank) continue;
            const auto a = read_layer(part, layer), b = read_layer(whole, layer);
            std::size_t differing = 0, first = 0;
            for (std::uint32_t y = 0; y < ph; ++y)
                for (std::uint32_t x = 0; x < pw; ++x)
                    for (int k = 0; k < 2; ++k) {
                        const auto wx = part.across().origin + x, wy = part.down().origin + y;
                        const std::uint16_t expected = b[(std::size_t{wy} * width + wx) * 2 + k];
                        const bool same = painted[layer] ? a[(std::size_t{y} * pw + x) * 2 + k] == expected : expected == 0;
                        if (!same && differing++ == 0) first = std::size_t{y} * pw + x;
                    }
            EXPECT_EQ(differing, 0u) << "first at " << first % pw << ", " << first / pw;
        }
    }

    struct Rendered {
        std::vector<float> pixels;
        std::uint64_t window_bytes = 0;
    };

    static Rendered render(const irisel::RgbaImageF32& picture, std::uint32_t tile_size, const MaskParameters& parameters) {
        const auto input = irisel::testing::upload(context(), picture, tile_size);
        const auto output = irisel::testing::upload(context(), picture, tile_size);
        MaskedAdjustments stage(context(), input, output);
        stage.encode(context(), parameters);
        return {irisel::testing::read_floats(context(), *output), stage.paint_window_bytes()};
    }
};

// Every texel of a window holds what the whole canvas holds there, where the window has paint.
TEST_F(MaskPaintWindowsTest, AWindowHoldsTheWholeCanvasTexels) {
    struct Case {
        std::uint32_t width, height, window, x, y;
    };
    const Case cases[] = {{300, 200, 64, 100, 70}, {300, 200, 64, 236, 136}, {5000, 24, 256, 1000, 0}, {300, 200, 128, 0, 50}};
    const auto masks = sixteen_masks();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << ", window " << c.window << " at " << c.x << ", " << c.y);
        const auto parameters = replay_paint(c.width, c.height, masks);
        const auto whole = irisel::shaders::draw_whole(context(), *parameters.paint);
        auto part = irisel::shaders::MaskCanvas::create_part(context(), c.width, c.height, 16, c.window);
        const auto size = part->whole_size();
        part->place(context(), irisel::shaders::place_window(c.x, size.width, c.window),
                    irisel::shaders::place_window(c.y, size.height, c.window));
        const std::vector<bool> painted = parameters.paint->draw(context(), *part);
        ASSERT_EQ(painted.size(), 16u);
        // Each mask's paint reaches some windows and misses others.
        EXPECT_NE(std::count(painted.begin(), painted.end(), true), 0);
        expect_window_holds_whole(*part, *whole, painted, 16, true);
    }
}

TEST_F(MaskPaintWindowsTest, WindowsGiveTheWholeCanvasPicture) {
    struct Case {
        std::uint32_t width, height, tile_size, window, rows;
    };
    // Canvas and image alike; tiles of the usual size; an image larger than its canvas, whose
    // texels aren't its pixels; windows wider than they are high.
    const Case cases[] = {{300, 200, 128, 64, 64},   {2100, 40, 2048, 64, 64}, {5000, 24, 2048, 256, 256},
                          {300, 200, 4096, 1024, 1024}, {300, 200, 128, 128, 32}, {5000, 300, 2048, 1024, 64}};
    const auto masks = sixteen_masks();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << ", tiles " << c.tile_size << ", window " << c.window
                                        << " x " << c.rows);
        const auto picture = irisel::testing::test_picture(c.width, c.height);
        MaskParameters windowed = replay_paint(c.width, c.height, masks);
        ASSERT_TRUE(windowed.paint);
        EXPECT_FALSE(windowed.canvas);
        ASSERT_EQ(windowed.paint->layer_count(), 16u);
        auto source = std::const_pointer_cast<irisel::shaders::PaintSource>(windowed.paint);
        source->window_side = c.window;
        source->window_rows = c.rows;
        MaskParameters whole = windowed;
        whole.paint.reset();
        whole.canvas = irisel::shaders::draw_whole(context(), *windowed.paint);

        const auto a = render(picture, c.tile_size, windowed), b = render(picture, c.tile_size, whole);
        ASSERT_EQ(a.pixels.size(), b.pixels.size());
        float most = 0.0f;
        std::size_t differing = 0;
        for (std::size_t i = 0; i < a.pixels.size(); ++i) {
            const float d = std::fabs(a.pixels[i] - b.pixels[i]);
            most = std::max(most, d);
            differing += d > 0.0f;
        }
        EXPECT_EQ(differing, 0u) << "largest difference " << most;
        // The masks do change the picture.
        EXPECT_NE(a.pixels, render(picture, c.tile_size, MaskParameters{}).pixels);

        const auto size = irisel::shaders::canvas_size(c.width, c.height);
        const std::uint64_t side_x = std::min(size.width, c.window), side_y = std::min(size.height, c.rows);
        EXPECT_EQ(a.window_bytes, side_x * side_y * 16 * 4);
        EXPECT_EQ(b.window_bytes, 0u);
    }
}

// A window draws each layer's first stroke straight onto the cleared layer, with the other
// layers' first strokes in one pass where the device can, or in passes of its own: either way each
// texel is what clearing the layer and drawing the stroke over its coverage gives on the whole canvas.
TEST_F(MaskPaintWindowsTest, FirstStrokesDrawnOntoTheClearedLayersHoldTheWholeCanvasTexels) {
    std::vector<Stroke::Point> dense;  // many tiny dabs: more than one batch in a window
    for (std::uint32_t i = 0; i < 3000; ++i)
        dense.push_back({static_cast<std::uint16_t>(20000 + (i * 7) % 26000), static_cast<std::uint16_t>(20000 + (i * 13) % 26000)});
    std::vector<Mask> masks = {
        painted({stroke({{2000, 30000}, {63000, 36000}}, 0.05f, 0.0f)}, 0.3f),                      // soft
        painted({stroke({{30000, 2000}, {36000, 63000}}, 0.04f, 1.0f, false, 1.0f)}, -0.3f),         // hard
        painted({stroke({{10000, 10000}, {55000, 50000}}, 0.06f, 0.5f, true)}, 0.4f),                // erasing nothing
        painted({stroke(dense, 0.0005f, 0.5f, false, 1.0f)}, 0.5f),                                  // tiny radius
        painted({stroke({{32768, 32768}}, 0.2f, 0.7f, false, 0.0f)}, 0.2f),                          // no flow, one dab
        painted({stroke({{1000, 60000}, {64000, 8000}}, 0.03f, 0.3f), stroke({{5000, 5000}, {60000, 60000}}, 0.05f, 0.6f, true)},
                0.6f),                                                                               // then erased
        painted({stroke({{64000, 64000}}, 0.01f, 0.5f), stroke({{30000, 30000}, {34000, 34000}}, 0.05f, 0.4f)},
                -0.4f),  // a first stroke that misses the middle window, a second that reaches it
        painted({stroke({{0, 0}, {65535, 65535}}, 0.02f, 0.9f, false, 0.3f), fill(40, 30, 4)}, 0.3f),  // then filled over
    };
    struct Case {
        std::uint32_t width, height, window, x, y;
    };
    const Case cases[] = {{300, 200, 64, 120, 80}, {300, 200, 64, 0, 0}, {2000, 1500, 512, 700, 500}};
    for (const bool at_once : {true, false})
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << (at_once ? "at once, " : "one by one, ") << c.width << " x " << c.height
                                            << ", window " << c.window << " at " << c.x << ", " << c.y);
            const auto parameters = replay_paint(c.width, c.height, masks);
            const auto whole = irisel::shaders::draw_whole(context(), *parameters.paint);
            auto part = irisel::shaders::MaskCanvas::create_part(context(), c.width, c.height, 16, c.window);
            part->layers_at_once = at_once;
            const auto size = part->whole_size();
            part->place(context(), irisel::shaders::place_window(c.x, size.width, c.window),
                        irisel::shaders::place_window(c.y, size.height, c.window));
            // Each layer holds what another window left in it before.
            for (std::uint32_t layer = 0; layer < 16; ++layer) part->fill_layer(context(), layer, 1, 1, std::vector<std::uint8_t>{200});
            const std::vector<bool> painted = parameters.paint->draw(context(), *part);
            expect_window_holds_whole(*part, *whole, painted, static_cast<std::uint32_t>(masks.size()), false);
            // The middle windows have paint of every mask.
            if (c.x > 0) {
                EXPECT_EQ(std::count(painted.begin(), painted.begin() + masks.size(), true), 8);
            }
        }
}

// Strokes read packed (their points kept as the text they were read from) draw the dabs their
// points give, on the whole canvas and in windows: a long one across many batches too.
TEST_F(MaskPaintWindowsTest, PackedStrokesDrawAsTheirPoints) {
    auto masks = sixteen_masks();
    std::vector<Stroke::Point> zigzag;
    for (std::uint32_t i = 0; i < 200'000; ++i)
        zigzag.push_back({static_cast<std::uint16_t>(3000 + (i * 37) % 59000), static_cast<std::uint16_t>(2000 + (i * 7) % 61000)});
    masks[3].paint.push_back(stroke(std::move(zigzag), 0.01f, 0.5f, false, 0.05f));
    Edit edit;
    edit.masks = masks;
    const auto packed = Edit::from_json(std::make_shared<const std::string>(edit.to_compact_json()));
    ASSERT_TRUE(packed) << packed.error().message();
    std::size_t strokes = 0;
    for (const auto& mask : packed->masks)
        for (const auto& op : mask.paint)
            if (const auto* s = std::get_if<Stroke>(&op->value)) {
                EXPECT_TRUE(s->is_packed());
                ++strokes;
            }
    EXPECT_GT(strokes, 16u);

    struct Case {
        std::uint32_t width, height, window, x, y;
    };
    const Case cases[] = {{300, 200, 0, 0, 0}, {300, 200, 64, 100, 70}, {300, 200, 64, 236, 136}, {5000, 24, 256, 1000, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << ", window " << c.window << " at " << c.x << ", " << c.y);
        const auto draw = [&](const std::vector<Mask>& drawn) {
            const auto parameters = replay_paint(c.width, c.height, drawn);
            if (c.window == 0) return irisel::shaders::draw_whole(context(), *parameters.paint);
            auto part = irisel::shaders::MaskCanvas::create_part(context(), c.width, c.height, 16, c.window);
            const auto size = part->whole_size();
            part->place(context(), irisel::shaders::place_window(c.x, size.width, c.window),
                        irisel::shaders::place_window(c.y, size.height, c.window));
            (void)parameters.paint->draw(context(), *part);
            return part;
        };
        const auto a = draw(masks), b = draw(packed->masks);
        for (std::uint32_t layer = 0; layer < 16; ++layer) {
            SCOPED_TRACE(layer);
            EXPECT_TRUE(read_layer(*a, layer) == read_layer(*b, layer));
        }
    }
}

}  // namespace mask_paint_windows_test
}  // namespace vantrel_core::edit::masks
