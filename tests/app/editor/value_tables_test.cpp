/*
 * Checks the tables that turn an edit or a mask into the numbers shown to the user. The tests look
 * a row up by its label, run its value function on an Edit or Mask, and format the result with a
 * number of decimals and a sign flag. The expected texts therefore pin scaling, offset and
 * rounding together. Further tests fix the size and order of the tables and the behaviour of the
 * formatter by itself.
 */
#include "app/editor/history/value_tables.hpp"

#include <gtest/gtest.h>

#include "support/case_name.hpp"

#include <set>

namespace value_tables_test {

using namespace vantrel::history;
using vantrel_core::edit::MaskShape;
using vantrel_core::edit::NoiseParameters;
using vantrel_core::edit::SharpenParameters;

// Returns a reference into the table, so something must come back even when no label matches. The
// miss is recorded as a non-fatal failure and the first row stands in, which needs a table with at
// least one row.
template <class Rows>
const auto& row(const Rows& rows, std::string_view label) {
    for (const auto& r : rows)
        if (r.label == label) return r;
    ADD_FAILURE() << "no row " << label;
    return rows[0];
}

std::string shown(std::string_view label, const Edit& e) {
    const auto& r = row(PHOTO_VALUES, label);
    return formatted_value(r.decimals, r.plus_sign, r.value(e));
}

struct PhotoCase {
    std::string_view label;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*set)(Edit&);
    std::string_view text;
};

class PhotoValue : public testing::TestWithParam<PhotoCase> {};

TEST_P(PhotoValue, Shows) {
    Edit e;
    GetParam().set(e);
    EXPECT_EQ(shown(GetParam().label, e), GetParam().text);
}

// Contrast is shown by ratio: doubling gives +200, halving gives -200, and 0 still gives a finite
// number. Hue is shown from an offset of 29 and wrapped to one turn: 10 - 29 = -19 becomes 341,
// while 389 and -331 both land on 0.
INSTANTIATE_TEST_SUITE_P(
    Table, PhotoValue,
    testing::Values(PhotoCase{"Contrast", [](Edit& e) { e.develop.contrast = 1; }, "0"},
                    PhotoCase{"Contrast", [](Edit& e) { e.develop.contrast = 2; }, "+200"},
                    PhotoCase{"Contrast", [](Edit& e) { e.develop.contrast = 0.5f; }, "-200"},
                    PhotoCase{"Contrast", [](Edit& e) { e.develop.contrast = 0; }, "-1993"},
                    PhotoCase{"Saturation", [](Edit& e) { e.develop.saturation = 1; }, "0"},
                    PhotoCase{"Saturation", [](Edit& e) { e.develop.saturation = 1.25f; }, "+25"},
                    PhotoCase{"Brightness", [](Edit& e) { e.develop.brightness = 0.03f; }, "+10"},
                    PhotoCase{"Tint", [](Edit& e) { e.develop.tint = 0.001f; }, "+5"},
                    PhotoCase{"Dehaze", [](Edit& e) { e.develop.dehaze = 0.1f; }, "+20"},
                    PhotoCase{"Color shift hue", [](Edit& e) { e.develop.hue_center = 29; }, "0"},
                    PhotoCase{"Color shift hue", [](Edit& e) { e.develop.hue_center = 10; }, "341"},
                    PhotoCase{"Color shift hue", [](Edit& e) { e.develop.hue_center = 389; }, "0"},
                    PhotoCase{"Color shift hue", [](Edit& e) { e.develop.hue_center = -331; }, "0"},
                    PhotoCase{"Exposure", [](Edit& e) { e.develop.exposure = 0.004f; }, "0.00"},
                    PhotoCase{"Exposure", [](Edit& e) { e.develop.exposure = 0.5f; }, "+0.50"},
                    PhotoCase{"Exposure", [](Edit& e) { e.develop.exposure = -0.3f; }, "-0.30"},
                    PhotoCase{"Exposure", [](Edit& e) { e.develop.exposure = -0.004f; }, "0.00"},
                    PhotoCase{"Gamma", [](Edit& e) { e.develop.gamma = 1.2f; }, "1.20"},
                    PhotoCase{"Magenta luminance", [](Edit& e) { e.develop.color_bands.luminance[7] = -0.4f; }, "-40"},
                    PhotoCase{"Red hue", [](Edit& e) { e.develop.color_bands.hue[0] = 0.1f; }, "+10"},
                    PhotoCase{"Aqua saturation", [](Edit& e) { e.develop.color_bands.saturation[4] = 0.2f; }, "+20"},
                    PhotoCase{"Vignette midpoint", [](Edit& e) { e.develop.vignette_midpoint = 0.7f; }, "70"},
                    PhotoCase{"Bloom threshold", [](Edit& e) { e.bloom.threshold = 0.75f; }, "75"},
                    PhotoCase{"Corner shading", [](Edit& e) { e.lens.sliders.vignetting = 12; }, "+12"},
                    PhotoCase{"Horizontal perspective", [](Edit& e) { e.lens.sliders.horizontal = -7; }, "-7"}),
    [](const auto& info) {
        // GoogleTest needs unique names, and label with text is not enough: "Color shift hue" with
        // "0" occurs three times. The index tells them apart.
        return test_support::case_name(info.index, std::string(info.param.label) + " " + std::string(info.param.text));
    });

