// The masked adjustments on lavapipe: weights of each shape, paint, the 16-layer pass and clarity.
#include <gtest/gtest.h>

#include <cmath>

#include "base/half.hpp"
#include "engine/develop/develop.hpp"
#include "engine/pipeline/registry.hpp"
#include "engine/shaders/mask_canvas.hpp"
#include "engine/shaders/masked_adjustments.hpp"
#include "../gpu_fixture.hpp"
#include "../pipeline_helpers.hpp"

namespace irisel::shaders {
namespace masked_adjustments_test {

using irisel::testing::GpuTest;
using irisel::testing::read_floats;
using irisel::testing::test_picture;
using irisel::testing::upload;
using vantrel_core::edit::MaskShape;

constexpr std::uint32_t kW = 2049, kH = 4;

float half_round(float v) { return base::half_to_float(base::float_to_half(v)); }

float smoothstep(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

MaskLayer exposure_layer(MaskShape shape, float ev) {
    MaskLayer l;
    l.shape = std::move(shape);
    l.adjust.exposure = ev;
    return l;
}

class MaskedAdjustmentsTest : public GpuTest {
protected:
    std::vector<float> run(const RgbaImageF32& picture, const MaskParameters& parameters) {
        pipeline::Pipeline p(context(), upload(context(), picture));
        p.add_modifier(pipeline::stages::masked_adjustments());
        p.set_parameters(parameters);
        return read_floats(context(), *p.render(false).image);
    }

    // Expected output of one exposure layer of weight w: mix(c, c · gain, w).
    static void expect_exposure(const RgbaImageF32& picture, const std::vector<float>& out, float gain,
                                const std::function<float(float x, float y)>& weight) {
        ASSERT_EQ(out.size(), picture.samples.size());
        for (std::uint32_t y = 0; y < kH; ++y)
            for (std::uint32_t x = 0; x < kW; ++x) {
                const float w = weight(x + 0.5f, y + 0.5f);
                for (int ch = 0; ch < 3; ++ch) {
                    const std::size_t i = (std::size_t{y} * kW + x) * 4 + ch;
                    const float c = half_round(picture.samples[i]);
                    const float expected = w > 1.0f / 1024.0f ? c + (c * gain - c) * w : c;
                    ASSERT_NEAR(out[i], expected, std::fabs(expected) * 2e-3f + 1e-3f)
                        << "x " << x << " y " << y << " w " << w;
                }
            }
    }
};

TEST_F(MaskedAdjustmentsTest, WholeImageExposureAcrossTiles) {
    const auto picture = test_picture(kW, kH);
    MaskParameters p;
    p.layers = {exposure_layer({MaskShape::Whole{}}, 1.0f)};
    expect_exposure(picture, run(picture, p), 2.0f, [](float, float) { return 1.0f; });
}

TEST_F(MaskedAdjustmentsTest, GradientsFollowTheirWeights) {
    const auto picture = test_picture(kW, kH);
    {
        MaskParameters p;
        auto l = exposure_layer({MaskShape::Linear{{0.25f, 0.5f}, {0.75f, 0.5f}}}, 1.0f);
        l.opacity = 0.5f;
        l.invert = true;
        p.layers = {l};
        const float a = 0.25f * kW, len = 0.5f * kW;
        expect_exposure(picture, run(picture, p), 2.0f, [&](float x, float) {
            return 0.5f * (1.0f - (1.0f - smoothstep(0.0f, 1.0f, (x - a) / len)));
        });
    }
    {
        MaskParameters p;
        p.layers = {exposure_layer({MaskShape::Radial{{0.5f, 0.5f}, {0.1f, 0.1f}, 0.0f, 0.5f}}, -1.0f)};
        const float r = 0.1f * kW;
        expect_exposure(picture, run(picture, p), 0.5f, [&](float x, float y) {
            const float dist = std::hypot((x - 0.5f * kW) / r, (y - 0.5f * kH) / r);
            return 1.0f - smoothstep(0.5f, 1.0f, dist);
        });
    }
}

TEST_F(MaskedAdjustmentsTest, PaintOverridesTheShape) {
    const auto picture = test_picture(kW, kH);
    auto canvas = MaskCanvas::create(context(), kW, kH, 2);
    ASSERT_EQ(canvas->texture.width(), kW);
    // Layer 1: painted value 1 with coverage growing along x; layer 0 stays unpainted.
    std::vector<std::uint16_t> texels(std::size_t{kW} * kH * 2);
    for (std::uint32_t y = 0; y < kH; ++y)
        for (std::uint32_t x = 0; x < kW; ++x) {
            const float c = static_cast<float>(x) / (kW - 1);
            texels[(std::size_t{y} * kW + x) * 2] = base::float_to_half(c);
            texels[(std::size_t{y} * kW + x) * 2 + 1] = base::float_to_half(c);
        }
    queue().write_texture({canvas->texture, 0, {0, 0, 1}}, bytes_of(texels), {0, kW * 4, kH}, {kW, kH, 1});
    const auto painted = [](float x, float) { return half_round((x - 0.5f) / (kW - 1)); };

    MaskParameters p;
    auto brush = exposure_layer({MaskShape::Empty{}}, 1.0f);
    brush.paint_slot = 1;
    p.layers = {brush};
    p.canvas = canvas;
    expect_exposure(picture, run(picture, p), 2.0f, painted);

    // Paint towards 1 over the whole image keeps the weight at 1.
    auto whole = exposure_layer({MaskShape::Whole{}}, 1.0f);
    whole.paint_slot = 1;
    p.layers = {whole};
    expect_exposure(picture, run(picture, p), 2.0f, [](float, float) { return 1.0f; });

    // Without a canvas the paint slot reads nothing: the shape's weight stays.
    p.canvas = nullptr;
    p.layers = {brush};
    expect_exposure(picture, run(picture, p), 2.0f, [](float, float) { return 0.0f; });
}

TEST_F(MaskedAdjustmentsTest, SixteenLayersInOnePassEqualSixteenPasses) {
    const auto picture = test_picture(kW, kH);
    std::vector<MaskLayer> layers;
    for (int i = 0; i < 16; ++i) {
        MaskLayer l;
        const float f = static_cast<float>(i) / 16.0f;
        if (i % 2)
            l.shape.value = MaskShape::Linear{{f, 0.0f}, {1.0f - f, 1.0f}};
        else
            l.shape.value = MaskShape::Radial{{f, 0.5f}, {0.2f, 0.3f}, f, 0.5f};
        l.adjust.exposure = i % 3 ? 0.2f : -0.15f;
        l.adjust.saturation = 0.1f * static_cast<float>(i % 4);
        l.adjust.contrast = i % 5 == 0 ? 0.2f : 0.0f;
        l.adjust.temperature = i % 2 ? 5.0f : -3.0f;
        l.opacity = 0.8f;
        layers.push_back(l);
    }
    MaskParameters all;
    all.layers = layers;
    const auto one_pass = run(picture, all);

    RgbaImageF32 current = picture;
    for (const auto& layer : layers) {
        MaskParameters single;
        single.layers = {layer};
        current.samples = run(current, single);
    }
    ASSERT_EQ(one_pass.size(), current.samples.size());
    for (std::size_t i = 0; i < one_pass.size(); ++i)
        ASSERT_NEAR(one_pass[i], current.samples[i], std::fabs(current.samples[i]) * 1e-2f + 2e-3f) << i;
}

// The local-contrast base is sampled in the working buffer's pixels, as the develop pass does:
// a whole-image clarity layer matches the develop pass's clarity.
TEST_F(MaskedAdjustmentsTest, ClarityMatchesTheDevelopPass) {
    auto picture = test_picture(kW, kH);
    for (std::uint32_t y = 0; y < kH; ++y)
        for (std::uint32_t x = 0; x < kW; ++x)
            for (int ch = 0; ch < 3; ++ch)
                picture.samples[(std::size_t{y} * kW + x) * 4 + ch] *= x < 900 ? 0.05f : (x < 1400 ? 1.0f : 0.3f);
    MaskParameters p;
    MaskLayer l;
    l.shape.value = MaskShape::Whole{};
    l.adjust.clarity = 0.8f;
    p.layers = {l};
    const auto masked = run(picture, p);

    pipeline::Pipeline d(context(), upload(context(), picture));
    d.add_modifier(pipeline::stages::develop());
    vantrel_core::edit::DevelopParameters dp;
    dp.clarity = 0.8f;
    d.set_parameters(dp);
    const auto developed = read_floats(context(), *d.render(false).image);
    ASSERT_EQ(masked.size(), developed.size());
    bool changed = false;
    for (std::size_t i = 0; i < masked.size(); ++i) {
        ASSERT_NEAR(masked[i], developed[i], std::fabs(developed[i]) * 5e-3f + 1e-4f) << i;
        changed = changed || std::fabs(masked[i] - half_round(picture.samples[i])) > 1e-2f;
    }
    EXPECT_TRUE(changed);
}

// The blurred luminance is made only for layers with clarity: none while no layer has any, and
// made for the input as it is when a layer takes clarity later.
TEST_F(MaskedAdjustmentsTest, TheLocalContrastBaseIsMadeOnlyWhenALayerReadsIt) {
    auto picture = test_picture(kW, kH);
    for (std::uint32_t y = 0; y < kH; ++y)
        for (std::uint32_t x = 0; x < kW; ++x)
            for (int ch = 0; ch < 3; ++ch)
                picture.samples[(std::size_t{y} * kW + x) * 4 + ch] *= x < 900 ? 0.05f : (x < 1400 ? 1.0f : 0.3f);
    pipeline::Pipeline p(context(), upload(context(), picture));
    p.add_modifier(pipeline::stages::masked_adjustments());
    irisel::testing::CommandCounter counter(device());
    MaskParameters params;
    MaskLayer l;
    l.shape.value = MaskShape::Whole{};
    l.adjust.saturation = 0.3f;
    params.layers = {l};
    p.set_parameters(params);
    p.render(false);
    EXPECT_EQ(counter.dispatched("masked_adjustments"), 2);
    EXPECT_EQ(counter.dispatched("downsample") + counter.dispatched("blur"), 0);

    counter.reset();
    params.layers[0].adjust.saturation = 0.0f;
    params.layers[0].adjust.clarity = 0.8f;
    p.set_parameters(params);
    const auto masked = read_floats(context(), *p.render(false).image);
    EXPECT_GT(counter.dispatched("downsample") + counter.dispatched("blur"), 0);
    // As a stage that made it at once would have: as the develop pass's clarity.
    MaskParameters fresh;
    fresh.layers = params.layers;
    EXPECT_EQ(masked, run(picture, fresh));
}

TEST_F(MaskedAdjustmentsTest, CanvasRevisionAndHandleReRunTheStage) {
    const auto picture = test_picture(kW, kH);
    pipeline::Pipeline p(context(), upload(context(), picture));
    p.add_modifier(pipeline::stages::masked_adjustments());
    irisel::testing::CommandCounter counter(device());
    MaskParameters params;
    params.layers = {exposure_layer({MaskShape::Whole{}}, 1.0f)};
    params.canvas = MaskCanvas::create(context(), kW, kH, 1);
    p.set_parameters(params);
    p.render(false);
    counter.reset();
    p.set_parameters(params);
    p.render(false);
    EXPECT_EQ(counter.dispatched("masked_adjustments"), 0);
    params.canvas_revision = 2;
    p.set_parameters(params);
    p.render(false);
    EXPECT_EQ(counter.dispatched("masked_adjustments"), 2);  // two tiles
    counter.reset();
    params.canvas = MaskCanvas::create(context(), kW, kH, 1);
    p.set_parameters(params);
    p.render(false);
    EXPECT_EQ(counter.dispatched("masked_adjustments"), 2);
}

// The canvas's texels as the masks read them: value r over coverage g, one layer.
struct PaintTexels {
    std::uint32_t width = 0, height = 0;
    std::vector<std::uint16_t> rg;  // half floats
    float r(std::int64_t x, std::int64_t y) const {
        x = std::clamp<std::int64_t>(x, 0, width - 1);
        y = std::clamp<std::int64_t>(y, 0, height - 1);
        return base::half_to_float(rg[(static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)) * 2]);
    }
    // Bilinear at uv with clamped edges: what the stage sampled from the whole canvas before it
    // had a copy of its own.
    float sample(float u, float v) const {
        const float tx = u * width - 0.5f, ty = v * height - 0.5f;
        const float x0 = std::floor(tx), y0 = std::floor(ty), fx = tx - x0, fy = ty - y0;
        const auto X = static_cast<std::int64_t>(x0), Y = static_cast<std::int64_t>(y0);
        const float top = r(X, Y) * (1 - fx) + r(X + 1, Y) * fx;
        const float bottom = r(X, Y + 1) * (1 - fx) + r(X + 1, Y + 1) * fx;
        return top * (1 - fy) + bottom * fy;
    }
};

// A pattern that changes from texel to texel, so that a copy sampled at the wrong places, or
// filtered twice, shows; `seed` makes another one.
PaintTexels paint_pattern(const MaskCanvas& canvas, int seed) {
    PaintTexels t{canvas.texture.width(), canvas.texture.height(), {}};
    t.rg.resize(std::size_t{t.width} * t.height * 2);
    for (std::uint32_t y = 0; y < t.height; ++y)
        for (std::uint32_t x = 0; x < t.width; ++x) {
            const float value = static_cast<float>((x * 7 + y * 3 + seed) % 5) / 4.0f;
            t.rg[(std::size_t{y} * t.width + x) * 2] = base::float_to_half(value);
            t.rg[(std::size_t{y} * t.width + x) * 2 + 1] = base::float_to_half(1.0f);
        }
    return t;
}

class PaintCopyTest : public MaskedAdjustmentsTest {
protected:
    void paint(const MaskCanvas& canvas, const PaintTexels& t) {
        queue().write_texture({canvas.texture, 0, {0, 0, 1}}, bytes_of(t.rg), {0, t.width * 4, t.height},
                              {t.width, t.height, 1});
    }

