/*
 * Converts the develop parameters, together with the sizes and scales the stage supplies, into the
 * flat record the shader reads. Many values are copied as they are; exposure, angles, the LUT and
 * the colour bands are converted here once instead of for each pixel. The develop stage also picks
 * its pipeline from this record, so the on and off flags must agree with the values they stand
 * for.
 */
#include "engine/develop/develop_uniform.hpp"

#include <algorithm>
#include <cmath>

#include "engine/color/white_balance.hpp"
#include "engine/lut/lut.hpp"

namespace irisel::develop {
namespace {

// Radians per degree, pi / 180.
constexpr float kDegree = 0.017453292f;

// Rec.709 to Rec.2020 (F-Gamut), built once per process.
struct FGamut {
    // Each row sums to 1, so equal red, green and blue stay equal. The fourth column only fills
    // the row to the four floats the record uses.
    float rows[3][4] = {{0.6274039f, 0.3292830f, 0.0433131f, 0.0f},
                        {0.0690973f, 0.9195404f, 0.0113623f, 0.0f},
                        {0.0163914f, 0.0880133f, 0.8955953f, 0.0f}};
};

const FGamut& fgamut() {
    static const FGamut matrix;
    return matrix;
}

}  // namespace

DevelopUniform uniform_record(const vantrel_core::edit::DevelopParameters& p, const UniformContext& c) {
    // Zeroes the whole record first, since the fourth float of the white balance rows and the
    // unused ends of arrays such as bands are not written below.
    DevelopUniform u{};
    const auto wb = white_balance::matrix(p.white_reference, p.temperature, p.tint);
    float* rows[3] = {u.wb0, u.wb1, u.wb2};
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k) rows[r][k] = static_cast<float>(wb[r][k]);
    // Exposure is in stops: +1 gives a gain of 2, -2 gives 0.25.
    u.exposure_gain = std::exp2(p.exposure);
    u.brightness = p.brightness;
    u.contrast = p.contrast;
    u.gamma = p.gamma;
    u.highlights = p.highlights;
    u.shadows = p.shadows;
    u.saturation = p.saturation;
    u.vibrance = p.vibrance;
    u.color_depth = p.color_depth;
    u.blue_depth = p.blue_depth;
    u.clarity = p.clarity;
    u.grain_amount = p.grain_amount;
    // Shrinks the grain with the working image so that it keeps its size relative to the picture:
    // size 2 at a scale of 0.25 becomes 0.5.
    u.grain_size = p.grain_size * c.resolution_scale;
    if (p.look) {
        const bool flog = p.look->input == LutInput::FLog2FGamut;
        u.lut_mode = flog ? 1 : 2;
        u.lut_size = p.look->size;
        u.lut_input_gain = flog ? 2.0f : 1.0f;
    } else {
        u.lut_mode = 0;
        // Matches the 2x2x2 texture the stage binds when there is no look.
        u.lut_size = 2;
        u.lut_input_gain = 1.0f;
    }
    u.clarity_scale = c.clarity_scale;
    u.dehaze = p.dehaze;
    u.vignette_amount = p.vignette_amount;
    u.vignette_midpoint = p.vignette_midpoint;
    std::copy_n(fgamut().rows[0], 4, u.to_fgamut0);
    std::copy_n(fgamut().rows[1], 4, u.to_fgamut1);
    std::copy_n(fgamut().rows[2], 4, u.to_fgamut2);
    u.vignette_feather = p.vignette_feather;
    u.haze_scale = c.haze_scale;
    u.image_size[0] = c.image_size[0];
    u.image_size[1] = c.image_size[1];
    u.hue_shift[0] = p.hue_center * kDegree;
    u.hue_shift[1] = p.hue_range * kDegree;
    u.hue_shift[2] = p.hue_shift * kDegree;
    std::copy_n(p.vignette_frame.data(), 4, u.vignette_frame);
    u.vignette_turn[0] = std::cos(p.vignette_rotation);
    u.vignette_turn[1] = std::sin(p.vignette_rotation);
    u.tone_curve[0] = p.tone_curve.bends() ? 1.0f : 0.0f;
    bool any_band = false;
    for (int k = 0; k < 8; ++k) {
        any_band = any_band || p.color_bands.hue[k] != 0.0f || p.color_bands.saturation[k] != 0.0f ||
                   p.color_bands.luminance[k] != 0.0f;
        // The range -1 to 1 maps to a turn of at most 30 degrees: 0.5 gives 15 degrees, about 0.26
        // radians, and 2 is clamped to 30 degrees.
        u.band_hue[k] = std::clamp(p.color_bands.hue[k], -1.0f, 1.0f) * 30.0f * kDegree;
        u.band_saturation[k] = std::clamp(p.color_bands.saturation[k], -1.0f, 1.0f);
        u.band_luminance[k] = std::clamp(p.color_bands.luminance[k], -1.0f, 1.0f);
    }
    u.bands[0] = any_band ? 1.0f : 0.0f;
    // Band centres in degrees, unevenly spaced, in the same order as the band arrays filled above.
    const float centres[8] = {29, 56, 110, 142, 195, 264, 290, 328};
    for (int k = 0; k < 8; ++k) u.band_centre[k] = centres[k] * kDegree;
    return u;
}

}  // namespace irisel::develop
