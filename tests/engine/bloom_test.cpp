// The "Bloom" stage on lavapipe: mapping, identity, tiles, a flat glow and adoption of the glow.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ops/bloom/bloom.hpp"
#include "engine/pipeline/registry.hpp"
#include "gpu_fixture.hpp"
#include "pipeline_helpers.hpp"

namespace irisel::ops::bloom {
namespace bloom_test {

using irisel::testing::GpuTest;
using irisel::testing::read_floats;
using irisel::testing::upload;
using pipeline::Pipeline;
using Parameters = vantrel_core::edit::BloomParameters;

// One column more than a default tile holds, so the picture splits into two tiles and the second
// is a single pixel wide.
constexpr std::uint32_t kW = 2049, kH = 16;

// Pixels pass through half floats on the GPU, so an untouched value comes back as its nearest
// half. Exact comparisons need the expected value rounded the same way.
float half_round(float v) { return base::half_to_float(base::float_to_half(v)); }

RgbaImageF32 grey(std::uint32_t w, std::uint32_t h, float v) {
    RgbaImageF32 img(w, h);
    for (std::size_t i = 0; i < img.samples.size(); i += 4) {
        img.samples[i] = img.samples[i + 1] = img.samples[i + 2] = v;
        img.samples[i + 3] = 1.0f;
    }
    return img;
}

// Dark with a few bright lights, one of them on the tile border.
RgbaImageF32 lights(std::uint32_t w, std::uint32_t h) {
    auto img = grey(w, h, 0.05f);
    // Column 300 lies well inside the first tile. 2046 and 2047 are the last columns of that tile
    // and 2048 is the only one of the second, so this glow has to cross the border.
    for (std::uint32_t x : {300u, 2046u, 2047u, 2048u}) {
        for (std::uint32_t y = 6; y < 10; ++y) {
            float* p = &img.samples[(std::size_t{y} * w + x) * 4];
            p[0] = 4.0f;
            p[1] = 3.0f;
            p[2] = 2.0f;
        }
    }
    return img;
}

class BloomTest : public GpuTest {
protected:
    // Renders the picture through a pipeline whose only stage is bloom and returns the result as
    // RGBA floats. The tile size decides how the upload is split, which lets a test compare
    // different splits of one picture.
    std::vector<float> run(const RgbaImageF32& picture, const Parameters& parameters,
                           std::uint32_t tile_size = buffer::kTileSize) {
        Pipeline p(context(), upload(context(), picture, tile_size));
        p.add_modifier(pipeline::stages::bloom());
        p.set_parameters(parameters);
        return read_floats(context(), *p.render(false).image);
    }
};

TEST(BloomMapping, TheExampleOfALargePhoto) {
    // The parameters are strength, threshold and radius. The long side at scale 8 is 750, and the
    // narrow sigma is (0.004 + 0.046 x 0.4²) x 750 = 8.52; the wide one is three times that.
    // Strength 0.5 maps to 1.0. The knee starts 0.1 below the threshold, at 0.65, and is converted
    // from sRGB to linear.
    const auto m = map_parameters({0.5f, 0.75f, 0.4f}, {6000, 4000}, 8);
    EXPECT_NEAR(m.sigma_narrow, 8.52f, 0.01f);
    EXPECT_NEAR(m.sigma_wide, 25.56f, 0.03f);
    EXPECT_FLOAT_EQ(m.strength, 1.0f);
    EXPECT_FLOAT_EQ(m.knee[0], std::pow((0.65f + 0.055f) / 1.055f, 2.4f));
    const auto zero = map_parameters({-1.0f, 0.0f, 0.0f}, {6000, 4000}, 8);
    // With threshold 0 the knee would start at -0.1, below black; -1 stands there instead, so even
    // black lies above the lower end. The upper end is 0.1 in sRGB terms.
    EXPECT_EQ(zero.knee[0], -1.0f);
    EXPECT_FLOAT_EQ(zero.knee[1], std::pow(0.155f / 1.055f, 2.4f));
    EXPECT_EQ(zero.strength, 0.0f);
    EXPECT_FLOAT_EQ(zero.sigma_narrow, 0.004f * 750.0f);
    // Radius 3 is clamped to 1, which gives the largest narrow sigma, 37.5.
    EXPECT_FLOAT_EQ(map_parameters({1.0f, 2.0f, 3.0f}, {6000, 4000}, 8).sigma_narrow, 0.05f * 750.0f);
}

TEST_F(BloomTest, DefaultsAreTheIdentity) {
    EXPECT_TRUE(Bloom::is_identity(Bloom::default_parameters()));
    // A negative strength counts as none, whatever the threshold and radius are.
    EXPECT_TRUE(Bloom::is_identity({-0.5f, 0.5f, 0.5f}));
    const auto picture = lights(kW, 4);
    const auto out = run(picture, {});
    for (std::size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], half_round(picture.samples[i])) << i;
}

TEST_F(BloomTest, AnEvenBrightImageGlowsByItself) {
    // Threshold 0: every pixel at or above a perceptual brightness of 0.1 glows fully, so a flat
    // image gains strength × itself.
    const auto picture = grey(kW, 4, 0.5f);
    const auto out = run(picture, {0.5f, 0.0f, 0.4f});
    for (std::size_t i = 0; i < out.size(); i += 4) {
        // Strength 0.5 maps to 1.0, so 0.5 + 1.0 x 0.5 = 1.0. Alpha takes no part in the glow.
        ASSERT_NEAR(out[i], 1.0f, 2e-3f) << i;
        ASSERT_EQ(out[i + 3], 1.0f);
    }
}

TEST_F(BloomTest, DarkPixelsBelowTheThresholdDoNotGlow) {
    const auto picture = grey(kW, 4, 0.3f);  // perceptual brightness about 0.58
    // With threshold 1 the knee starts at 0.9, well above 0.58. Strength is at its maximum, so the
    // slightest glow would break the exact comparison.
    const auto out = run(picture, {1.0f, 1.0f, 0.4f});
    for (std::size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], half_round(picture.samples[i])) << i;
}

