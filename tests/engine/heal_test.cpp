
// The "Spot removal" stage on lavapipe: records, identity, clone and heal spots, tiles and
// sources that lie beyond the neighbouring tiles.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ops/heal/heal.hpp"
#include "engine/pipeline/registry.hpp"
#include "gpu_fixture.hpp"
#include "pipeline_helpers.hpp"

namespace irisel::ops::heal {
namespace heal_test {

using irisel::testing::GpuTest;
using irisel::testing::read_floats;
using irisel::testing::upload;
using pipeline::Pipeline;
using vantrel_core::edit::HealMode;
using vantrel_core::edit::HealSpot;

// Rendered pixels are compared exactly, so an expected value must lose the same precision as one
// stored as a half.
float half_round(float v) { return base::half_to_float(base::float_to_half(v)); }

// Stripes and a ramp, so a patch from the wrong place shows.
RgbaImageF32 textured(std::uint32_t w, std::uint32_t h) {
    RgbaImageF32 img(w, h);
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x) {
            float* p = &img.samples[(std::size_t{y} * w + x) * 4];
            p[0] = 0.1f + 0.8f * static_cast<float>(x) / static_cast<float>(w);
            // Green repeats after 12 columns or 3 rows, so it can't reveal such a shift; the ramps
            // in red (across) and blue (down) can.
            p[1] = ((x / 4 + y) % 3) * 0.2f + 0.1f;
            p[2] = 0.3f + 0.01f * static_cast<float>(y);
            p[3] = 1.0f;
        }
    return img;
}

// A spot at pixel positions of a w × h image.
HealSpot spot_at(std::uint32_t w, std::uint32_t h, float cx, float cy, float sx, float sy, float radius_px,
                 HealMode mode, float feather = 0.5f, float opacity = 1.0f) {
    // Positions are fractions of their own axis, but the radius is a fraction of the longer side:
    // 6 pixels in a 2049 × 32 image become 6 / 2049.
    const float l = static_cast<float>(std::max(w, h));
    return {{cx / static_cast<float>(w), cy / static_cast<float>(h)},
            {sx / static_cast<float>(w), sy / static_cast<float>(h)},
            radius_px / l,
            feather,
            opacity,
            mode};
}

class HealTest : public GpuTest {
protected:
    // Renders the picture through a pipeline whose one added stage is the heal stage. A tile size
    // larger than the picture keeps it in a single tile, which gives the reference for the tiled
    // runs.
    std::vector<float> run(const RgbaImageF32& picture, const HealParameters& parameters,
                           std::uint32_t tile_size = buffer::kTileSize) {
        Pipeline p(context(), upload(context(), picture, tile_size));
        p.add_modifier(pipeline::stages::heal());
        p.set_parameters(parameters);
        return read_floats(context(), *p.render(false).image);
    }
};

TEST(HealRecords, PositionsRadiiAndBoxes) {
    HealParameters p;
    p.spots.push_back({{0.5f, 0.25f}, {0.75f, 0.5f}, 0.01f, 0.25f, 1.5f, HealMode::Clone});
    p.spots.push_back({{0.1f, 0.1f}, {0.1f, 0.1f}, 0.0f, 2.0f, -1.0f, HealMode::Heal});
    const auto r = spot_records(p, 2000, 1000);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_FLOAT_EQ(r[0].center[0], 1000.0f);
    EXPECT_FLOAT_EQ(r[0].center[1], 250.0f);
    // The offset runs from the spot to its source, in pixels: (0.75 - 0.5) × 2000 = 500.
    EXPECT_FLOAT_EQ(r[0].offset[0], 500.0f);
    EXPECT_FLOAT_EQ(r[0].offset[1], 250.0f);
    EXPECT_FLOAT_EQ(r[0].radius, 20.0f);
    // The feather takes its share off the radius: 20 × (1 - 0.25) = 15. The second spot's feather
    // of 2 would make this negative, so 0 is expected there.
    EXPECT_FLOAT_EQ(r[0].inner, 15.0f);
    // Opacity is limited to 0 to 1: 1.5 gives 1 here and -1 gives 0 below.
    EXPECT_EQ(r[0].opacity, 1.0f);
    EXPECT_EQ(r[0].heal, 0u);
    EXPECT_EQ(r[1].radius, 0.5f);  // a radius of 0 becomes half a pixel
    EXPECT_EQ(r[1].inner, 0.0f);
    EXPECT_EQ(r[1].opacity, 0.0f);
    EXPECT_EQ(r[1].heal, 1u);
    const auto box = dispatch_box(r[0]);
    // The disc spans columns 980 to 1020; the box starts one pixel earlier and, 44 wide, ends with
    // column 1022, so it has a margin on both sides.
    EXPECT_EQ(box.origin[0], 979);
    EXPECT_EQ(box.origin[1], 229);
    EXPECT_EQ(box.size[0], 44);
    Spot nan;
    // Converting a NaN to an integer is undefined in C++, so the box needs a defined origin for
    // it.
    nan.center[0] = std::nanf("");
    EXPECT_EQ(dispatch_box(nan).origin[0], 0);

    HealParameters many;
    many.spots.assign(513, HealSpot{});
    EXPECT_EQ(spot_records(many, 100, 100).size(), kMaxSpots);
    many.spots.assign(512, HealSpot{{0.5f, 0.5f}, {0.5f, 0.5f}, 0.01f, 0.5f, 0.0f, HealMode::Heal});
    many.spots.push_back(HealSpot{});  // the 513th counts for nothing
    EXPECT_TRUE(Heal::is_identity(many));
    EXPECT_TRUE(Heal::is_identity({}));
}

TEST_F(HealTest, NoSpotsAndTransparentSpotsLeaveTheImage) {
    // 2049 columns are one more than a tile holds, so even the unchanged picture has to come
    // through a tile seam intact.
    const auto picture = textured(2049, 8);
    HealParameters transparent;
    transparent.spots.push_back(spot_at(2049, 8, 100, 4, 300, 4, 3, HealMode::Clone, 0.5f, 0.0f));
    for (const auto& p : {HealParameters{}, transparent}) {
        const auto out = run(picture, p);
        for (std::size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], half_round(picture.samples[i])) << i;
    }
}

