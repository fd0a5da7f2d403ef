/*
 * Checks field by field how layered_on merges a top layer of develop parameters into a base. Some
 * fields add up and may be clamped, some multiply, some come straight from the top, and the tone
 * curves are replaced as a set or not at all. The base is built with values away from the
 * defaults, so that a field that is lost or merged by the wrong rule changes the result.
 */
#include "records/edit/develop_parameters.hpp"
#include "engine/lut/lut.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace edit = vantrel_core::edit;

namespace layering_test {

// Every field away from its default, and a look.
edit::DevelopParameters busy_base() {
    edit::DevelopParameters p;
    p.temperature = 10.0f;
    p.white_reference = 200.0f;
    p.tint = -3.0f;
    p.exposure = 0.5f;
    p.brightness = 0.1f;
    p.contrast = 1.5f;
    p.highlights = -0.2f;
    p.shadows = 0.3f;
    p.gamma = 1.1f;
    p.tone_curve.red.points = {{0, 0}, {0.5f, 0.6f}, {1, 1}};
    p.saturation = 0.8f;
    p.vibrance = 0.2f;
    p.color_depth = 0.4f;
    p.blue_depth = 0.3f;
    p.hue_shift = 12.0f;
    p.hue_center = 100.0f;
    p.hue_range = 20.0f;
    p.color_bands.hue[0] = 0.25f;
    p.color_bands.saturation[7] = -0.5f;
    p.color_bands.luminance[3] = 0.75f;
    p.clarity = 0.4f;
    p.dehaze = 0.1f;
    p.vignette_amount = -0.3f;
    p.vignette_midpoint = 0.2f;
    p.vignette_feather = 0.9f;
    p.vignette_frame = {0.1f, 0.1f, 0.5f, 0.5f};
    p.vignette_rotation = 0.7f;
    p.grain_amount = 0.3f;
    p.grain_size = 3.0f;
    p.look = std::make_shared<const irisel::Lut>();
    return p;
}

TEST(Layering, DefaultLayerKeepsTheBaseButImposesItsShapeFields) {
    const edit::DevelopParameters base = busy_base();
    const edit::DevelopParameters defaults;
    const edit::DevelopParameters out = edit::DevelopParameters::layered_on(base, defaults);
    edit::DevelopParameters expected = base;
    // These fields have no neutral value to merge with, so the top's value replaces the base's
    // even when it is just the default. The other numbers survive because the default adds 0 or
    // multiplies by 1.
    expected.white_reference = 153.75154f;
    expected.hue_shift = 0.0f;
    expected.hue_center = 29.0f;
    expected.hue_range = 60.0f;
    expected.vignette_midpoint = 0.5f;
    expected.vignette_feather = 0.5f;
    expected.vignette_frame = {0.0f, 0.0f, 1.0f, 1.0f};
    expected.vignette_rotation = 0.0f;
    EXPECT_EQ(out, expected);
    EXPECT_EQ(out.look, base.look);  // shared, not copied
}

TEST(Layering, SumsProductsAndClamps) {
    edit::DevelopParameters base = busy_base();
    edit::DevelopParameters top;
    top.exposure = 1.0f;
    top.temperature = -4.0f;
    top.contrast = 1.2f;
    top.saturation = 0.5f;
    top.color_depth = -1.0f;  // 0.4 - 1 clamps to 0
    top.blue_depth = 1.5f;    // 0.3 + 1.5 clamps to 1.5
    top.color_bands.hue[0] = -1.5f;
    top.color_bands.luminance[3] = 0.5f;
    top.grain_amount = -0.5f;
    top.grain_size = 0.75f;
    top.look = std::make_shared<const irisel::Lut>();  // the base's look wins
    // Exposure and temperature add: 0.5 + 1 = 1.5 and 10 - 4 = 6. Contrast and saturation
    // multiply: 1.5 × 1.2 = 1.8 and 0.8 × 0.5 = 0.4.
    const edit::DevelopParameters out = edit::DevelopParameters::layered_on(base, top);
    EXPECT_EQ(out.exposure, 1.5f);
    EXPECT_EQ(out.temperature, 6.0f);
    EXPECT_FLOAT_EQ(out.contrast, 1.8f);
    EXPECT_FLOAT_EQ(out.saturation, 0.4f);
    EXPECT_EQ(out.color_depth, 0.0f);
    EXPECT_EQ(out.blue_depth, 1.5f);
    // Band values are held to -1 to 1: 0.25 - 1.5 = -1.25 becomes -1, and 0.75 + 0.5 = 1.25
    // becomes 1.
    EXPECT_EQ(out.color_bands.hue[0], -1.0f);
    EXPECT_EQ(out.color_bands.luminance[3], 1.0f);
    EXPECT_EQ(out.color_bands.saturation[7], -0.5f);
    EXPECT_EQ(out.grain_amount, 0.0f);
    EXPECT_FLOAT_EQ(out.grain_size, 1.5f);  // 3 × 0.75 / 1.5
    EXPECT_EQ(out.look, base.look);
    EXPECT_EQ(out.tone_curve, base.tone_curve);

    // Any bent point, or a NaN, in any of the layer's curves replaces all four.
    top.tone_curve.green.points = {{0, 0}, {1, std::numeric_limits<float>::quiet_NaN()}};
    // Only red is compared, since the NaN in green would make the whole tone curve unequal to
    // itself. The top's red is straight and the base's is bent, so a match shows that red was
    // replaced too.
    EXPECT_EQ(edit::DevelopParameters::layered_on(base, top).tone_curve.red, top.tone_curve.red);
    // An extra point on the diagonal bends nothing, so the curve still counts as identity and the
    // base's curves stay.
    top.tone_curve.green.points = {{0, 0}, {0.3f, 0.3f}, {1, 1}};
    EXPECT_EQ(edit::DevelopParameters::layered_on(base, top).tone_curve, base.tone_curve);
}

}  // namespace layering_test
