// The "Noise reduction" stage on lavapipe: mapping, identity, flat areas, tiles and what each half
// of the filter may change.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine/gpu/spirv_cache.hpp"
#include "engine/ops/noise/noise_reduction.hpp"
#include "engine/pipeline/registry.hpp"
#include "gpu_fixture.hpp"
#include "pipeline_helpers.hpp"
#include "pixel_hash.hpp"

namespace irisel::ops::noise {
namespace noise_reduction_test {

using irisel::testing::GpuTest;
using irisel::testing::read_floats;
using irisel::testing::upload;
using pipeline::Pipeline;
using Parameters = vantrel_core::edit::NoiseParameters;

// The width stays below the 4096 used as a tile size further down, so that run holds the picture
// in one tile. The spread measurement needs at least 900 columns and 16 rows.
constexpr std::uint32_t kW = 2049, kH = 20;

// The weights are those of linear Rec. 709 and sum to 1, so a grey pixel gives its own value.
// Alpha is not read.
float luma(const float* p) { return 0.2126f * p[0] + 0.7152f * p[1] + 0.0722f * p[2]; }

// A colour ramp with luminance and colour noise, a black pixel and one whose components cancel.
RgbaImageF32 noisy_picture(std::uint32_t w, std::uint32_t h) {
    RgbaImageF32 img(w, h);
    // The fixed seed gives the same picture on each call, which lets two runs be compared sample
    // by sample. Changing the seed or the order of the draws changes the picture and with it the
    // hashes in PreviewBytesStayTheSame.
    std::mt19937 random(7);
    std::normal_distribution<float> noise(0.0f, 0.03f);
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x) {
            float* p = &img.samples[(std::size_t{y} * w + x) * 4];
            const float base = x < w / 2 ? 0.25f : 0.6f;  // an edge in the middle
            // One draw shared by the three components moves the luminance. The further draws for
            // red and blue are the colour noise, so green carries the shared grain alone.
            const float grain = noise(random);
            p[0] = std::max(0.0f, base * 1.1f + grain + noise(random));
            p[1] = std::max(0.0f, base + grain);
            p[2] = std::max(0.0f, base * 0.8f + grain + noise(random));
            p[3] = 0.5f;
        }
    float* black = &img.samples[(std::size_t{3} * w + 5) * 4];
    black[0] = black[1] = black[2] = 0.0f;
    float* cancelled = &img.samples[(std::size_t{4} * w + 9) * 4];
    // 0.2126 · 0.0722 − 0.0722 · 0.2126 is 0, so the luminance vanishes although the components do
    // not. Rounded to half floats it comes to about −0.000002, still under the 1/65536 limit
    // tested below.
    cancelled[0] = 0.0722f;
    cancelled[1] = 0.0f;
    cancelled[2] = -0.2126f;
    return img;
}

class NoiseTest : public GpuTest {
protected:
    // Renders the picture through a pipeline with noise reduction as its one added stage and
    // returns four floats per pixel. Each call builds its own pipeline, so runs share no
    // parameters.
    std::vector<float> run(const RgbaImageF32& picture, const Parameters& parameters,
                           std::uint32_t tile_size = buffer::kTileSize) {
        Pipeline p(context(), upload(context(), picture, tile_size));
        p.add_modifier(pipeline::stages::noise_reduction());
        p.set_parameters(parameters);
        return read_floats(context(), *p.render(false).image);
    }
};

// Gives the value a sample has after a trip through half precision. Comparing with the original
// float would fail for values a half cannot hold, such as 0.0722.
float half_round(float v) { return base::half_to_float(base::float_to_half(v)); }

TEST(NoiseMapping, StrengthBlendAndPasses) {
    auto m = map_parameters({0.0f, 0.5f, 0.05f, 0.5f}, 1.0f);
    EXPECT_TRUE(m.chroma);
    EXPECT_EQ(m.passes, 1u);
    EXPECT_FLOAT_EQ(m.color, 0.5f);
    m = map_parameters({1.0f, 1.0f, 1.0f, 1.0f}, 1.0f);
    EXPECT_EQ(m.passes, 5u);
    EXPECT_FLOAT_EQ(m.color, 1.0f);
    EXPECT_FLOAT_EQ(m.keep_detail, 0.4f);
    EXPECT_FLOAT_EQ(m.strength, 0.05f);
    EXPECT_FLOAT_EQ(m.guide_sigma, 0.25f);
    EXPECT_FLOAT_EQ(m.chroma_sigma, 0.34f);
    EXPECT_FLOAT_EQ(map_parameters({1.0f, 0.5f, 0.0f, 0.5f}, 0.5f).strength, 0.025f);  // half-size buffer
    EXPECT_FALSE(map_parameters({1.0f, 0.5f, 0.0f, 0.5f}, 1.0f).chroma);
    // Unclamped, 2 · 3 · 0.05 would be 0.3. The result stays at 0.05, so neither a large parameter
    // nor a large scale raises the strength past its maximum.
    EXPECT_FLOAT_EQ(map_parameters({2.0f, 0.5f, 0.0f, 0.5f}, 3.0f).strength, 0.05f);
}

TEST_F(NoiseTest, DefaultsAreTheIdentity) {
    EXPECT_TRUE(NoiseReduction::is_identity(NoiseReduction::default_parameters()));
    // A small third value is enough to make the stage do work, even with the first at zero.
    EXPECT_FALSE(NoiseReduction::is_identity({0.0f, 0.5f, 0.1f, 0.5f}));
    const auto picture = noisy_picture(kW, 4);
    const auto out = run(picture, {});
    for (std::size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], half_round(picture.samples[i])) << i;
}

