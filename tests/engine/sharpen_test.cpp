// The "Sharpen" stage on lavapipe: parameter mapping, identity, flat areas, tiles and a CPU
// reference of the unsharp mask.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/gpu/spirv_cache.hpp"
#include "engine/ops/bloom/bloom.hpp"
#include "engine/ops/heal/heal.hpp"
#include "engine/ops/lens/lens_correction.hpp"
#include "engine/ops/noise/noise_reduction.hpp"
#include "engine/ops/sharpen/sharpen.hpp"
#include "engine/pipeline/registry.hpp"
#include "gpu_fixture.hpp"
#include "pipeline_helpers.hpp"

namespace irisel::ops::sharpen {
namespace sharpen_test {

using irisel::testing::GpuTest;
using irisel::testing::read_floats;
using irisel::testing::upload;
using pipeline::Pipeline;
using Parameters = vantrel_core::edit::SharpenParameters;

constexpr std::uint32_t kW = 2049, kH = 24;

// Detail with edges: a checker of 3-pixel cells over a ramp, and some dark pixels.
RgbaImageF32 detailed_picture(std::uint32_t w, std::uint32_t h) {
    RgbaImageF32 img(w, h);
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x) {
            float* p = &img.samples[(std::size_t{y} * w + x) * 4];
            // The ramp climbs from 0.05 to about 0.64 over 97 columns and then drops back, which
            // adds a hard vertical edge at each repeat.
            const float base = 0.05f + 0.6f * static_cast<float>(x % 97) / 97.0f;
            const float cell = ((x / 3 + y / 3) % 2) ? 1.25f : 0.8f;
            p[0] = base * cell;
            p[1] = base * cell * 0.9f + 0.02f * static_cast<float>(y % 5);
            p[2] = base * 0.7f;
            // An alpha other than 1 shows up a stage that overwrites alpha or scales it along with
            // the colour.
            p[3] = 0.75f;
        }
    // The first pixel has zero luminance and takes the branch that avoids dividing by it; its
    // alpha stays 0.75.
    img.samples[0] = img.samples[1] = img.samples[2] = 0.0f;  // black stays
    return img;
}

class SharpenTest : public GpuTest {
protected:
    // Each call uploads the picture and builds a new pipeline with sharpening as its one modifier,
    // so runs share no parameters. The tile size changes how the input is split, not what the
    // result should be.
    std::vector<float> run(const RgbaImageF32& picture, const Parameters& parameters,
                           std::uint32_t tile_size = buffer::kTileSize) {
        Pipeline p(context(), upload(context(), picture, tile_size));
        p.add_modifier(pipeline::stages::sharpen());
        p.set_parameters(parameters);
        return read_floats(context(), *p.render(false).image);
    }
};

TEST(SharpenMapping, TapsSigmaAndGainFollowTheResolution) {
    struct Case {
        float radius, scale;
        int taps;
        float gain;
    };
    // The expected values fit s = clamped radius × min(scale, 1), sigma = max(s, 0.5), taps =
    // ceil(3 × sigma) and gain = 1.5 × amount × min(s / 0.5, 1). For radius 3 at scale 0.125, s =
    // 0.375, so sigma is 0.5, taps = ceil(1.5) = 2 and gain = 1.5 × 0.75 = 1.125.
    const Case cases[] = {
        {3.0f, 1.0f, 9, 1.5f},     // full resolution
        {3.0f, 0.5f, 5, 1.5f},     // half-size preview: sigma 1.5
        {3.0f, 0.125f, 2, 1.125f}, // s = 0.375: sigma 0.5, gain × 0.75
        {3.0f, 4.0f, 9, 1.5f},     // a scale above 1 acts as 1
        {0.1f, 1.0f, 2, 1.5f},     // radius clamped to 0.5
        {9.0f, 1.0f, 9, 1.5f},     // and to 3
    };
    for (const auto& c : cases) {
        const auto u = map_parameters({1.0f, c.radius, 0.25f, 0.0f}, c.scale);
        EXPECT_EQ(u.taps, c.taps) << c.radius << " " << c.scale;
        EXPECT_FLOAT_EQ(u.gain, c.gain) << c.radius << " " << c.scale;
        // The weights hold one side of a symmetric kernel: the centre counts once, the others
        // twice. A sum of 1 keeps the blur from brightening or darkening a flat area.
        float total = u.weights[0];
        for (int k = 1; k < 12; ++k) {
            total += 2.0f * u.weights[k];
            if (k > u.taps) {
                EXPECT_EQ(u.weights[k], 0.0f);
            }
        }
        EXPECT_NEAR(total, 1.0f, 1e-6f);
    }
    const auto u = map_parameters({9.0f, 1.0f, 3.0f, 0.5f}, 1.0f);
    EXPECT_FLOAT_EQ(u.gain, 2.25f);  // amount clamped to 1.5
    EXPECT_FLOAT_EQ(u.overshoot, 2.0f);
    EXPECT_FLOAT_EQ(u.threshold, 0.04f);
}

TEST_F(SharpenTest, LocalStagesUseTheShadersCompiledAtBuildTime) {
    auto input = upload(context(), detailed_picture(kW, 4));
    auto output = std::make_shared<buffer::InputBuffer>(buffer::InputBuffer::empty(context(), kW, 4));
    // Counted after the upload and the empty output are made, so the difference covers just the
    // five constructors.
    const auto before = gpu::spirv_cache_stats();
    Sharpen sharpen(context(), input, output);
    noise::NoiseReduction noise(context(), input, output);
    bloom::Bloom bloom(context(), input, output);
    heal::Heal heal(context(), input, output);
    lens::LensCorrection lens(context(), input, output);
    const auto after = gpu::spirv_cache_stats();
    EXPECT_EQ(after.compiled, before.compiled);
    // Adding or removing a shader module in one of these stages changes this sum.
    EXPECT_EQ(after.hits, before.hits + 13);  // 2 + 3 + 3 + 3 + 2 modules (sharpen and lens: inside a tile, across tiles)
}

TEST_F(SharpenTest, DefaultsAreTheIdentityAndAreSkipped) {
    EXPECT_TRUE(Sharpen::is_identity(Sharpen::default_parameters()));
    EXPECT_FALSE(Sharpen::is_identity({0.1f, 1.0f, 0.25f, 0.0f}));
    const auto picture = detailed_picture(kW, 4);
    // The stage is skipped, but the picture still passes through half floats; the expected value
    // is rounded the same way so that the comparison can be exact.
    const auto out = run(picture, {});
    for (std::size_t i = 0; i < out.size(); ++i)
        ASSERT_EQ(out[i], base::half_to_float(base::float_to_half(picture.samples[i]))) << i;
}

TEST_F(SharpenTest, FlatAreasDoNotMove) {
    RgbaImageF32 flat(kW, 4);
    for (std::size_t i = 0; i < flat.samples.size(); i += 4) {
        flat.samples[i] = 0.4f;
        flat.samples[i + 1] = 0.3f;
        flat.samples[i + 2] = 0.2f;
        flat.samples[i + 3] = 1.0f;
    }
    // Even at full amount and radius, a flat neighbourhood has lo = hi, so the clamp returns the
    // pixel itself. What remains is rounding, hence the relative margin.
    const auto out = run(flat, {1.5f, 3.0f, 1.0f, 0.0f});
    for (std::size_t i = 0; i < out.size(); ++i)
        ASSERT_NEAR(out[i], flat.samples[i], 2e-3f * flat.samples[i]) << i;
}

TEST_F(SharpenTest, TiledResultEqualsTheSingleTile) {
    const auto picture = detailed_picture(kW, kH);
    const Parameters p{1.2f, 2.5f, 0.4f, 0.3f};
    const auto tiled = run(picture, p);
    // A 4096 tile holds the whole 2049-pixel width, so here no blur reads across a tile border.
    const auto single = run(picture, p, 4096);
    ASSERT_EQ(tiled.size(), single.size());
    for (std::size_t i = 0; i < tiled.size(); ++i) ASSERT_EQ(tiled[i], single[i]) << i;
    // Guards against a stage that does nothing, which would pass the equality above.
    EXPECT_NE(tiled, run(picture, {}));
}

// The unsharp mask computed on the CPU from the half-rounded input.
std::vector<float> reference(const RgbaImageF32& picture, const Parameters& p) {
    const int w = static_cast<int>(picture.width), h = static_cast<int>(picture.height);
    auto in = [&](int x, int y, int c) {
        // Coordinates outside the picture repeat its edge pixels, so the blur and the 3 × 3 range
        // are defined at the borders.
        x = std::clamp(x, 0, w - 1);
        y = std::clamp(y, 0, h - 1);
        return base::half_to_float(base::float_to_half(picture.samples[(std::size_t(y) * w + x) * 4 + c]));
    };
    auto luma = [&](int x, int y) { return 0.2126f * in(x, y, 0) + 0.7152f * in(x, y, 1) + 0.0722f * in(x, y, 2); };
    // Blur, range and clamp all work on luminance encoded with a 1/2.4 power; negative luminance
    // is cut to 0 first, since pow would give NaN.
    auto enc = [&](int x, int y) { return std::pow(std::max(luma(x, y), 0.0f), 1.0f / 2.4f); };
    // Gain, weights and thresholds come from the same mapping as the stage's, so this reference
    // checks the shader's arithmetic and SharpenMapping checks the mapping.
    const auto u = map_parameters(p, 1.0f);
    std::vector<float> out(picture.samples.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float blurred = 0.0f;
            for (int j = -u.taps; j <= u.taps; ++j) {
                float row = 0.0f;
                for (int i = -u.taps; i <= u.taps; ++i) row += u.weights[std::abs(i)] * enc(x + i, y + j);
                blurred += u.weights[std::abs(j)] * row;
            }
            const float value = enc(x, y);
            float lo = value, hi = value;
            for (int j = -1; j <= 1; ++j)
                for (int i = -1; i <= 1; ++i) {
                    lo = std::min(lo, enc(x + i, y + j));
                    hi = std::max(hi, enc(x + i, y + j));
                }
            const float range = hi - lo;
            float mask = 1.0f;
            if (u.threshold > 0.0f) {
                // A smooth step from the threshold to twice the threshold: with 0.04, a range of
                // 0.06 gives t = 0.5 and mask 0.5, and a range of 0.04 or less gives no
                // sharpening. The check above avoids dividing by zero.
                const float t = std::clamp((range - u.threshold) / u.threshold, 0.0f, 1.0f);
                mask = t * t * (3.0f - 2.0f * t);
            }
            // Overshoot is measured in units of the local range: with lo 0.4, hi 0.6 and overshoot
            // 0.5, the result stays within 0.3 to 0.7.
            const float sharpened = std::clamp(value + u.gain * mask * (value - blurred), lo - u.overshoot * range,
                                               hi + u.overshoot * range);
            const float y0 = luma(x, y);
            // The result is decoded to linear and applied as one factor to all three channels,
            // which keeps their ratios. Near-black pixels keep factor 1, as the division would
            // blow up.
            const float scale = y0 <= 1.0f / 65536.0f ? 1.0f : std::pow(std::max(sharpened, 0.0f), 2.4f) / y0;
            for (int c = 0; c < 3; ++c) out[(std::size_t(y) * w + x) * 4 + c] = in(x, y, c) * scale;
            out[(std::size_t(y) * w + x) * 4 + 3] = in(x, y, 3);
        }
    return out;
}

TEST_F(SharpenTest, MatchesTheCpuReference) {
    const auto picture = detailed_picture(kW, kH);
    for (const Parameters& p : {Parameters{1.0f, 1.0f, 0.25f, 0.0f}, Parameters{1.5f, 3.0f, 0.0f, 1.0f},
                                Parameters{0.7f, 0.6f, 1.0f, 0.5f}}) {
        const auto gpu = run(picture, p);
        const auto cpu = reference(picture, p);
        int changed = 0;
        for (std::size_t i = 0; i < gpu.size(); ++i) {
            ASSERT_NEAR(gpu[i], cpu[i], 2e-3f * std::fabs(cpu[i]) + 1e-5f) << i << " amount " << p.amount;
            // Counts values that sharpening really moved, so that agreement on an unchanged
            // picture can't pass.
            if (std::fabs(cpu[i] - picture.samples[i]) > 1e-2f) ++changed;
        }
        EXPECT_GT(changed, 100);
    }
}

// Blocks whose halo stays in their tile and blocks that read the neighbouring tiles are sharpened
// by different modules for each blur width: a picture on one tile (both kinds of block) equals the
// same picture on 64-pixel tiles (only blocks that read across) and the CPU reference.
TEST_F(SharpenTest, EveryBlurWidthGivesTheSameBytesInsideAndAcrossTiles) {
    // Neither side is a multiple of 64, so the 64-pixel run has 3 × 2 tiles, the last column 52
    // wide and the last row 56 high.
    const auto picture = detailed_picture(180, 120);
    // With taps = ceil(3 × radius) at full resolution, these radii give 2, 3, 4, 5, 6, 7, 8 and 9
    // taps, one radius for each width. Changing a radius can leave a width untested.
    for (const float radius : {0.5f, 1.0f, 1.3f, 1.6f, 2.0f, 2.3f, 2.4f, 3.0f}) {
        const Parameters p{1.2f, radius, 0.5f, 0.3f};
        const auto single = run(picture, p, 4096);
        const auto tiled = run(picture, p, 64);
        ASSERT_EQ(single.size(), tiled.size());
        for (std::size_t i = 0; i < single.size(); ++i) ASSERT_EQ(single[i], tiled[i]) << "radius " << radius << " at " << i;
        const auto cpu = reference(picture, p);
        for (std::size_t i = 0; i < single.size(); ++i)
            ASSERT_NEAR(single[i], cpu[i], 2e-3f * std::fabs(cpu[i]) + 1e-5f) << "radius " << radius << " at " << i;
    }
}

TEST_F(SharpenTest, DetailZeroStaysInsideTheNeighbourhoodRange) {
    const auto picture = detailed_picture(kW, kH);
    // The third parameter at 0 allows no overshoot, so a strong amount must still end inside the 3
    // × 3 range of the input.
    const auto out = run(picture, {1.5f, 2.0f, 0.0f, 0.0f});
    const int w = static_cast<int>(kW);
    auto enc = [&](const std::vector<float>& v, int x, int y) {
        const float* q = &v[(std::size_t(y) * w + x) * 4];
        return std::pow(std::max(0.2126f * q[0] + 0.7152f * q[1] + 0.0722f * q[2], 0.0f), 1.0f / 2.4f);
    };
    // The outermost pixels are left out, so the 3 × 3 reads need no clamping.
    for (int y = 1; y + 1 < static_cast<int>(kH); ++y)
        for (int x = 1; x + 1 < w; ++x) {
            float lo = 1e9f, hi = -1e9f;
            for (int j = -1; j <= 1; ++j)
                for (int i = -1; i <= 1; ++i) {
                    lo = std::min(lo, enc(picture.samples, x + i, y + j));
                    hi = std::max(hi, enc(picture.samples, x + i, y + j));
                }
            const float v = enc(out, x, y);
            // The range comes from the unrounded picture while the output went through half
            // floats; the margin absorbs that difference.
            ASSERT_GE(v, lo - 2e-3f) << x << "," << y;
            ASSERT_LE(v, hi + 2e-3f) << x << "," << y;
        }
}

}  // namespace sharpen_test
}  // namespace irisel::ops::sharpen
