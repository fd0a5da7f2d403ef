// Adjustment maths shared by the develop pass and the masked adjustments.

// Set false when the pipeline is made for values that leave the step out anyway (gamma 1,
// highlights at or above 0, no vibrance, no colour depth): the step is then not compiled at all,
// where a software device would run it for every pixel whatever the branch says.
layout(constant_id = 0) const bool kToneGamma = true;
layout(constant_id = 1) const bool kToneShoulder = true;
layout(constant_id = 2) const bool kColorVibrance = true;
layout(constant_id = 3) const bool kColorDepth = true;

float luminance(vec3 c) {
    return dot(c, vec3(0.2126, 0.7152, 0.0722));
}

vec3 matrix_apply(vec3 r0, vec3 r1, vec3 r2, vec3 c) {
    return vec3(dot(r0, c), dot(r1, c), dot(r2, c));
}

// local is the blurred log2 luminance at the same exposure as c. The detail is limited so
// strong edges don't halo; deep shadows are left alone.
vec3 local_contrast(vec3 c, float local, float amount) {
    float l = log2(max(luminance(c), 1.0 / 65536.0));
    float detail = clamp(l - local, -1.5, 1.5);
    float shadow_fade = smoothstep(-12.0, -8.0, l);
    return c * exp2(amount * 0.6 * detail * shadow_fade);
}

struct ToneParams {
    float brightness;
    float contrast;
    float highlights;
    float shadows;
    float gamma;
};

// Slope 1 at the knee; encoded `top` lands on 1.
vec3 highlight_shoulder(vec3 v, float strength) {
    float knee = 1.0 - 0.15 * strength;
    float top = 1.0 + 0.35 * strength;
    float b = ((top - knee) / (1.0 - knee) - 1.0) / (top - knee);
    vec3 d = v - knee;
    return mix(v, knee + d / (1.0 + b * d), greaterThan(v, vec3(knee)));
}

vec3 tone_apply(vec3 e, ToneParams t) {
    vec3 v = e + t.brightness;
    v = (v - 0.5) * t.contrast + 0.5;
    if (kToneShoulder && t.highlights < 0.0) {
        v = highlight_shoulder(v, -t.highlights);
    }
    vec3 x = clamp(v, 0.0, 1.0);
    // Bumps peaking at 1/3 and 2/3; 0 and 1 stay put.
    v += 0.25 * (t.shadows * 6.75 * x * (1.0 - x) * (1.0 - x) + t.highlights * 6.75 * x * x * (1.0 - x));
    if (kToneGamma && t.gamma != 1.0) {
        v = sign(v) * pow(abs(v), vec3(1.0 / t.gamma));
    }
    return v;
}

struct ColorParams {
    float saturation;
    float vibrance;
    float color_depth;
    float blue_depth;
    vec4 hue_shift;  // centre, width, shift in radians
};

vec3 cbrt_signed(vec3 v) {
    return sign(v) * pow(abs(v), vec3(1.0 / 3.0));
}

// Oklab from linear Rec.709; the signed cube root keeps out-of-gamut colours.
vec3 to_oklab(vec3 c) {
    vec3 lms = vec3(0.4122214708 * c.r + 0.5363325363 * c.g + 0.0514459929 * c.b,
                    0.2119034982 * c.r + 0.6806995451 * c.g + 0.1073969566 * c.b,
                    0.0883024619 * c.r + 0.2817188376 * c.g + 0.6299787005 * c.b);
    vec3 q = cbrt_signed(lms);
    return vec3(0.2104542553 * q.x + 0.7936177850 * q.y - 0.0040720468 * q.z,
                1.9779984951 * q.x - 2.4285922050 * q.y + 0.4505937099 * q.z,
                0.0259040371 * q.x + 0.7827717662 * q.y - 0.8086757660 * q.z);
}

vec3 from_oklab(vec3 lab) {
    vec3 q = vec3(lab.x + 0.3963377774 * lab.y + 0.2158037573 * lab.z,
                  lab.x - 0.1055613458 * lab.y - 0.0638541728 * lab.z,
                  lab.x - 0.0894841775 * lab.y - 1.2914855480 * lab.z);
    vec3 lms = q * q * q;
    return vec3(4.0767416621 * lms.x - 3.3077115913 * lms.y + 0.2309699292 * lms.z,
                -1.2684380046 * lms.x + 2.6097574011 * lms.y - 0.3413193965 * lms.z,
                -0.0041960863 * lms.x - 0.7034186147 * lms.y + 1.7076147010 * lms.z);
}

// Full shift inside the middle half of the range, none at its edges; greys unchanged.
float hue_shift_weight(float hue, float chroma, float center, float width) {
    float neutral = smoothstep(0.0, 0.04, chroma);
    if (width >= 6.2831) {
        return neutral;
    }
    const float pi = 3.14159265;
    float d = abs(hue - center - 2.0 * pi * floor((hue - center + pi) / (2.0 * pi)));
    float half_width = width / 2.0;
    return neutral * (1.0 - smoothstep(half_width / 2.0, half_width, d));
}

vec3 hue_shift_apply(vec3 c, vec4 s) {
    vec3 lab = to_oklab(c);
    float angle = s.z * hue_shift_weight(atan(lab.z, lab.y), length(lab.yz), s.x, s.y);
    if (angle == 0.0) {
        return c;
    }
    float co = cos(angle);
    float si = sin(angle);
    return from_oklab(vec3(lab.x, lab.y * co - lab.z * si, lab.y * si + lab.z * co));
}

vec3 color_apply(vec3 c, ColorParams p) {
    vec3 c2 = p.hue_shift.z != 0.0 ? hue_shift_apply(c, p.hue_shift) : c;
    float y = luminance(c2);
    vec3 v = y + (c2 - y) * p.saturation;
    float hi = max(v.r, max(v.g, v.b));
    float lo = min(v.r, min(v.g, v.b));
    float chroma = hi > 1e-6 ? (hi - lo) / hi : 0.0;
    if (kColorVibrance && p.vibrance != 0.0) {
        float amount = 1.0 + p.vibrance * (1.0 - chroma);
        float y2 = luminance(v);
        v = y2 + (v - y2) * max(amount, 0.0);
    }
    if (kColorDepth && (p.color_depth != 0.0 || p.blue_depth != 0.0)) {
        float blueness = clamp((v.b - max(v.r, v.g)) / max(v.b, 1e-6), 0.0, 1.0);
        float density = p.color_depth * chroma * chroma + p.blue_depth * blueness;
        v = v * max(1.0 - 0.35 * density, 0.2);
    }
    return v;
}