TEST_F(BloomTest, TiledResultEqualsTheSingleTile) {
    const auto picture = lights(kW, kH);
    const Parameters p{0.8f, 0.6f, 0.7f};
    const auto tiled = run(picture, p);
    // A tile size of 4096 holds all 2049 columns, so this run has no border. The results must
    // match bit for bit.
    const auto single = run(picture, p, 4096);
    ASSERT_EQ(tiled.size(), single.size());
    for (std::size_t i = 0; i < tiled.size(); ++i) ASSERT_EQ(tiled[i], single[i]) << i;
    // The lights glow into their dark surroundings.
    EXPECT_GT(tiled[(std::size_t{8} * kW + 310) * 4], 0.0505f);
    EXPECT_GT(tiled[(std::size_t{8} * kW + 2030) * 4], 0.06f);
}

TEST_F(BloomTest, AnAdoptedGlowIsAddedWithoutItsOwnPasses) {
    const auto picture = lights(kW, kH);
    auto donor_input = upload(context(), picture);
    auto donor_output = buffer::InputBuffer::empty(context(), kW, kH);
    auto donor_out = std::make_shared<buffer::InputBuffer>(std::move(donor_output));
    Bloom donor(context(), donor_input, donor_out);
    const Parameters p{0.8f, 0.6f, 0.7f};
    // The donor has to encode first, so that its glow exists when the adopter takes it over.
    donor.encode(context(), p);

    auto dark = upload(context(), grey(kW, kH, 0.05f));
    auto out = std::make_shared<buffer::InputBuffer>(buffer::InputBuffer::empty(context(), kW, kH));
    Bloom adopter(context(), dark, out);
    adopter.share_analysis(context(), donor);
    EXPECT_TRUE(adopter.shared());
    // Created after the donor's work, so it counts the adopter's passes alone: one composite for
    // each of the two tiles and no bright pass or blur.
    irisel::testing::CommandCounter counter(device());
    adopter.encode(context(), p);
    EXPECT_EQ(counter.dispatched("bright_pass"), 0);
    EXPECT_EQ(counter.dispatched("blur"), 0);
    EXPECT_EQ(counter.dispatched("composite"), 2);
    const auto donor_pixels = read_floats(context(), *donor_out);
    const auto adopted = read_floats(context(), *out);
    // The dark image shows the donor's glow: the same as the donor's result away from its lights.
    const std::size_t at = (std::size_t{8} * kW + 400) * 4;
    // Column 400 is 100 pixels from the nearest light. Both inputs are 0.05 there, so equal
    // results mean equal glow.
    EXPECT_NEAR(adopted[at], donor_pixels[at], 1e-3f);
    // The half nearest to 0.05 is slightly below it, so a pixel without any glow would fail here.
    EXPECT_GT(adopted[at], 0.05f);
}

}  // namespace bloom_test
}  // namespace irisel::ops::bloom
