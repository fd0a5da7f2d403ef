// The develop pass: every global adjustment in one read and one write per pixel.
layout(local_size_x = 16, local_size_y = 16, local_size_z = 1) in;

// Like the switches of the shared adjustments: false leaves a neutral step out of the code.
layout(constant_id = 4) const bool kVignette = true;
layout(constant_id = 5) const bool kGrain = true;
layout(constant_id = 6) const bool kToneCurve = true;

layout(set = 0, binding = 0) uniform texture2D input_tex;
layout(set = 0, binding = 1, rgba16f) uniform writeonly image2D output_tex;
layout(set = 0, binding = 2, std140) uniform DevelopBlock {
    vec4 wb0;
    vec4 wb1;
    vec4 wb2;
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
    uint lut_mode;
    uint lut_size;
    float lut_input_gain;
    float clarity_scale;
    float dehaze;
    float vignette_amount;
    float vignette_midpoint;
    vec4 to_fgamut0;
    vec4 to_fgamut1;
    vec4 to_fgamut2;
    float vignette_feather;
    float haze_scale;
    vec2 image_size;
    vec4 hue_shift;
    vec4 vignette_frame;
    vec4 vignette_turn;
    vec4 tone_curve;
    vec4 bands;
    vec4 band_hue[2];
    vec4 band_saturation[2];
    vec4 band_luminance[2];
    vec4 band_centre[2];
} develop;
layout(set = 0, binding = 3, std140) uniform TileBlock {
    uvec2 origin;
    uvec2 _pad;
} tile;
layout(set = 0, binding = 4) uniform texture2D clarity_tex;
layout(set = 0, binding = 5) uniform sampler linear_sampler;
layout(set = 0, binding = 6) uniform texture3D lut_tex;
layout(set = 0, binding = 7) uniform texture2D haze_tex;
layout(set = 0, binding = 8, std430) readonly buffer HazeAirlight {
    uint words[2];
} haze_airlight;
layout(set = 0, binding = 9) uniform texture1D tone_curve_tex;