    // Output of one exposure layer (gain 2) painted on slot 1, against the paint sampled from the
    // whole canvas, within a level of 8-bit output.
    static void expect_painted(const RgbaImageF32& picture, std::uint32_t w, std::uint32_t h,
                               const std::vector<float>& out, const PaintTexels& paint) {
        ASSERT_EQ(out.size(), picture.samples.size());
        for (std::uint32_t y = 0; y < h; ++y)
            for (std::uint32_t x = 0; x < w; ++x) {
                const float weight = std::clamp(paint.sample((x + 0.5f) / w, (y + 0.5f) / h), 0.0f, 1.0f);
                for (int ch = 0; ch < 3; ++ch) {
                    const std::size_t i = (std::size_t{y} * w + x) * 4 + ch;
                    const float c = half_round(picture.samples[i]);
                    const float expected = weight > 1.0f / 1024.0f ? c + c * weight : c;
                    ASSERT_NEAR(out[i], expected, 1.0f / 255.0f + std::fabs(expected) * 2e-3f)
                        << "x " << x << " y " << y << " weight " << weight;
                }
            }
    }

    static MaskParameters painted(const std::shared_ptr<MaskCanvas>& canvas, std::uint64_t revision) {
        MaskParameters p;
        auto brush = exposure_layer({MaskShape::Empty{}}, 1.0f);
        brush.paint_slot = 1;
        p.layers = {brush};
        p.canvas = canvas;
        p.canvas_revision = revision;
        return p;
    }
};

// An image smaller than the canvas (a preview chain's) reads a copy made at its own size; one as
// large as the canvas, or larger (the full resolution, an export), reads the canvas itself. Both
// give what sampling the whole canvas gives.
TEST_F(PaintCopyTest, EveryImageSizeGetsThePaintOfTheWholeCanvas) {
    struct Case {
        const char* name;
        std::uint32_t photo_w, photo_h;  // the canvas is made for this photo
        std::uint32_t image_w, image_h;
        int copies;
    };
    const Case cases[] = {
        {"preview of the photo", 2049, 40, 700, 13, 1},
        {"preview narrower than the canvas only", 2049, 40, 700, 40, 0},
        {"the photo itself", 2049, 40, 2049, 40, 0},
        {"a photo over the canvas's 4096 texels", 4200, 40, 4200, 40, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto canvas = MaskCanvas::create(context(), c.photo_w, c.photo_h, 2);
        const auto texels = paint_pattern(*canvas, 0);
        paint(*canvas, texels);
        const auto picture = test_picture(c.image_w, c.image_h);
        irisel::testing::CommandCounter counter(device());
        pipeline::Pipeline p(context(), upload(context(), picture));
        p.add_modifier(pipeline::stages::masked_adjustments());
        p.set_parameters(painted(canvas, 1));
        const auto out = read_floats(context(), *p.render(false).image);
        EXPECT_EQ(counter.dispatched("paint_preview"), c.copies);
        expect_painted(picture, c.image_w, c.image_h, out, texels);
    }
}

// A drag's frames change the layers' values, not the paint: the copy is made once per change of
// the canvas (its revision or its handle), and a new revision brings the new paint.
TEST_F(PaintCopyTest, TheCopyIsMadeOncePerChangeOfTheCanvas) {
    constexpr std::uint32_t w = 700, h = 13;
    auto canvas = MaskCanvas::create(context(), 2049, 40, 2);
    paint(*canvas, paint_pattern(*canvas, 0));
    const auto picture = test_picture(w, h);
    pipeline::Pipeline p(context(), upload(context(), picture));
    p.add_modifier(pipeline::stages::masked_adjustments());
    irisel::testing::CommandCounter counter(device());
    auto params = painted(canvas, 1);
    for (float ev : {1.0f, 0.5f, 0.25f, 1.0f}) {
        params.layers[0].adjust.exposure = ev;
        p.set_parameters(params);
        p.render(false);
    }
    EXPECT_EQ(counter.dispatched("masked_adjustments"), 4);
    EXPECT_EQ(counter.dispatched("paint_preview"), 1);

    const auto repainted = paint_pattern(*canvas, 2);
    paint(*canvas, repainted);
    params.canvas_revision = 2;
    p.set_parameters(params);
    expect_painted(picture, w, h, read_floats(context(), *p.render(false).image), repainted);
    EXPECT_EQ(counter.dispatched("paint_preview"), 2);

    auto other = MaskCanvas::create(context(), 2049, 40, 3);
    const auto fresh = paint_pattern(*other, 4);
    paint(*other, fresh);
    params.canvas = other;
    p.set_parameters(params);
    expect_painted(picture, w, h, read_floats(context(), *p.render(false).image), fresh);
    EXPECT_EQ(counter.dispatched("paint_preview"), 3);
}

}  // namespace masked_adjustments_test
}  // namespace irisel::shaders
