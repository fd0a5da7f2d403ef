// The fused develop pass on lavapipe: identity, known values, tiles and incremental renders.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/color/white_balance.hpp"
#include "engine/develop/develop.hpp"
#include "engine/gpu/spirv_cache.hpp"
#include "engine/pipeline/registry.hpp"
#include "gpu_fixture.hpp"
#include "pipeline_helpers.hpp"

namespace irisel::develop {
namespace develop_test {

using irisel::testing::CommandCounter;
using irisel::testing::GpuTest;
using irisel::testing::read_floats;
using irisel::testing::test_picture;
using irisel::testing::upload;
using pipeline::Pipeline;
using Parameters = vantrel_core::edit::DevelopParameters;

// 2049 is one column more than 2048, so the default tiling gives a second tile one pixel wide.
// Dispatch counts of 2 below mean one dispatch per tile, and samples taken at x = 2048 lie in that
// second tile.
constexpr std::uint32_t kW = 2049, kH = 4;

// Expected values take the same trip through a 16-bit float, so its rounding doesn't count as a
// difference.
float half_round(float v) { return base::half_to_float(base::float_to_half(v)); }

class DevelopTest : public GpuTest {
protected:
    Pipeline make(const RgbaImageF32& picture, std::uint32_t tile_size = buffer::kTileSize) {
        Pipeline p(context(), upload(context(), picture, tile_size));
        p.add_modifier(pipeline::stages::develop());
        return p;
    }
    // Builds a fresh pipeline per call, so two results compared by a test share no cached render
    // or analysis.
    std::vector<float> develop(const RgbaImageF32& picture, const Parameters& parameters,
                               std::uint32_t tile_size = buffer::kTileSize) {
        auto p = make(picture, tile_size);
        p.set_parameters(parameters);
        return read_floats(context(), *p.render(false).image);
    }
};

// Puts a negative red and a green above 1 in the first pixel. The blue of 12 is at index (3 * 2049
// + 2048) * 4 + 2 = 32782, in the last pixel of the picture and so in the second tile.
RgbaImageF32 wide_range_picture() {
    auto picture = test_picture(kW, kH);
    picture.samples[0] = -0.25f;
    picture.samples[1] = 3.5f;
    picture.samples[(std::size_t{3} * kW + 2048) * 4 + 2] = 12.0f;
    picture.samples[7] = 0.5f;  // alpha passes through
    return picture;
}

TEST_F(DevelopTest, UsesTheShadersCompiledAtBuildTime) {
    // Differences from this snapshot are compared, not totals, because other tests in the same
    // process may already have used the cache.
    auto before = gpu::spirv_cache_stats();
    auto p = make(test_picture(kW, kH));
    p.render(false);  // stages are built when they first have work
    auto after = gpu::spirv_cache_stats();
    EXPECT_EQ(after.compiled, before.compiled);
    EXPECT_EQ(after.hits, before.hits + 1);  // the develop pass: no analysis is asked for yet
    Parameters clear;
    // Clarity alone brings in the haze passes too: the 8 hits expected below are 1 develop variant
    // + 2 local-contrast + 5 haze passes, though dehaze keeps its default.
    clear.clarity = 0.3f;
    p.set_parameters(clear);
    p.render(false);
    const auto analysed = gpu::spirv_cache_stats();
    EXPECT_EQ(analysed.compiled, before.compiled);
    // The variant with the analyses, their two local-contrast and five haze passes.
    EXPECT_EQ(analysed.hits, after.hits + 8);
}

TEST_F(DevelopTest, DefaultParametersAreTheIdentity) {
    const auto picture = wide_range_picture();
    const auto out = develop(picture, Parameters{});
    ASSERT_EQ(out.size(), picture.samples.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        // The tolerance is relative with a small floor: 12.0 may be off by about 0.012, while a
        // zero sample may be off by 1e-6.
        const float expected = half_round(picture.samples[i]);
        ASSERT_NEAR(out[i], expected, std::fabs(expected) * 1e-3f + 1e-6f) << i;
    }
}

TEST_F(DevelopTest, VariantsAgreeWhileTheirAdjustmentsAreNeutral) {
    const auto picture = wide_range_picture();
    Parameters lean;
    // Both variants carry a real saturation change, so the comparison covers adjusted colours and
    // not just the untouched input.
    lean.saturation = 1.3f;
    Parameters full = lean;
    full.hue_shift = 1e-30f;  // carries the Oklab code without moving a colour
    full.clarity = 1e-30f;
    const auto a = develop(picture, lean);
    const auto b = develop(picture, full);
    for (std::size_t i = 0; i < a.size(); ++i) ASSERT_NEAR(a[i], b[i], std::fabs(a[i]) * 2e-3f + 1e-5f) << i;
}

TEST_F(DevelopTest, ExposureAndWhiteBalance) {
    auto grey = test_picture(kW, kH);
    // With equal red, green and blue, a 3 × 3 matrix reduces to its row sums, which is how the
    // expected values are formed below. The stride of 4 leaves alpha alone.
    for (std::size_t i = 0; i < grey.samples.size(); i += 4) grey.samples[i] = grey.samples[i + 1] = grey.samples[i + 2] = 0.25f;
    Parameters p;
    p.exposure = 1.0f;
    p.tint = 0.01f;
    const auto out = develop(grey, p);
    const auto m = white_balance::matrix(p.white_reference, 0.0, 0.01);
    for (int c = 0; c < 3; ++c) {
        // One stop doubles 0.25 to 0.5, and each output channel is that times its row's sum. The
        // pixel read is the last one of row 2, in the second tile.
        const double expected = 0.5 * (m[c][0] + m[c][1] + m[c][2]);
        EXPECT_NEAR(out[(std::size_t{2} * kW + 2048) * 4 + c], expected, expected * 2e-3);
    }
    // A fixed number for the red gain, independent of white_balance::matrix: a mistake shared by
    // that function and the pass would go unnoticed in the loop above.
    EXPECT_NEAR(out[0] / 0.5f, 1.132f, 0.003f);
}

TEST_F(DevelopTest, TiledResultEqualsTheSingleTile) {
    const auto picture = wide_range_picture();
    Parameters p;
    // Mixes adjustments that depend on a pixel's surroundings or position (clarity, dehaze,
    // vignette, grain) with ones on its colour alone; the former would show seams if a tile didn't
    // know its neighbours or its origin.
    p.exposure = 0.3f;
    p.clarity = 0.8f;
    p.dehaze = 0.5f;
    p.vignette_amount = -0.7f;
    p.grain_amount = 0.6f;
    p.contrast = 1.2f;
    p.highlights = -0.4f;
    p.shadows = 0.3f;
    p.vibrance = 0.4f;
    p.hue_shift = 20.0f;
    p.color_bands.saturation[5] = 0.5f;
    p.tone_curve.master.points = {{0, 0}, {0.4f, 0.5f}, {1, 1}};
    const auto tiled = develop(picture, p);
    // A tile size of 4096 exceeds the width of 2049, so the whole picture is one tile.
    const auto single = develop(picture, p, 4096);
    ASSERT_EQ(tiled.size(), single.size());
    for (std::size_t i = 0; i < tiled.size(); ++i) ASSERT_FLOAT_EQ(tiled[i], single[i]) << i;
    // Guards against an empty success: if the parameters had no effect, both tilings would agree
    // trivially.
    EXPECT_NE(tiled, develop(picture, Parameters{}));
}

TEST_F(DevelopTest, DehazeWithoutAirlightLeavesTheImage) {
    RgbaImageF32 black(kW, kH);
    // Starts at index 3 to make alpha 1 and leave the colours at 0.
    for (std::size_t i = 3; i < black.samples.size(); i += 4) black.samples[i] = 1.0f;
    Parameters p;
    p.dehaze = 0.8f;
    p.clarity = 0.5f;
    const auto out = develop(black, p);
    // Compared exactly, so a NaN from dividing by a black airlight fails as well, since it equals
    // nothing.
    for (std::size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], black.samples[i]) << i;
}

TEST_F(DevelopTest, IdentityLookOfSizeTwoSamplesItsCorners) {
    auto lut = std::make_shared<Lut>();
    lut->size = 2;
    lut->input = LutInput::Srgb;
    // Red runs fastest, so entry r + 2g + 4b holds (r, g, b): entry 1 is (1, 0, 0) and entry 4 is
    // (0, 0, 1). Another loop order would swap channels and no longer be the identity.
    for (int b = 0; b < 2; ++b)
        for (int g = 0; g < 2; ++g)
            for (int r = 0; r < 2; ++r) lut->data.insert(lut->data.end(), {float(r), float(g), float(b)});
    auto picture = test_picture(kW, kH);
    Parameters p;
    p.look = lut;
    const auto out = develop(picture, p);
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (i % 4 == 3) continue;
        // The table covers 0 to 1, so samples outside that range are expected to land on its ends.
        // Alpha is skipped above because the look concerns colour.
        const float expected = std::clamp(picture.samples[i], 0.0f, 1.0f);
        ASSERT_NEAR(out[i], expected, 2e-3f) << i;
    }
}