TEST_F(HealTest, ACloneSpotCopiesItsSourceInsideTheInnerRadius) {
    constexpr std::uint32_t w = 2049, h = 32;
    const auto picture = textured(w, h);
    HealParameters p;
    // The source lies 140 columns left and 4 rows up, a whole-pixel shift, so the copy can be
    // compared exactly. A feather of 0 makes the inner radius equal the full radius.
    p.spots.push_back(spot_at(w, h, 2040.0f, 16.0f, 1900.0f, 12.0f, 6.0f, HealMode::Clone, 0.0f));
    const auto out = run(picture, p);
    for (int y = 0; y < static_cast<int>(h); ++y)
        for (int x = 2030; x < 2049; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - 2040.0f, dy = static_cast<float>(y) + 0.5f - 16.0f;
            // Pixel centres sit at half positions, so a squared distance is always a whole number
            // plus 0.5 and never exactly 36; no pixel falls on the edge.
            const bool in = std::hypot(dx, dy) < 6.0f;
            const std::size_t from = (std::size_t(in ? y - 4 : y) * w + (in ? x - 140 : x)) * 4;
            for (int c = 0; c < 4; ++c)
                ASSERT_EQ(out[(std::size_t(y) * w + x) * 4 + c], half_round(picture.samples[from + c])) << x << "," << y;
        }
}