TEST_F(NoiseTest, FlatAreasDoNotMove) {
    RgbaImageF32 flat(kW, 8);
    for (std::size_t i = 0; i < flat.samples.size(); i += 4) {
        flat.samples[i] = 0.5f;
        flat.samples[i + 1] = 0.25f;
        flat.samples[i + 2] = 0.125f;
        flat.samples[i + 3] = 1.0f;
    }
    const auto out = run(flat, {1.0f, 0.0f, 1.0f, 0.0f});
    // The powers of two above are exact as half floats, so the tolerance covers the filter's
    // arithmetic alone. It is relative: 0.001 for red at 0.5, about two half-float steps upwards.
    for (std::size_t i = 0; i < out.size(); ++i) ASSERT_NEAR(out[i], flat.samples[i], 2e-3f * flat.samples[i]) << i;
}

TEST_F(NoiseTest, TiledResultEqualsTheSingleTile) {
    const auto picture = noisy_picture(kW, kH);
    // The first and third values are both above zero, so both halves of the filter run across the
    // tile borders.
    const Parameters p{0.8f, 0.3f, 0.6f, 0.4f};
    const auto tiled = run(picture, p);
    const auto single = run(picture, p, 4096);
    ASSERT_EQ(tiled.size(), single.size());
    // Equality is exact: a pixel beside a tile border must be computed from the same neighbours as
    // in the single tile.
    for (std::size_t i = 0; i < tiled.size(); ++i) ASSERT_EQ(tiled[i], single[i]) << i;
}

TEST_F(NoiseTest, LuminanceAndColourChangeSeparately) {
    const auto picture = noisy_picture(kW, kH);
    const auto colour_only = run(picture, {0.0f, 0.5f, 1.0f, 0.5f});
    const auto luminance_only = run(picture, {1.0f, 0.0f, 0.0f, 0.5f});
    double chroma_change = 0.0, luma_change = 0.0;
    for (std::size_t i = 0; i < picture.samples.size(); i += 4) {
        float in[4];
        for (int c = 0; c < 4; ++c) in[c] = half_round(picture.samples[i + c]);
        const float y = luma(in);
        // The black and the cancelled pixel end here. With no usable luminance there is no ratio
        // to compare, and both runs must return them bit for bit.
        if (y <= 1.0f / 65536.0f) {
            for (int c = 0; c < 4; ++c) ASSERT_EQ(colour_only[i + c], in[c]) << i;
            for (int c = 0; c < 4; ++c) ASSERT_EQ(luminance_only[i + c], in[c]) << i;
            continue;
        }
        // Colour only: the pixel keeps its luminance.
        ASSERT_NEAR(luma(&colour_only[i]), y, 3e-3f * y + 1e-4f) << i;
        chroma_change += std::fabs(colour_only[i] / luma(&colour_only[i]) - in[0] / y);
        // Luminance only: the pixel keeps its chroma.
        const float y2 = luma(&luminance_only[i]);
        // Red and blue over luminance are enough. The weighted sum of the three ratios is 1, so
        // when two hold, green holds as well.
        ASSERT_NEAR(luminance_only[i] / y2, in[0] / y, 4e-3f * std::fabs(in[0] / y) + 1e-3f) << i;
        ASSERT_NEAR(luminance_only[i + 2] / y2, in[2] / y, 4e-3f * std::fabs(in[2] / y) + 1e-3f) << i;
        ASSERT_EQ(luminance_only[i + 3], in[3]);
        luma_change += std::fabs(y2 - y);
    }
    // Averages over all pixels show that each half really did something; a filter that returned
    // its input would pass the checks in the loop.
    EXPECT_GT(chroma_change / (kW * kH), 0.01);
    EXPECT_GT(luma_change / (kW * kH), 0.002);
}

