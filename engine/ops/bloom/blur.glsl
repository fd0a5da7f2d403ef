// A Gaussian along the record's direction; each bilinear sample stands for the pair of taps k and
// k + 1, and the kernel is cut at 160 analysis pixels.
layout(local_size_x = 16, local_size_y = 16, local_size_z = 1) in;

void main() {
    ivec2 p = ivec2(gl_GlobalInvocationID.xy);
    ivec2 size = ivec2(pass.tile.count);
    if (p.x >= size.x || p.y >= size.y) {
        return;
    }
    float sigma = max(pass.sigma, 0.5);
    float radius = min(ceil(3.0 * sigma), 160.0);
    vec2 centre = vec2(p) + 0.5;
    vec2 dir = pass.tile.direction == 0u ? vec2(1.0, 0.0) : vec2(0.0, 1.0);
    vec2 lo = vec2(0.5);
    vec2 hi = vec2(size) - 0.5;
    vec3 sum = texelFetch(source_tex, p, 0).rgb;
    float total = 1.0;
    for (float k = 1.0; k <= radius; k += 2.0) {
        float w0 = exp(-k * k / (2.0 * sigma * sigma));
        float w1 = exp(-(k + 1.0) * (k + 1.0) / (2.0 * sigma * sigma));
        float w = w0 + w1;
        float offset = k + w1 / w;
        vec2 a = clamp(centre + dir * offset, lo, hi) / vec2(size);
        vec2 b = clamp(centre - dir * offset, lo, hi) / vec2(size);
        sum += w * (textureLod(sampler2D(source_tex, pass_sampler), a, 0.0).rgb +
                    textureLod(sampler2D(source_tex, pass_sampler), b, 0.0).rgb);
        total += 2.0 * w;
    }
    imageStore(target_tex, p, to_half(vec4(sum / total, 1.0)));
}