TEST(ValueTables, ShapesOfTheTables) {
    EXPECT_EQ(PHOTO_VALUES.size(), 55u);
    EXPECT_EQ(MASK_VALUES.size(), 15u);
    EXPECT_EQ(DETAIL_VALUES.size(), 8u);
    std::set<std::string_view> labels;
    // Lookup by label returns the first match, so a second row with the same label could not be
    // reached.
    for (const auto& r : PHOTO_VALUES) EXPECT_TRUE(labels.insert(r.label).second) << r.label;
    // The colour rows fill 15 to 38, which is 24 rows: eight bands each for hue, saturation and
    // luminance.
    EXPECT_EQ(PHOTO_VALUES[15].label, "Red hue");
    EXPECT_EQ(PHOTO_VALUES[38].label, "Magenta luminance");
    EXPECT_EQ(PHOTO_VALUES[39].label, "Clarity");
    // The default edit shows neutral values on every signed row.
    const Edit e;
    for (const auto& r : PHOTO_VALUES) {
        // With the offset of 29, 180 corresponds to a default centre of 209.
        if (r.label == "Color shift hue") { EXPECT_EQ(r.value(e), 180.0f); }
        if (r.plus_sign) { EXPECT_EQ(formatted_value(r.decimals, r.plus_sign, r.value(e)).front() != '+', true) << r.label; }
    }
}

TEST(ValueTables, MaskRows) {
    Mask m;
    // The lambda holds the mask by reference, so each call reads the fields as last set.
    auto text = [&](std::string_view label) {
        const auto& r = row(MASK_VALUES, label);
        return formatted_value(r.decimals, r.plus_sign, r.value(m));
    };
    // Mask contrast is linear, 0.25 giving +25, unlike the ratio scale of the photo row with the
    // same label.
    m.adjust.contrast = 0.25f;
    EXPECT_EQ(text("Contrast"), "+25");
    m.adjust.tint = -0.001f;
    EXPECT_EQ(text("Tint"), "-5");
    m.adjust.hue_center = 10;
    EXPECT_EQ(text("Color shift hue"), "341");
    m.opacity = 0.5f;
    EXPECT_EQ(text("Opacity"), "50");
    // A linear shape has no feather to show and reads 0; the radial shape below carries 0.35 and
    // reads 35.
    m.shape.value = MaskShape::Linear{{0, 0}, {1, 1}};
    EXPECT_EQ(text("Feather"), "0");
    m.shape.value = MaskShape::Radial{{0.5f, 0.5f}, {0.2f, 0.2f}, 0.0f, 0.35f};
    EXPECT_EQ(text("Feather"), "35");
}

TEST(ValueTables, DetailDefaultsWithoutRecords) {
    const Edit e;
    // The raw flag matters when the edit holds no sharpening or noise record: the amounts then
    // default to 40 and 25 for raw and to 0 otherwise. Radius is 1.0 either way.
    auto text = [&](std::string_view label, bool raw) {
        const auto& r = row(DETAIL_VALUES, label);
        return formatted_value(r.decimals, false, r.value(e, raw));
    };
    EXPECT_EQ(text("Sharpening", true), "40");
    EXPECT_EQ(text("Sharpening", false), "0");
    EXPECT_EQ(text("Sharpen radius", true), "1.0");
    EXPECT_EQ(text("Sharpen radius", false), "1.0");
    EXPECT_EQ(text("Sharpen detail", false), "25");
    EXPECT_EQ(text("Sharpen masking", true), "40");
    EXPECT_EQ(text("Color NR", true), "25");
    EXPECT_EQ(text("Color NR", false), "0");
    EXPECT_EQ(text("Luminance detail", false), "50");
    EXPECT_EQ(text("Color detail", true), "50");

    Edit with = e;
    with.sharpening = SharpenParameters{0.6f, 1.5f, 0.3f, 0.1f};
    with.noise = NoiseParameters{0.2f, 0.4f, 0.1f, 0.7f};
    // Once records are present, their values replace the raw defaults: sharpening reads 60 rather
    // than 40, and colour noise reduction 10 rather than 25.
    EXPECT_EQ(formatted_value(1, false, row(DETAIL_VALUES, "Sharpen radius").value(with, true)), "1.5");
    EXPECT_EQ(formatted_value(0, false, row(DETAIL_VALUES, "Sharpening").value(with, true)), "60");
    EXPECT_EQ(formatted_value(0, false, row(DETAIL_VALUES, "Color NR").value(with, true)), "10");
}

TEST(ValueTables, FormatValue) {
    std::string out = "Exposure ";
    // The text is appended, so what the string already holds stays in front.
    format_value(out, 2, true, 1.0f);
    EXPECT_EQ(out, "Exposure +1.00");
    // A value below half of the last shown digit becomes a plain zero without a sign. The limit
    // moves with the decimals: 0.49 is under 0.5 here, and 0.04 is under 0.05 in the last check.
    EXPECT_EQ(formatted_value(0, true, 0.49f), "0");
    EXPECT_EQ(formatted_value(0, true, -0.49f), "0");
    EXPECT_EQ(formatted_value(0, true, 0.5f), "+0");  // kept, then printed with no decimals
    EXPECT_EQ(formatted_value(0, false, 12.0f), "12");
    EXPECT_EQ(formatted_value(1, true, -0.04f), "0.0");
}

}  // namespace value_tables_test
