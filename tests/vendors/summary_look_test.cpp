/*
 * Checks the two uses made of a finished Recipe: the text lines that describe it, and the develop
 * parameters that imitate it with or without a film LUT. The recipes are filled in by hand, so no
 * file or parser is involved. Parameters are compared field by field and also as whole records
 * against a neutral one, which catches a setting that leaks into a field it shouldn't touch.
 */
#include "vendors/fujifilm/look.hpp"
#include "vendors/fujifilm/summary.hpp"

#include <cmath>
#include <gtest/gtest.h>

using namespace vantrel_vendors::fujifilm;

TEST(RecipeSummary, Lines) {
    EXPECT_EQ(recipe_summary(Recipe{}), (std::vector<std::string>{"Provia / Standard"}));
    Recipe legacy;
    legacy.film = FilmSimulation::legacy;
    EXPECT_EQ(recipe_summary(legacy).front(), "Legacy film mode");

    Recipe r;
    r.film = FilmSimulation::classic_neg;
    r.color = -2;
    r.color_chrome = Strength::strong;
    r.grain = Strength::weak;
    r.grain_large = true;
    r.dynamic_range = 400;
    EXPECT_EQ(recipe_summary(r),
              (std::vector<std::string>{"Classic Neg.", "Color -2", "Color Chrome Strong", "Grain Weak Large", "DR400"}));

    Recipe all;
    all.color = 3;
    all.highlight = 1.5f;
    all.shadow = -0.5f;
    all.fx_blue = Strength::weak;
    all.grain = Strength::strong;
    // Large enough to show that all digits are printed, without rounding or an exponent.
    all.clarity = 100000000;
    // The white balance line names both shifts, so a zero beside a non-zero one is printed,
    // without a sign.
    all.wb_red = 0;
    all.wb_blue = -3;
    // 100 adds no line, unlike the 400 above.
    all.dynamic_range = 100;
    EXPECT_EQ(recipe_summary(all),
              (std::vector<std::string>{"Provia / Standard", "Color +3", "Highlight +1.5", "Shadow -0.5", "FX Blue Weak",
                                        "Grain Strong Small", "Clarity +100000000", "WB R0 B-3"}));

    Recipe odd;
    odd.highlight = NAN;
    // NaN isn't dropped as if unset: its line follows the film's.
    EXPECT_EQ(recipe_summary(odd).at(1), "Highlight nan");
}

TEST(LookParameters, WithoutLut) {
    Recipe r;
    r.dynamic_range = 400;
    r.color = 4;
    r.grain = Strength::strong;
    DevelopParameters p = look_parameters(r);
    // Exposure rises one stop per doubling over 100: 200 gives 1 and 400 gives 2. Below 100 it
    // stays at 0, as the 50 further down shows.
    EXPECT_EQ(p.exposure, 2.0f);
    EXPECT_EQ(p.temperature, 0.0f);
    EXPECT_EQ(p.tint, 0.0f);
    // Everything else is the neutral record: colour and grain need the film's LUT.
    DevelopParameters neutral;
    neutral.exposure = 2.0f;
    EXPECT_EQ(p, neutral);

    r = Recipe{};
    r.wb_red = 2;
    r.wb_blue = -1;
    r.dynamic_range = 200;
    p = look_parameters(r);
    EXPECT_EQ(p.temperature, 12.0f);
    EXPECT_EQ(p.tint, 0.0008f);
    EXPECT_EQ(p.exposure, 1.0f);
    r.dynamic_range = 50;
    EXPECT_EQ(look_parameters(r).exposure, 0.0f);
}

TEST(LookParameters, WithLut) {
    Recipe acros;
    acros.film = FilmSimulation::acros;
    acros.color = 3;
    // Acros has no saturation even with colour +3; the same +3 on Velvia gives 1.24.
    EXPECT_EQ(look_parameters_with_lut(acros, nullptr, 6000).saturation, 0.0f);
    acros.film = FilmSimulation::velvia;
    EXPECT_FLOAT_EQ(look_parameters_with_lut(acros, nullptr, 6000).saturation, 1.24f);

    Recipe r;
    r.grain = Strength::strong;
    r.grain_large = true;
    r.highlight = 2.0f;
    r.shadow = -1.0f;
    r.clarity = 5;
    r.color_chrome = Strength::weak;
    r.fx_blue = Strength::strong;
    DevelopParameters p = look_parameters_with_lut(r, nullptr, 4000);
    EXPECT_EQ(p.grain_amount, 0.7f);
    EXPECT_FLOAT_EQ(p.grain_size, 1.6f);
    EXPECT_FLOAT_EQ(p.highlights, 0.3f);
    // The shadow value changes sign on the way, the highlight value doesn't: -1 gives +0.15 and +2
    // gives +0.3.
    EXPECT_FLOAT_EQ(p.shadows, 0.15f);
    EXPECT_FLOAT_EQ(p.clarity, 0.8f);
    EXPECT_EQ(p.color_depth, 0.5f);
    EXPECT_EQ(p.blue_depth, 1.0f);
    EXPECT_FLOAT_EQ(look_parameters_with_lut(r, nullptr, 2000).grain_size, 1.2f);
    r.grain_large = false;
    r.grain = Strength::weak;
    p = look_parameters_with_lut(r, nullptr, 12000);
    EXPECT_FLOAT_EQ(p.grain_size, 2.8f);
    EXPECT_EQ(p.grain_amount, 0.35f);
    r.grain = Strength::off;
    EXPECT_EQ(look_parameters_with_lut(r, nullptr, 12000).grain_size, 1.5f);
    r.clarity = -2;
    // Clarity is scaled by 0.16 in both directions: 5 gave 0.8 and -2 gives -0.32.
    EXPECT_FLOAT_EQ(look_parameters_with_lut(r, nullptr, 12000).clarity, -0.32f);

    // The fixed fields are those of the neutral record, and the LUT is attached.
    // An opaque handle that is never dereferenced: only its identity is checked.
    const auto lut = std::shared_ptr<const irisel::Lut>(reinterpret_cast<const irisel::Lut*>(&r), [](const irisel::Lut*) {});
    p = look_parameters_with_lut(Recipe{}, lut, 6000);
    EXPECT_EQ(p.look, lut);
    // The handle is cleared first, as it would make the records differ.
    p.look = nullptr;
    EXPECT_EQ(p, DevelopParameters{});
}
