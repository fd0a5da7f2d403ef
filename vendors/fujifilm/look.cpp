/*
 * Converts a decoded recipe into develop parameters in two variants. Both start from base_look,
 * which sets the shared fields, and then set the rest themselves. Without a LUT those are neutral;
 * with one they follow the recipe.
 */
#include "vendors/fujifilm/look.hpp"

#include <algorithm>
#include <cmath>

namespace vantrel_vendors::fujifilm {
namespace {

using vantrel_core::edit::ColorBands;
using vantrel_core::edit::ToneCurve;

float strength_amount(Strength s, float weak, float strong) {
    switch (s) {
        case Strength::weak: return weak;
        case Strength::strong: return strong;
        default: return 0.0f;
    }
}

// The fields both variants share; every one set explicitly.
DevelopParameters base_look(const Recipe& r) {
    DevelopParameters p;
    p.tone_curve = ToneCurve::defaults();
    p.color_bands = ColorBands{};
    p.vignette_frame = {0.0f, 0.0f, 1.0f, 1.0f};
    p.white_reference = vantrel_core::edit::default_white_reference;
    p.brightness = 0.0f;
    p.contrast = 1.0f;
    p.gamma = 1.0f;
    p.vibrance = 0.0f;
    p.hue_shift = 0.0f;
    p.hue_center = 29.0f;
    p.hue_range = 60.0f;
    p.dehaze = 0.0f;
    p.vignette_amount = 0.0f;
    p.vignette_midpoint = 0.5f;
    p.vignette_feather = 0.5f;
    p.vignette_rotation = 0.0f;
    // The difference of the shifts drives temperature and their sum drives tint: red 2 and blue -3
    // give 20 and -0.0008.
    p.temperature = (static_cast<float>(r.wb_red) - static_cast<float>(r.wb_blue)) * 4.0f;
    p.tint = (static_cast<float>(r.wb_red) + static_cast<float>(r.wb_blue)) * 0.0008f;
    // Dynamic range becomes stops of exposure: 400 gives 2, and 100 or less gives 0.
    p.exposure = std::log2(std::max(static_cast<float>(r.dynamic_range), 100.0f) / 100.0f);
    return p;
}

}  // namespace

DevelopParameters look_parameters(const Recipe& recipe) {
    DevelopParameters p = base_look(recipe);
    p.look = nullptr;
    p.highlights = 0.0f;
    p.shadows = 0.0f;
    p.saturation = 1.0f;
    p.color_depth = 0.0f;
    p.blue_depth = 0.0f;
    p.clarity = 0.0f;
    p.grain_amount = 0.0f;
    p.grain_size = 1.5f;
    return p;
}

DevelopParameters look_parameters_with_lut(const Recipe& r, std::shared_ptr<const irisel::Lut> lut,
                                           std::uint32_t size) {
    DevelopParameters p = base_look(r);
    p.look = std::move(lut);
    p.highlights = r.highlight * 0.15f;
    // Shadows change sign and highlights don't: a recipe value of 2 gives -0.3 here and 0.3 above.
    p.shadows = r.shadow * -0.15f;
    // Colour 4 gives 1.32 and -4 gives 0.68. Monochrome films ignore the setting.
    p.saturation = is_monochrome(r.film) ? 0.0f : static_cast<float>(r.color) * 0.08f + 1.0f;
    p.color_depth = strength_amount(r.color_chrome, 0.5f, 1.0f);
    p.blue_depth = strength_amount(r.fx_blue, 0.5f, 1.0f);
    p.clarity = (static_cast<float>(r.clarity) / 5.0f) * 0.8f;
    p.grain_amount = strength_amount(r.grain, 0.35f, 0.7f);
    if (r.grain == Strength::off) {
        p.grain_size = 1.5f;
    } else {
        // Grain grows with the photo so that it looks alike at any size, down to half scale at
        // 3000 pixels. At 8000, large grain is 1.333 * 2.4 = 3.2.
        const float scale = std::max(static_cast<float>(size) / 6000.0f, 0.5f);
        p.grain_size = scale * (r.grain_large ? 2.4f : 1.4f);
    }
    return p;
}

}  // namespace vantrel_vendors::fujifilm