TEST_F(HealTest, AHealSpotWithMatchingSurroundingsNeedsNoCorrection) {
    constexpr std::uint32_t w = 2049, h = 40;
    RgbaImageF32 picture(w, h);
    for (std::size_t i = 0; i < picture.samples.size(); i += 4) {
        picture.samples[i] = 0.5f;
        picture.samples[i + 1] = 0.4f;
        picture.samples[i + 2] = 0.3f;
        picture.samples[i + 3] = 1.0f;
    }
    // The blemish is the single pixel (2040, 20), whose centre is the spot's centre at (2040.5,
    // 20.5). The rest of the picture is flat, so the surroundings of spot and source are equal.
    float* blemish = &picture.samples[(std::size_t{20} * w + 2040) * 4];
    blemish[0] = blemish[1] = blemish[2] = 3.0f;
    HealParameters p;
    p.spots.push_back(spot_at(w, h, 2040.5f, 20.5f, 1000.5f, 20.5f, 5.0f, HealMode::Heal, 0.0f));
    const auto out = run(picture, p);
    // The first pixel holds the flat colour. Had the blemish leaked into the correction, the disc
    // would differ from it; the tolerance leaves room for half precision.
    for (std::size_t i = 0; i < out.size(); i += 4)
        for (int c = 0; c < 3; ++c) ASSERT_NEAR(out[i + c], picture.samples[c], 1e-3f) << i / 4;
}

TEST_F(HealTest, TiledResultEqualsTheSingleTile) {
    constexpr std::uint32_t w = 2049, h = 48;
    const auto picture = textured(w, h);
    HealParameters p;
    // This disc covers columns 2037 to 2055, so it crosses the tile seam at 2048 and runs past the
    // right edge of the picture.
    p.spots.push_back(spot_at(w, h, 2046.0f, 20.0f, 1800.0f, 30.0f, 9.0f, HealMode::Heal));
    // The centre lies outside the picture, and the disc overlaps the one before, so the order of
    // the spots matters in both runs.
    p.spots.push_back(spot_at(w, h, 2050.0f, 24.0f, 2030.0f, 10.0f, 7.0f, HealMode::Clone, 0.3f, 0.8f));
    // Here the source straddles the seam while the spot lies well inside the first tile. The
    // source also overlaps the two discs above.
    p.spots.push_back(spot_at(w, h, 1500.0f, 24.0f, 2040.0f, 24.0f, 12.0f, HealMode::Heal, 1.0f));
    const auto tiled = run(picture, p);
    const auto single = run(picture, p, 4096);
    ASSERT_EQ(tiled.size(), single.size());
    for (std::size_t i = 0; i < tiled.size(); ++i) ASSERT_EQ(tiled[i], single[i]) << i;
    // Two runs that both left the picture alone would be equal too, so the spots must be shown to
    // change something.
    EXPECT_NE(tiled, run(picture, {}));
}

TEST_F(HealTest, ASourceTwoTilesAwayGivesTheSingleTileResult) {
    constexpr std::uint32_t w = 6145, h = 24;
    const auto picture = textured(w, h);
    HealParameters p;
    // 6145 columns make four tiles, the last one column wide. The spot is in the first and its
    // source at 4400 in the third (4096 to 6143); the next spot reaches as far the other way.
    p.spots.push_back(spot_at(w, h, 100.0f, 12.0f, 4400.0f, 12.0f, 6.0f, HealMode::Clone, 0.2f));
    p.spots.push_back(spot_at(w, h, 6100.0f, 10.0f, 30.0f, 14.0f, 8.0f, HealMode::Heal));
    const auto tiled = run(picture, p);
    const auto single = run(picture, p, 8192);
    ASSERT_EQ(tiled.size(), single.size());
    for (std::size_t i = 0; i < tiled.size(); ++i) ASSERT_EQ(tiled[i], single[i]) << i;
    // Not a black patch: the disc's centre shows the source's colour.
    const float* centre = &tiled[(std::size_t{12} * w + 100) * 4];
    // Red is about 0.67 at column 4400 but 0.11 at column 100, so an uncopied spot fails as well
    // as a black one.
    EXPECT_NEAR(centre[0], picture.samples[(std::size_t{12} * w + 4400) * 4], 2e-3f);
}

}  // namespace heal_test
}  // namespace irisel::ops::heal
