#pragma once
// The develop pass's uniform record, laid out as the shader reads it (400 bytes, no implicit
// padding), and how it is filled from the parameters.
#include <cstddef>
#include <cstdint>

#include "records/edit/develop_parameters.hpp"

namespace irisel::develop {

struct DevelopUniform {
    float wb0[4], wb1[4], wb2[4];
    float exposure_gain;
    float brightness;
    float contrast;
    float gamma;
    float highlights;
    float shadows;
    float saturation;
    float vibrance;
    float color_depth;
    float blue_depth;
    float clarity;
    float grain_amount;
    float grain_size;
    std::uint32_t lut_mode;
    std::uint32_t lut_size;
    float lut_input_gain;
    float clarity_scale;
    float dehaze;
    float vignette_amount;
    float vignette_midpoint;
    float to_fgamut0[4], to_fgamut1[4], to_fgamut2[4];
    float vignette_feather;
    float haze_scale;
    float image_size[2];
    float hue_shift[4];
    float vignette_frame[4];
    float vignette_turn[4];
    float tone_curve[4];
    float bands[4];
    float band_hue[8];
    float band_saturation[8];
    float band_luminance[8];
    float band_centre[8];
};
static_assert(sizeof(DevelopUniform) == 400);
static_assert(offsetof(DevelopUniform, exposure_gain) == 48);
static_assert(offsetof(DevelopUniform, lut_mode) == 100);
static_assert(offsetof(DevelopUniform, to_fgamut0) == 128);
static_assert(offsetof(DevelopUniform, vignette_feather) == 176);
static_assert(offsetof(DevelopUniform, image_size) == 184);
static_assert(offsetof(DevelopUniform, hue_shift) == 192);
static_assert(offsetof(DevelopUniform, tone_curve) == 240);
static_assert(offsetof(DevelopUniform, band_hue) == 272);
static_assert(offsetof(DevelopUniform, band_centre) == 368);

// What the record takes besides the parameters.
struct UniformContext {
    float resolution_scale = 1.0f;
    float clarity_scale = 1.0f;  // input pixels per local-contrast pixel
    float haze_scale = 1.0f;     // input pixels per haze pixel
    float image_size[2] = {0.0f, 0.0f};
};

DevelopUniform uniform_record(const vantrel_core::edit::DevelopParameters& p, const UniformContext& context);

}  // namespace irisel::develop
