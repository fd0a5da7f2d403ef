#include "core/look/lens_profile.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace lens = vantrel_core::look::lens;
using vantrel_core::edit::LensSliders;

namespace lens_profile_test {

TEST(LensProfile, DefaultKnots) {
    const float radii[] = {0.0f, 0.35355338f, 0.5f, 0.61237246f, 0.70710677f,
                           0.7905694f, 0.8660254f, 0.9354144f, 1.0f, 1.0606601f};
    const auto knots = lens::default_profile();
    ASSERT_EQ(knots.size(), std::size(radii));
    for (std::size_t i = 0; i < knots.size(); ++i) {
        EXPECT_EQ(knots[i].radius, radii[i]) << i;
        EXPECT_EQ(knots[i].scale, (std::array<float, 3>{1, 1, 1}));
        EXPECT_EQ(knots[i].gain, 1.0f);
    }
}

TEST(LensProfile, NeutralAndTables) {
    const LensSliders neutral;
    // No table and nothing moved: no knots, zoom 0, and no framing.
    const auto none = lens::parameters_from_profile({}, neutral, 1.5f);
    EXPECT_TRUE(none.knots.empty());
    EXPECT_EQ(none.zoom, 0.0f);
    EXPECT_EQ(none.perspective.vertical, 0.0f);

    // A table alone passes through unchanged (its scales stay below 1, so framing keeps them).
    const std::vector<lens::LensKnot> table = {{0.0f, {1.0f, 1.0f, 1.0f}, 1.0f},
                                               {0.5f, {0.99f, 0.995f, 0.998f}, 1.1f},
                                               {1.0f, {0.97f, 0.98f, 0.99f}, 1.4f}};
    const auto from_table = lens::parameters_from_profile(table, neutral, 1.5f);
    EXPECT_EQ(from_table.knots, table);
    EXPECT_EQ(from_table.zoom, 1.0f);

    // An empty table is no table: any moved slider bends the default profile.
    LensSliders moved;
    moved.red = 10.0f;
    EXPECT_EQ(lens::parameters_from_profile({}, moved, 1.5f).knots.size(), 10u);
    // A slider that is not a number counts as moved.
    LensSliders nan;
    nan.horizontal = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(lens::parameters_from_profile({}, nan, 1.5f).knots.size(), 10u);
}

TEST(LensProfile, SliderTable) {
    struct Case {
        LensSliders sliders;
        std::size_t knot;  // in the default profile
        std::array<float, 3> scale;
        float gain;
    };
    const float m6 = std::sqrt(6.0f / 8.0f);
    // Scales that stay at or below 1, so the engine's framing leaves them as they are.
    const Case cases[] = {
        {{.distortion = 100.0f}, 8, {0.94f, 0.94f, 0.94f}, 1.0f},
        {{.vignetting = -100.0f}, 4, {1, 1, 1}, 0.70710677f},
        {{.vignetting = 100.0f}, 8, {1, 1, 1}, 2.0f},
        {{.blue = -100.0f}, 6, {1, 1, 1.0f - 0.0015f * m6}, 1.0f},
        {{.distortion = 50.0f, .red = -50.0f},
         2,
         {(1.0f - 0.0075f) * (1.0f - 0.00075f * 0.5f), 1.0f - 0.0075f, 1.0f - 0.0075f},
         1.0f},
    };
    for (const Case& c : cases) {
        const auto p = lens::parameters_from_profile({}, c.sliders, 1.0f);
        ASSERT_EQ(p.knots.size(), 10u);
        EXPECT_EQ(p.zoom, 1.0f);
        const lens::LensKnot& k = p.knots[c.knot];
        for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(k.scale[i], c.scale[i]) << c.knot << " " << i;
        EXPECT_FLOAT_EQ(k.gain, c.gain);
    }

    // Scales above 1 are divided by the largest by the framing: only their ratios survive.
    const auto red = lens::parameters_from_profile({}, {.red = 100.0f}, 1.0f);
    EXPECT_FLOAT_EQ(red.knots[8].scale[0] / red.knots[8].scale[1], 1.0015f);
    const auto barrel = lens::parameters_from_profile({}, {.distortion = -100.0f}, 1.0f);
    for (const auto& k : barrel.knots) {
        EXPECT_EQ(k.scale[0], k.scale[1]);
        EXPECT_EQ(k.scale[2], k.scale[1]);
    }
    // The largest sampled scale, 1.06 at radius 1, becomes 1.
    EXPECT_FLOAT_EQ(barrel.knots[8].scale[1], 1.0f);
    EXPECT_FLOAT_EQ(barrel.knots[0].scale[1], 1.0f / 1.06f);
}

TEST(LensProfile, PerspectiveIsClampedTo25Degrees) {
    struct Case {
        float vertical;
        float horizontal;
        float expected_vertical;
        float expected_horizontal;
    };
    const Case cases[] = {
        {250.0f, -250.0f, 0.43633232f, -0.43633232f},
        {100.0f, 0.0f, 0.43633232f, 0.0f},
        {-40.0f, 20.0f, -0.17453292f, 0.08726646f},
    };
    for (const Case& c : cases) {
        const auto p = lens::parameters_from_profile({}, {.vertical = c.vertical, .horizontal = c.horizontal}, 1.5f);
        EXPECT_FLOAT_EQ(p.perspective.vertical, c.expected_vertical);
        EXPECT_FLOAT_EQ(p.perspective.horizontal, c.expected_horizontal);
        EXPECT_GE(p.zoom, 1.0f);
        EXPECT_LE(p.zoom, 8.0f);
    }
}

}  // namespace lens_profile_test
