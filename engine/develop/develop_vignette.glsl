// Falloff over the (turned) frame: 0 in its centre, 1 in its corners; up to two stops.
vec3 vignette(vec3 c, vec2 p) {
    if (!kVignette || develop.vignette_amount == 0.0) {
        return c;
    }
    vec2 pivot = develop.image_size / 2.0;
    vec2 f = p + 0.5 - pivot;
    float co = develop.vignette_turn.x;
    float si = develop.vignette_turn.y;
    vec2 q = pivot + vec2(f.x * co - f.y * si, f.x * si + f.y * co);
    vec4 frame = develop.vignette_frame;
    vec2 uv = (q / develop.image_size - frame.xy) / frame.zw * 2.0 - 1.0;
    float d = length(uv) * 0.70710678;
    float centre = 0.15 + 0.8 * develop.vignette_midpoint;
    float width = 0.05 + 1.15 * develop.vignette_feather;
    float falloff = smoothstep(centre - width / 2.0, centre + width / 2.0, d);
    return c * exp2(develop.vignette_amount * 2.0 * falloff);
}
