/*
 * Pins the exact text that the edit records give when formatted with fmt, on one line with "{}"
 * and over several with "{:#}", and the text debug_text gives for floats and optionals. Most
 * expected strings spell out default-constructed records, so a changed default value, field name
 * or field order fails here as surely as a change in the formatter.
 */
#include "records/edit/records_debug.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace edit = vantrel_core::edit;

namespace records_debug_test {

TEST(DebugForm, OneLine) {
    EXPECT_EQ(fmt::format("{}", edit::ToneCurve{}.master), "CurvePoints([(0.0, 0.0), (1.0, 1.0)])");
    EXPECT_EQ(fmt::format("{}", edit::CurvePoints{}), "CurvePoints([])");
    edit::HealSpot spot;
    spot.mode = edit::HealMode::Clone;
    // Negative zero equals zero in a comparison, so only the printed sign tells them apart.
    spot.radius = -0.0f;
    EXPECT_EQ(fmt::format("{}", spot),
              "HealSpot { center: (0.5, 0.5), source: (0.5, 0.5), radius: -0.0, feather: 0.5, opacity: 1.0, mode: Clone }");
    EXPECT_EQ(fmt::format("{}", edit::LocalAdjustments{}),
              "LocalAdjustments { exposure: 0.0, highlights: 0.0, shadows: 0.0, brightness: 0.0, contrast: 0.0, "
              "temperature: 0.0, tint: 0.0, saturation: 0.0, vibrance: 0.0, clarity: 0.0, color_shift: true, "
              "hue_shift: 0.0, hue_center: 29.0, hue_range: 60.0 }");
    edit::MaskShape shape;
    EXPECT_EQ(fmt::format("{}", shape), "Empty");
    shape.value = edit::MaskShape::Linear{{0, 0}, {1, 0.5f}};
    EXPECT_EQ(fmt::format("{}", shape), "Linear { start: (0.0, 0.0), end: (1.0, 0.5) }");
}

TEST(DebugForm, StageParameterRecords) {
    EXPECT_EQ(fmt::format("{}", edit::NoiseParameters{}),
              "NoiseParameters { luminance: 0.0, luminance_detail: 0.5, color: 0.0, color_detail: 0.5 }");
    EXPECT_EQ(fmt::format("{}", edit::SharpenParameters{}),
              "SharpenParameters { amount: 0.0, radius: 1.0, detail: 0.25, masking: 0.0 }");
    EXPECT_EQ(fmt::format("{}", edit::BloomParameters{}), "BloomParameters { amount: 0.0, threshold: 0.75, radius: 0.4 }");
    // Only the start, the tone curve and the end are compared; fields between them can change
    // without failing here. 153.75154 has the digits of a float; widened to double it would print
    // more.
    const std::string develop = fmt::format("{}", edit::DevelopParameters{});
    EXPECT_TRUE(develop.starts_with("DevelopParameters { temperature: 0.0, white_reference: 153.75154, tint: 0.0, ")) << develop;
    EXPECT_NE(develop.find(", tone_curve: ToneCurve { master: CurvePoints([(0.0, 0.0), (1.0, 1.0)]), "), std::string::npos);
    EXPECT_TRUE(develop.ends_with(", grain_amount: 0.0, grain_size: 1.5, look: None }")) << develop;
    EXPECT_EQ(edit::debug_text(std::optional<std::uint32_t>{3}), "Some(3)");
}

TEST(DebugForm, Numbers) {
    struct Case {
        float value;
        const char* text;
    };
    // The pairs bracket the switch to exponent form: 1e15 is written out but 1e16 is not, and
    // 0.0001 is written out but 1.5e-5 is not.
    const Case cases[] = {{1.0f, "1.0"},           {0.1f, "0.1"},       {-0.0f, "-0.0"}, {1e16f, "1e16"},
                          {1e15f, "1000000000000000.0"}, {1e-4f, "0.0001"}, {1.5e-5f, "1.5e-5"},
                          {std::numeric_limits<float>::quiet_NaN(), "NaN"},
                          {-std::numeric_limits<float>::infinity(), "-inf"}};
    for (const Case& c : cases) EXPECT_EQ(edit::debug_text(c.value), c.text);
}

TEST(DebugForm, MultiLine) {
    edit::HealSpot spot;
    // Nested tuples also break, one element a line with a trailing comma. White space in the raw
    // string counts.
    EXPECT_EQ(fmt::format("{:#}", spot), R"(HealSpot {
    center: (
        0.5,
        0.5,
    ),
    source: (
        0.5,
        0.5,
    ),
    radius: 0.01,
    feather: 0.5,
    opacity: 1.0,
    mode: Heal,
})");
    // An empty list stays closed up as [] even here, while its wrapper still breaks.
    EXPECT_EQ(fmt::format("{:#}", edit::CurvePoints{}), "CurvePoints(\n    [],\n)");
}

}  // namespace records_debug_test