TEST_F(DevelopTest, ToneCurveRaisesMidtonesAndExtendsBeyondOne) {
    auto picture = test_picture(kW, kH);
    picture.samples[0] = 0.2140f;  // about 0.5 encoded
    picture.samples[1] = 2.0f;
    Parameters p;
    p.tone_curve.master.points = {{0, 0}, {0.5f, 0.6f}, {1, 1}};
    const auto out = develop(picture, p);
    const double encoded = 1.055 * std::pow(0.2140, 1 / 2.4) - 0.055;
    vantrel_core::edit::CurvePoints curve{{{0, 0}, {0.5f, 0.6f}, {1, 1}}};
    (void)curve;
    // A loose lower bound: encoded 0.5 is raised to 0.6, about 0.318 in linear light, well above
    // 0.2140 * 1.2 = 0.257.
    EXPECT_GT(out[0], 0.2140f * 1.2f);
    // Above 1 the curve continues with slope 1 from its end.
    const double e2 = 1.055 * std::pow(2.0, 1 / 2.4) - 0.055;
    // Linear 2.0 encodes to about 1.353. The curve ends at (1, 1), so slope 1 maps 1.353 to itself
    // and decoding gives 2.0 again.
    const double back = std::pow((e2 + 0.055) / 1.055, 2.4);
    EXPECT_NEAR(out[1], back, 0.01);
    (void)encoded;
}

