// One edge-avoiding a-trous pass (B3 spline taps at the record's spacing) that gives way at
// luminance edges and at large chroma differences.
layout(local_size_x = 16, local_size_y = 16, local_size_z = 1) in;

void main() {
    ivec2 p = ivec2(gl_GlobalInvocationID.xy);
    ivec2 size = ivec2(pass.tile.count);
    if (p.x >= size.x || p.y >= size.y) {
        return;
    }
    vec4 centre = texelFetch(chroma_source, p, 0);
    const float kernel[5] = float[5](1.0, 4.0, 6.0, 4.0, 1.0);
    float gs = 2.0 * pass.guide_sigma * pass.guide_sigma;
    float cs = 2.0 * pass.chroma_sigma * pass.chroma_sigma;
    vec2 sum = vec2(0.0);
    float total = 0.0;
    for (int j = 0; j < 5; ++j) {
        for (int i = 0; i < 5; ++i) {
            ivec2 q = clamp(p + ivec2(i - 2, j - 2) * pass.spacing, ivec2(0), size - 1);
            vec4 tap = texelFetch(chroma_source, q, 0);
            float dg = tap.z - centre.z;
            vec2 dc = tap.xy - centre.xy;
            float w = kernel[i] * kernel[j] * exp(-dg * dg / gs - dot(dc, dc) / cs);
            sum += w * tap.xy;
            total += w;
        }
    }
    imageStore(chroma_target, p, to_half(vec4(sum / total, centre.z, 1.0)));
}
