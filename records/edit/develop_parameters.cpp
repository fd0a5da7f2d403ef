/*
 * Combines two sets of develop parameters into one and tells whether a tone curve changes
 * anything. Each field is added, multiplied, clamped or taken whole from one side, and neither
 * input is modified.
 */
#include "records/edit/develop_parameters.hpp"

#include <algorithm>

namespace vantrel_core::edit {
namespace {

// Clamps like a comparison chain would: a NaN stays NaN.
float clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

}  // namespace

// A point with equal coordinates lies on the straight diagonal, so curves without points don't
// bend either. The negated test makes a NaN point count as a bend.
bool ToneCurve::bends() const {
    for (const CurvePoints* curve : {&master, &red, &green, &blue})
        for (const Pair& p : curve->points)
            if (!(p[0] == p[1])) return true;
    return false;
}

DevelopParameters DevelopParameters::layered_on(const DevelopParameters& base, const DevelopParameters& top) {
    // Starting from a copy of the top means that a field not assigned below keeps the top's value.
    DevelopParameters out = top;
    // All four curves are taken together: if only the top's red curve bends, the base's master
    // curve is replaced as well.
    out.tone_curve = top.tone_curve.bends() ? top.tone_curve : base.tone_curve;
    out.temperature = base.temperature + top.temperature;
    out.tint = base.tint + top.tint;
    out.exposure = base.exposure + top.exposure;
    out.brightness = base.brightness + top.brightness;
    out.highlights = base.highlights + top.highlights;
    out.shadows = base.shadows + top.shadows;
    out.vibrance = base.vibrance + top.vibrance;
    out.clarity = base.clarity + top.clarity;
    out.dehaze = base.dehaze + top.dehaze;
    out.vignette_amount = base.vignette_amount + top.vignette_amount;
    // These are factors, so a top value of 1 leaves the base unchanged.
    out.contrast = base.contrast * top.contrast;
    out.gamma = base.gamma * top.gamma;
    out.saturation = base.saturation * top.saturation;
    // The sum is limited, not each part: 1.0 + 0.8 gives 1.5.
    out.color_depth = clamp(base.color_depth + top.color_depth, 0.0f, 1.5f);
    out.blue_depth = clamp(base.blue_depth + top.blue_depth, 0.0f, 1.5f);
    for (std::size_t i = 0; i < 8; ++i) {
        out.color_bands.hue[i] = clamp(base.color_bands.hue[i] + top.color_bands.hue[i], -1.0f, 1.0f);
        out.color_bands.saturation[i] = clamp(base.color_bands.saturation[i] + top.color_bands.saturation[i], -1.0f, 1.0f);
        out.color_bands.luminance[i] = clamp(base.color_bands.luminance[i] + top.color_bands.luminance[i], -1.0f, 1.0f);
    }
    out.grain_amount = clamp(base.grain_amount + top.grain_amount, 0.0f, 1.0f);
    // Dividing by 1.5 makes that size neutral: 2.0 under a top of 1.5 stays 2.0, and under 3.0
    // becomes 4.0.
    out.grain_size = base.grain_size * top.grain_size / 1.5f;
    // white_reference, the hue controls and the vignette shape are the top's (copied above).
    out.look = base.look;
    return out;
}

}  // namespace vantrel_core::edit
