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

}  // namespace masked_adjustments_test
}  // namespace irisel::shaders
