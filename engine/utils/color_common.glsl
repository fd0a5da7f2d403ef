
// Shared colour helpers. The working space is scene-linear Rec.709, unclamped.

struct Output {
    vec4 g0;
    vec4 g1;
    vec4 g2;
    vec4 d0;
    vec4 d1;
    vec4 d2;
};

// sRGB decoding extended to the whole real line: odd-symmetric and continued above 1.
vec3 srgb_to_linear(vec3 c) {
    vec3 a = abs(c);
    vec3 lin = mix(pow((a + 0.055) / 1.055, vec3(2.4)), a / 12.92, lessThanEqual(a, vec3(0.04045)));
    return sign(c) * lin;
}

vec3 linear_to_srgb(vec3 c) {
    vec3 a = abs(c);
    vec3 enc = mix(1.055 * pow(a, vec3(1.0 / 2.4)) - 0.055, a * 12.92, lessThanEqual(a, vec3(0.0031308)));
    return sign(c) * enc;
}

vec3 display_encode(vec3 linear) {
    return linear_to_srgb(clamp(linear, 0.0, 1.0));
}

// Clips to the image's gamut, then converts to the display's primaries and encodes.
vec3 output_encode(vec3 linear, Output o) {
    vec3 g = clamp(vec3(dot(o.g0.xyz, linear), dot(o.g1.xyz, linear), dot(o.g2.xyz, linear)), 0.0, 1.0);
    vec3 d = vec3(dot(o.d0.xyz, g), dot(o.d1.xyz, g), dot(o.d2.xyz, g));
    return linear_to_srgb(clamp(d, 0.0, 1.0));
}

// A hash of a 32-bit value to [0, 1). Unsigned arithmetic wraps.
float hash_unit(uint v) {
    uint state = v * 747796405u + 2891336453u;
    uint word = ((state >> ((state >> 28u) + 4u)) ^ state) * 277803737u;
    // The conversion to float rounds the largest words up to 2^32; keep the result below 1.
    return min(float((word >> 22u) ^ word) / 4294967296.0, 0.99999994);
}

// A fixed per-pixel, per-channel offset in [-0.5, 0.5) for dithering.
vec3 dither3(uvec2 p) {
    uint seed = p.x * 1973u + p.y * 9277u;
    return vec3(hash_unit(seed), hash_unit(seed + 26699u), hash_unit(seed + 52021u)) - 0.5;
}

// Rounds to the nearest half float, so that a storage write that truncates is exact.
vec4 to_half(vec4 v) {
    return vec4(unpackHalf2x16(packHalf2x16(v.xy)), unpackHalf2x16(packHalf2x16(v.zw)));
}