TEST_F(NoiseTest, ReducesTheNoiseOfAnEvenArea) {
    const auto picture = noisy_picture(kW, kH);
    const auto out = run(picture, {1.0f, 0.0f, 1.0f, 0.0f});
    // Standard deviation of green, as the root of the mean square less the squared mean. The 800 ×
    // 8 pixels lie left of the edge at column 1024 and below the two special pixels in rows 3 and
    // 4. The row stride is kW, so the samples must come from a picture of that width.
    auto spread = [&](const std::vector<float>& v) {
        double sum = 0, sum2 = 0;
        int n = 0;
        for (std::uint32_t y = 8; y < 16; ++y)
            for (std::uint32_t x = 100; x < 900; ++x) {
                const double g = v[(std::size_t{y} * kW + x) * 4 + 1];
                sum += g;
                sum2 += g * g;
                ++n;
            }
        return std::sqrt(sum2 / n - (sum / n) * (sum / n));
    };
    // The green noise going in has a deviation near 0.03, so the result must be below about 0.018.
    EXPECT_LT(spread(out), 0.6 * spread(picture.samples));
}

// Every apply variant (luminance on or off, chroma off, per pixel in a preview, per column at full
// size) comes from the shaders compiled at build time.
TEST_F(NoiseTest, ApplyVariantsUseTheShadersCompiledAtBuildTime) {
    const auto picture = noisy_picture(64, 40);
    auto preview = upload(context(), picture);
    // Twice the buffer's 64 × 40 in each direction, which makes this input a half-size preview.
    preview->full_size = {128, 80};
    // The counter is compared with its value here, so shaders compiled by earlier tests do not
    // matter.
    const auto before = gpu::spirv_cache_stats();
    for (const auto& input : {upload(context(), picture), preview}) {
        auto output = std::make_shared<buffer::InputBuffer>(buffer::InputBuffer::empty(context(), 64, 40));
        NoiseReduction noise(context(), input, output);
        // The four sets pair a zero and a nonzero first value with a zero and a nonzero third one.
        // With two inputs that makes eight encodes.
        for (const Parameters& p : {Parameters{0.0f, 0.5f, 0.0f, 0.5f}, Parameters{0.0f, 0.5f, 0.3f, 0.5f},
                                    Parameters{0.5f, 0.5f, 0.0f, 0.5f}, Parameters{0.5f, 0.5f, 0.3f, 0.5f}})
            noise.encode(context(), p);
    }
    context().device.poll(true);
    EXPECT_EQ(gpu::spirv_cache_stats().compiled, before.compiled);
}

// A preview (the buffer at half the full resolution) reads the smoothed chroma at a smaller step
// than the full image does: its bytes stay those the first implementation gave.
TEST_F(NoiseTest, PreviewBytesStayTheSame) {
    if (!irisel::testing::on_software_device(context())) GTEST_SKIP() << "fingerprints of the software device";
    struct Case {
        const char* name;
        Parameters parameters;
        std::uint64_t hash;
    };
    const Case cases[] = {{"both halves", {0.6f, 0.4f, 0.5f, 0.5f}, 874755130222441281ull},
                          {"colour only", {0.0f, 0.5f, 0.25f, 0.5f}, 4532680570178254972ull}};
    const auto picture = noisy_picture(300, 190);
    for (const auto& c : cases) {
        // Tiles of 128 split the 300 × 190 picture into 3 × 2, so the hashes also cover tile
        // borders.
        auto image = upload(context(), picture, 128);
        // Has to be set before the render, since the ratio of 600 to 300 is what makes this a
        // preview.
        image->full_size = {600, 380};
        Pipeline p(context(), image);
        p.add_modifier(pipeline::stages::noise_reduction());
        p.set_parameters(c.parameters);
        EXPECT_EQ(irisel::testing::pixel_hash(read_floats(context(), *p.render(false).image)), c.hash) << c.name;
    }
}

}  // namespace noise_reduction_test
}  // namespace irisel::ops::noise
