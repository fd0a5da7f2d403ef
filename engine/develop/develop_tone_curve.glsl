// The baked table holds each channel's curve after the master curve; beyond 0..1 the curve
// continues with slope 1.
float curve_channel(float v, int k) {
    int last = textureSize(tone_curve_tex, 0) - 1;
    if (v >= 1.0) {
        return texelFetch(tone_curve_tex, last, 0)[k] + (v - 1.0);
    }
    if (v <= 0.0) {
        return texelFetch(tone_curve_tex, 0, 0)[k] + v;
    }
    float q = v * float(last);
    int i = min(int(floor(q)), last - 1);
    float a = texelFetch(tone_curve_tex, i, 0)[k];
    float b = texelFetch(tone_curve_tex, i + 1, 0)[k];
    return a + (b - a) * (q - float(i));
}

vec3 apply_tone_curve(vec3 e) {
    if (!kToneCurve || develop.tone_curve.x == 0.0) {
        return e;
    }
    return vec3(curve_channel(e.r, 0), curve_channel(e.g, 1), curve_channel(e.b, 2));
}
