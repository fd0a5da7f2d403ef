float band_value(vec4 v[2], int k) {
    return v[k / 4][k % 4];
}

// Per-colour hue, saturation and luminance in Oklab, blended between neighbouring band centres.
vec3 color_bands(vec3 c) {
    if (develop.bands.x == 0.0) {
        return c;
    }
    vec3 lab = to_oklab(c);
    float chroma = length(lab.yz);
    if (chroma < 1e-5) {
        return c;
    }
    const float tau = 6.28318531;
    float c0 = band_value(develop.band_centre, 0);
    float hue = atan(lab.z, lab.y);
    hue = c0 + (hue - c0 - tau * floor((hue - c0) / tau));
    int i = 7;
    for (int k = 0; k < 7; ++k) {
        if (hue < band_value(develop.band_centre, k + 1)) {
            i = k;
            break;
        }
    }
    int j = (i + 1) % 8;
    float start = band_value(develop.band_centre, i);
    float end = band_value(develop.band_centre, j) + (j == 0 ? tau : 0.0);
    float t = smoothstep(0.0, 1.0, (hue - start) / (end - start));
    float shift = mix(band_value(develop.band_hue, i), band_value(develop.band_hue, j), t);
    float sat = mix(band_value(develop.band_saturation, i), band_value(develop.band_saturation, j), t);
    float lum = mix(band_value(develop.band_luminance, i), band_value(develop.band_luminance, j), t);
    float colourful = smoothstep(0.0, 0.04, chroma);
    float angle = shift * colourful;
    float co = cos(angle);
    float si = sin(angle);
    vec2 ab = vec2(lab.y * co - lab.z * si, lab.y * si + lab.z * co) * max(1.0 + sat * colourful, 0.0);
    float l = lab.x * (1.0 + 0.35 * lum * smoothstep(0.0, 0.12, chroma));
    return from_oklab(vec3(l, ab));
}

vec3 color_adjust(vec3 c) {
    return color_apply(color_bands(c), ColorParams(develop.saturation, develop.vibrance, develop.color_depth,
                                                   develop.blue_depth, develop.hue_shift));
}
