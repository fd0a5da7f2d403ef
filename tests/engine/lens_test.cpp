// The "Lens corrections" stage on lavapipe and the framing of its parameters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/ops/lens/framing.hpp"
#include "engine/ops/lens/lens_correction.hpp"
#include "engine/pipeline/registry.hpp"
#include "gpu_fixture.hpp"
#include "pipeline_helpers.hpp"

namespace irisel::ops::lens {
namespace lens_test {

using irisel::testing::GpuTest;
using irisel::testing::read_floats;
using irisel::testing::test_picture;
using irisel::testing::upload;
using pipeline::Pipeline;

// What a value becomes once stored in a half-float texture; with it, expected values can be
// compared exactly.
float half_round(float v) { return base::half_to_float(base::float_to_half(v)); }

class LensTest : public GpuTest {
protected:
    // Each call builds its own pipeline, so no parameters or cached results carry over between two
    // runs in one test. The tile size only changes how the input is cut.
    std::vector<float> run(const RgbaImageF32& picture, const LensParameters& parameters,
                           std::uint32_t tile_size = buffer::kTileSize) {
        Pipeline p(context(), upload(context(), picture, tile_size));
        p.add_modifier(pipeline::stages::lens_corrections());
        p.set_parameters(parameters);
        return read_floats(context(), *p.render(false).image);
    }
};

TEST(LensHomography, RowsAndZoom) {
    const auto m = perspective_homography(0.1, 0.2, 3000, 2000, 1.5);
    // The zoom divides the first two columns but not m[8], so after the perspective divide a
    // larger zoom brings source points closer to the centre.
    EXPECT_DOUBLE_EQ(m[0], 1.0 / (1.5 * std::cos(0.2)));
    EXPECT_DOUBLE_EQ(m[3], std::tan(0.2) * std::tan(0.1) / 1.5);
    EXPECT_DOUBLE_EQ(m[6], -std::sin(0.2) / (1.5 * 3000));
    EXPECT_DOUBLE_EQ(m[7], -std::sin(0.1) * std::cos(0.2) / (1.5 * 3000));
    EXPECT_DOUBLE_EQ(m[8], std::cos(0.1) * std::cos(0.2));
    EXPECT_EQ(m[2], 0.0);
    EXPECT_EQ(m[5], 0.0);
    const auto flat = perspective_homography(0, 0, std::nan(""), 10, 0.0);  // zoom floor 0.001
    EXPECT_DOUBLE_EQ(flat[0], 1000.0);
    // 0 / NaN would be NaN, so a result of 0 shows that the NaN width was replaced before the
    // division.
    EXPECT_DOUBLE_EQ(flat[6], 0.0);
}

TEST(LensReach, ProfilesAndPerspective) {
    LensParameters p;
    // Without distortion the reach is still 2 pixels, the margin that is added to the displacement
    // in the cases below.
    EXPECT_FLOAT_EQ(lens_reach(p, 3000, 4000), 2.0f);
    p.knots = {{0.0f, {1, 1, 1}, 1.0f}, {1.0f, {1, 1, 1}, 0.5f}};
    EXPECT_FLOAT_EQ(lens_reach(p, 3000, 4000), 2.0f);  // only vignetting: pixels stay
    p.knots = {{0.5f, {1.02f, 1, 1}, 1.0f}, {1.0f, {1.01f, 1, 1}, 1.0f}};
    // Half the diagonal of 3000 × 4000 is 2500. The first knot moves red by 2500 * 0.5 * 0.02 = 25
    // pixels and the second by 2500 * 1 * 0.01 = 25, so 27 is expected with the margin.
    EXPECT_NEAR(lens_reach(p, 3000, 4000), 2500.0f * 0.01f + 2.0f, 1e-3f);
    p.knots = {{1.0f, {1, 1, 1}, 1.0f}};
    p.perspective = {0.05f, 0.0f};
    EXPECT_GT(lens_reach(p, 3000, 4000), 10.0f);
}

TEST(LensIdentity, NeutralKnotsAndAngles) {
    EXPECT_TRUE(LensCorrection::is_identity({}));
    LensParameters p;
    p.knots = {{0.3f, {1, 1, 1}, 1.0f}};
    p.zoom = 3.0f;  // no perspective: the zoom does nothing
    EXPECT_TRUE(LensCorrection::is_identity(p));
    // A NaN angle must not pass for zero, so the stage isn't skipped for it.
    p.perspective.vertical = std::nanf("");
    EXPECT_FALSE(LensCorrection::is_identity(p));
    p.perspective.vertical = 0.0f;
    // A gain alone ends the identity, even though no pixel moves.
    p.knots[0].gain = 0.9f;
    EXPECT_FALSE(LensCorrection::is_identity(p));
}

TEST(LensUniform, KnotsBeyondSixteenAreDropped) {
    LensParameters p;
    for (int k = 0; k < 20; ++k) p.knots.push_back({k / 20.0f, {1.0f, 1.0f + k * 0.001f, 1.0f}, 1.0f - k * 0.01f});
    const auto u = lens_params(p, {100, 50}, {0, 0, 100, 50}, 2048);
    EXPECT_EQ(u.knot_count, 16u);
    // Gains are packed four to a row, so [3][3] is the gain of knot 15, the last one kept: 0.85.
    EXPECT_FLOAT_EQ(u.gains[3][3], 1.0f - 15 * 0.01f);
    EXPECT_FLOAT_EQ(u.half_diagonal, std::hypot(100.0f, 50.0f) * 0.5f);
    // Without knots one is still sent, since the lookup starts from knot 0 whatever the count.
    EXPECT_EQ(lens_params({}, {100, 50}, {0, 0, 100, 50}, 2048).knot_count, 1u);
}

TEST_F(LensTest, DefaultsAreTheIdentity) {
    const auto picture = test_picture(2049, 4);
    const auto out = run(picture, {});
    // Exact equality: the identity may not resample, as even a small interpolation error would
    // show here.
    for (std::size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], half_round(picture.samples[i])) << i;
}

TEST_F(LensTest, VignettingScalesThePixelInPlace) {
    const auto picture = test_picture(2049, 4);
    LensParameters p;
    // A single knot holds for every radius, inside and outside 0.5, so the whole picture is
    // halved. Its scales of 1 keep each pixel in place.
    p.knots = {{0.5f, {1, 1, 1}, 0.5f}};
    const auto out = run(picture, p);
    for (std::size_t i = 0; i < out.size(); i += 4) {
        for (int c = 0; c < 3; ++c) ASSERT_NEAR(out[i + c], 0.5f * half_round(picture.samples[i + c]), 1e-3f) << i;
        // The gain applies to colour only; alpha stays 1.
        ASSERT_EQ(out[i + 3], 1.0f);
    }
}

TEST_F(LensTest, TiledResultEqualsTheSingleTile) {
    const auto picture = test_picture(2049, 40);
    LensParameters p;
    p.knots = {{0.0f, {1.0f, 1.0f, 1.0f}, 1.0f}, {0.6f, {1.003f, 0.998f, 0.996f}, 0.9f}, {1.0f, {1.006f, 0.997f, 0.99f}, 0.7f}};
    p.perspective = {0.02f, -0.03f};
    p.zoom = 1.1f;
    const auto tiled = run(picture, p);
    // 4096 holds the 2049 columns in one tile, so this run has no border to get wrong.
    const auto single = run(picture, p, 4096);
    ASSERT_EQ(tiled.size(), single.size());
    // The tolerance grows with the value, and the constant part keeps it above zero for dark
    // pixels.
    for (std::size_t i = 0; i < tiled.size(); ++i) ASSERT_NEAR(tiled[i], single[i], 2e-3f * std::fabs(single[i]) + 1e-4f) << i;
    // Two runs that both did nothing would also agree, so the result must differ from the
    // uncorrected picture.
    EXPECT_NE(tiled, run(picture, {}));
}

// The shader's test that a pixel reads only its own tile, in the shader's float arithmetic.
bool reads_own_tile(const LensParams& u, std::array<std::uint32_t, 2> origin, std::array<std::uint32_t, 2> own,
                    std::uint32_t x, std::uint32_t y) {
    const float cx = u.image_size[0] * 0.5f, cy = u.image_size[1] * 0.5f;
    // The position of the pixel's centre measured from the image centre. The origin makes it
    // absolute, so the same pixel gets the same position however the image is cut.
    float dx = static_cast<float>(origin[0] + x) + 0.5f - cx, dy = static_cast<float>(origin[1] + y) + 0.5f - cy;
    if (u.has_perspective) {
        const auto& m = u.perspective;
        const float qx = m[0][0] * dx + m[0][1] * dy + m[0][2], qy = m[1][0] * dx + m[1][1] * dy + m[1][2];
        const float qz = m[2][0] * dx + m[2][1] * dy + m[2][2];
        // The perspective divide has to come before the radius, because the lens profile is looked
        // up at the position after it.
        dx = qx / qz;
        dy = qy / qz;
    }
    const float r = std::sqrt(dx * dx + dy * dy) / u.half_diagonal;
    // A knot row holds the radius first and then the scales for red, green and blue. The first
    // knot also serves radii below it.
    float s[3] = {u.knots[0][1], u.knots[0][2], u.knots[0][3]};
    // Finds the interval around r and interpolates: between scale 1 at radius 0 and 1.01 at radius
    // 1, r = 0.5 gives 1.005. The clamp holds the last knot's scale beyond the end, and 1e-6
    // prevents a division by zero when two knots share a radius.
    for (std::uint32_t k = 1; k < u.knot_count; ++k) {
        const float r0 = u.knots[k - 1][0], r1 = u.knots[k][0];
        const float t = std::clamp((r - r0) / std::max(r1 - r0, 1e-6f), 0.0f, 1.0f);
        for (int c = 0; c < 3; ++c) s[c] = u.knots[k - 1][c + 1] + (u.knots[k][c + 1] - u.knots[k - 1][c + 1]) * t;
        if (r <= r1) break;
    }
    // Each channel has its own scale and so its own source point; one that leaves the tile is
    // enough. Within half a pixel of the edge a bilinear read would already blend in the
    // neighbour's pixel.
    for (int c = 0; c < 3; ++c) {
        const float px = cx + dx * s[c] - static_cast<float>(origin[0]), py = cy + dy * s[c] - static_cast<float>(origin[1]);
        if (px < 0.5f || py < 0.5f || px > static_cast<float>(own[0]) - 0.5f || py > static_cast<float>(own[1]) - 0.5f)
            return false;
    }
    return true;
}

// Workgroups the CPU sends to the module without the neighbour reads must have every pixel pass the
// shader's own test: on a 24 MP photo in 2048-pixel tiles, with distortion, colour fringes and
// perspective. Most workgroups qualify, or the split would be worth nothing.
TEST(LensRegions, WorkgroupsMarkedInsideSampleOnlyTheirTile) {
    // Six tiles, with a last column of 1904 and a last row of 1952 pixels, so cut-off tiles are
    // covered as well.
    const std::uint32_t w = 6000, h = 4000, tile = 2048;
    struct Case {
        const char* name;
        std::vector<LensKnot> knots;
        Perspective perspective;
    };
    const Case cases[] = {
        {"barrel and fringes", {{0.0f, {1.0f, 1.0f, 1.0f}, 1.0f}, {0.5f, {1.004f, 1.0f, 0.996f}, 0.9f}, {1.0f, {1.03f, 1.02f, 1.01f}, 0.7f}}, {}},
        {"pincushion", {{0.2f, {1.0f, 1.0f, 1.0f}, 1.0f}, {1.0f, {0.97f, 0.97f, 0.97f}, 1.0f}}, {}},
        {"perspective", {}, {0.12f, -0.08f}},
        {"both", {{0.0f, {1.0f, 1.0f, 1.0f}, 1.0f}, {1.0f, {1.01f, 1.006f, 1.003f}, 0.7f}}, {0.03f, 0.01f}},
    };
    for (const auto& c : cases) {
        LensParameters p;
        p.knots = c.knots;
        p.perspective = c.perspective;
        // The profile is fitted to the 3:2 frame first, so the regions are checked with the scales
        // and zoom that belong to it.
        const auto u = lens_params(fit_radial_profile(p, 1.5f), {w, h}, {0.0f, 0.0f, float(w), float(h)}, tile);
        std::size_t inside = 0, groups = 0;
        for (std::uint32_t oy = 0; oy < h; oy += tile)
            for (std::uint32_t ox = 0; ox < w; ox += tile) {
                const std::array<std::uint32_t, 2> size{std::min(tile, w - ox), std::min(tile, h - oy)};
                for (std::uint32_t gy = 0; gy * kLensGroup < size[1]; ++gy)
                    for (std::uint32_t gx = 0; gx * kLensGroup < size[0]; ++gx) {
                        ++groups;
                        // Only a positive answer is a promise. A group wrongly left out costs time
                        // but can't change a pixel, so it isn't checked one by one.
                        if (!samples_inside(u, {ox, oy}, size, size, gx, gy)) continue;
                        ++inside;
                        if ((gx + gy) % 3 != 0) continue;  // every third workgroup, pixel by pixel
                        // The last group of a tile may reach past its edge, and those pixels don't
                        // exist.
                        for (std::uint32_t y = gy * kLensGroup; y < std::min((gy + 1) * kLensGroup, size[1]); ++y)
                            for (std::uint32_t x = gx * kLensGroup; x < std::min((gx + 1) * kLensGroup, size[0]); ++x)
                                ASSERT_TRUE(reads_own_tile(u, {ox, oy}, size, x, y))
                                    << c.name << ": tile " << ox << "," << oy << " pixel " << x << "," << y;
                    }
            }
        // Without this bound a samples_inside that always said no would pass the test.
        EXPECT_GT(inside, groups * 9 / 10) << c.name;
    }
}

TEST(LensFraming, ZeroAnglesKeepZoomOne) {
    LensParameters p;
    p.zoom = 5.0f;
    // The fit sets the zoom itself and ignores the 5 passed in; with no angles there is no empty
    // border to hide.
    EXPECT_EQ(fit_radial_profile(p, 1.5f).zoom, 1.0f);
}

// Whether every output border point maps inside the source at this zoom (units of the height).
bool covered(const LensParameters& p, double a, double z) {
    // In units of the height the source is a wide and 1 high, so its edges lie at ±a / 2 and ±0.5.
    const auto m = perspective_homography(p.perspective.vertical, p.perspective.horizontal, a, 1.0, z);
    for (int i = 0; i <= 200; ++i) {
        // t runs from -1 to 1 in 201 steps along all four edges, corners included. The border is
        // enough because a projective map keeps lines straight, as long as the divisor d doesn't
        // change sign.
        const double t = 2.0 * i / 200.0 - 1.0;
        const double pts[4][2] = {{t * a / 2, -0.5}, {t * a / 2, 0.5}, {-a / 2, t / 2}, {a / 2, t / 2}};
        for (const auto& q : pts) {
            const double d = m[6] * q[0] + m[7] * q[1] + m[8];
            const double x = (m[0] * q[0] + m[1] * q[1] + m[2]) / d, y = (m[3] * q[0] + m[4] * q[1] + m[5]) / d;
            // The slack of 0.02 % absorbs rounding in the float zoom.
            if (std::fabs(x) > 1.0002 * a / 2 || std::fabs(y) > 1.0002 * 0.5) return false;
        }
    }
    return true;
}

TEST(LensFraming, TheZoomLeavesNoEmptyBorder) {
    for (const auto& angles : {Perspective{0.15f, 0.0f}, Perspective{0.0f, -0.2f}, Perspective{0.1f, 0.12f}}) {
        for (float aspect : {1.5f, 0.75f}) {
            LensParameters p;
            p.perspective = angles;
            const auto fitted = fit_radial_profile(p, aspect);
            EXPECT_GT(fitted.zoom, 1.0f);
            EXPECT_TRUE(covered(fitted, aspect, fitted.zoom)) << angles.vertical << " " << aspect;
            // With 1 % less zoom a border point must fall outside, so the fitted zoom is tight and
            // not merely large enough.
            EXPECT_FALSE(covered(fitted, aspect, fitted.zoom * 0.99)) << "the zoom is not the smallest";
        }
    }
    LensParameters strong;
    // About 80 degrees both ways would call for an extreme zoom, so the result stops at the limit
    // of 8.
    strong.perspective = {1.4f, 1.4f};
    EXPECT_EQ(fit_radial_profile(strong, 1.5f).zoom, 8.0f);
}

TEST(LensFraming, ProfileScalesAboveOneAreBroughtDown) {
    LensParameters p;
    p.knots = {{0.0f, {1.0f, 1.0f, 1.0f}, 1.0f}, {1.0f, {0.99f, 1.0f, 0.98f}, 0.8f}};
    EXPECT_EQ(fit_radial_profile(p, 1.5f).knots, p.knots);
    p.knots = {{0.0f, {1.0f, 1.0f, 1.0f}, 1.0f}, {1.0f, {1.05f, 1.02f, 1.0f}, 0.8f}};
    // Every scale at every knot is divided by the largest, 1.05. One common factor keeps the
    // ratios between the channels, and with them the correction of colour fringes; radius and gain
    // stay as they were.
    const auto fitted = fit_radial_profile(p, 1.5f);
    EXPECT_FLOAT_EQ(fitted.knots[1].scale[0], 1.0f);
    EXPECT_FLOAT_EQ(fitted.knots[1].scale[1], 1.02f / 1.05f);
    EXPECT_FLOAT_EQ(fitted.knots[0].scale[2], 1.0f / 1.05f);
    EXPECT_EQ(fitted.knots[1].gain, 0.8f);
    EXPECT_EQ(fitted.knots[1].radius, 1.0f);
    // Scales above 1 only inside the nearest border radius don't count.
    p.knots = {{0.0f, {1.3f, 1.3f, 1.3f}, 1.0f}, {0.3f, {1.0f, 1.0f, 1.0f}, 1.0f}};
    // At 3:2 the nearest border lies at 1 / sqrt(1.5 * 1.5 + 1), about 0.555 of the half diagonal.
    // The profile has come down to 1 at radius 0.3, so 1.3 never applies at the border.
    EXPECT_EQ(fit_radial_profile(p, 1.5f).knots, p.knots);
    // An aspect of 0 or below acts as 0.001: r0 is tiny and the first knot counts.
    EXPECT_NE(fit_radial_profile(p, 0.0f).knots, p.knots);
}

}  // namespace lens_test
}  // namespace irisel::ops::lens