TEST_F(DevelopTest, OnlyChangedParametersRunAndAnalysesFollowTheInput) {
    auto p = make(test_picture(kW, kH));
    CommandCounter counter(device());
    p.render(false);
    EXPECT_EQ(counter.dispatched("develop"), 2);
    counter.reset();
    // Nothing changed since the first render, so this one must reuse its result without a single
    // dispatch.
    p.render(false);
    EXPECT_EQ(counter.total_dispatches(), 0);

    Parameters changed;
    changed.exposure = 0.5f;
    p.set_parameters(changed);
    p.render(false);
    EXPECT_EQ(counter.dispatched("develop"), 2);
    EXPECT_EQ(counter.dispatched("downsample"), 0);
    // Nor are their shaders made until then.
    EXPECT_THAT(p.stages()[0].adjustment->debug_text(), ::testing::HasSubstr("downsample: None, blur: None"));

    // A new input: the analyses are made again, but only once a variant reads them.
    counter.reset();
    ASSERT_TRUE(p.replace_input(RgbaImage8(kW, kH)));
    p.render(false);
    EXPECT_EQ(counter.dispatched("develop"), 2);
    EXPECT_EQ(counter.dispatched("downsample"), 0);
    counter.reset();
    changed.clarity = 0.3f;
    p.set_parameters(changed);
    p.render(false);
    EXPECT_EQ(counter.dispatched("develop"), 2);
    EXPECT_EQ(counter.dispatched("downsample"), 4);  // both analyses, two tiles each
    // The airlight is picked once for the whole picture, unlike the downsampling, which runs per
    // tile.
    EXPECT_EQ(counter.dispatched("pick_airlight"), 1);
    EXPECT_THAT(p.stages()[0].adjustment->debug_text(),
                ::testing::HasSubstr("downsample: ComputePipeline, blur: ComputePipeline"));
    counter.reset();
    changed.clarity = 0.4f;
    p.set_parameters(changed);
    p.render(false);
    EXPECT_EQ(counter.dispatched("develop"), 2);
    EXPECT_EQ(counter.dispatched("downsample"), 0);  // the same input: still current

    // The same look object again is no change; a look loaded twice is.
    auto lut = std::make_shared<Lut>();
    lut->size = 2;
    // 24 floats are 2 * 2 * 2 entries of three channels.
    lut->data.assign(24, 0.5f);
    changed.look = lut;
    p.set_parameters(changed);
    // Brings the pipeline up to date with the look, so that is_up_to_date below answers for the
    // second set_parameters alone.
    p.render(false);
    counter.reset();
    p.set_parameters(changed);
    EXPECT_TRUE(p.is_up_to_date());
    // Equal contents in a new object: looks are told apart by identity, not by comparing their
    // tables.
    changed.look = std::make_shared<Lut>(*lut);
    p.set_parameters(changed);
    EXPECT_FALSE(p.is_up_to_date());
}

TEST_F(DevelopTest, SharedAnalysisIsAdoptedAndNotRecomputed) {
    auto a = make(test_picture(kW, kH));
    auto b = make(test_picture(kW, kH));
    // These references point into the two pipelines' stages, so a and b must outlive them.
    auto& donor = a.stages()[0].adjustment;
    auto& taker = b.stages()[0].adjustment;
    taker->share_analysis(context(), donor->as_any());
    // Counting begins after the sharing, so the zero below speaks for analyse alone.
    CommandCounter counter(device());
    taker->analyse(context());
    EXPECT_EQ(counter.total_dispatches(), 0);
    EXPECT_EQ(taker->reach(pipeline::ParameterValue::of(Parameters{})), 0.0f);
    EXPECT_EQ(taker->name(), "Develop");
}

}  // namespace develop_test
}  // namespace irisel::develop
