// Dark channel prior: the veil is airlight × (1 − t). The haze ratio is the dark channel around p,
// weighted by distance and by similarity of luminance to the pixel (an edge-aware upsampling).
float haze_ratio(vec3 source, vec2 p, float a0) {
    ivec2 dims = textureSize(haze_tex, 0);
    vec2 lp = (p + 0.5) / develop.haze_scale - 0.5;
    ivec2 base = ivec2(floor(lp));
    float guide = log2(max(luminance(max(source, vec3(0.0))), 1.0 / 65536.0));
    float weights = 0.0;
    float sum = 0.0;
    for (int y = -1; y <= 2; ++y) {
        for (int x = -1; x <= 2; ++x) {
            ivec2 q = clamp(base + ivec2(x, y), ivec2(0), dims - 1);
            vec4 h = texelFetch(haze_tex, q, 0);
            vec2 d = vec2(q) - lp;
            float g = h.g - guide;
            float w = exp(-dot(d, d) / 1.5) * exp(-(g * g) / 0.5) + 1e-6;
            weights += w;
            sum += w * h.r;
        }
    }
    return clamp(sum / weights / a0, 0.0, 1.0);
}

vec3 dehaze(vec3 c, vec3 source, vec2 p) {
    if (develop.dehaze == 0.0) {
        return c;
    }
    float a0 = uintBitsToFloat(haze_airlight.words[1]);
    if (a0 <= 1e-4) {
        return c;
    }
    float ratio = haze_ratio(source, p, a0);
    vec3 a = vec3(a0 * develop.exposure_gain);
    if (develop.dehaze > 0.0) {
        float t = max(1.0 - develop.dehaze * 0.95 * ratio, 0.1);
        return max((c - a) / t + a, vec3(0.0));
    }
    float k = -develop.dehaze * 0.6 * (0.3 + 0.7 * ratio);
    return c + (a - c) * k;
}
