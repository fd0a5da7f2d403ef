// Monochrome film grain on encoded values, the same on every render.
float grain_hash(vec2 i) {
    return hash_unit(uint(i.x) * 1973u + uint(i.y) * 9277u + 7919u) - 0.5;
}

float value_noise(vec2 p, float size) {
    vec2 q = p / size;
    vec2 i = floor(q);
    vec2 f = fract(q);
    vec2 s = f * f * (3.0 - 2.0 * f);
    float a = grain_hash(i);
    float b = grain_hash(i + vec2(1.0, 0.0));
    float c = grain_hash(i + vec2(0.0, 1.0));
    float d = grain_hash(i + vec2(1.0, 1.0));
    return mix(mix(a, b, s.x), mix(c, d, s.x), s.y);
}

vec3 grain(vec3 e, vec2 p) {
    if (!kGrain || develop.grain_amount <= 0.0) {
        return e;
    }
    vec2 pf = p + 0.5;
    float size = max(develop.grain_size, 0.5);
    float n = 0.7 * value_noise(pf, size) + 0.3 * value_noise(pf + 113.0, size * 0.5);
    float y = clamp(luminance(e), 0.0, 1.0);
    float midtones = 4.0 * y * (1.0 - y);
    return e + n * develop.grain_amount * 0.18 * (0.25 + 0.75 * midtones);
}
