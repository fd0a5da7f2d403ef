// Draws the four displayed curves, filled and outlined, into the histogram texture.
layout(local_size_x = 16, local_size_y = 16, local_size_z = 1) in;

layout(set = 0, binding = 0, std430) readonly buffer DisplayBins {
    float display_bins[1024];
};
layout(set = 0, binding = 1, rgba8) uniform writeonly image2D target_tex;

float bin(int ch, int i) {
    return display_bins[ch * 256 + clamp(i, 0, 255)];
}

float curve(int ch, float x) {
    float pos = clamp(256.0 * x - 0.5, 0.0, 255.0);
    int i = int(floor(pos));
    float t = pos - float(i);
    float p0 = bin(ch, i - 1), p1 = bin(ch, i), p2 = bin(ch, i + 1), p3 = bin(ch, i + 2);
    float t2 = t * t, t3 = t2 * t;
    float v = 0.5 * ((2.0 * p1) + (-p0 + p2) * t + (2.0 * p0 - 5.0 * p1 + 4.0 * p2 - p3) * t2 +
                     (-p0 + 3.0 * p1 - 3.0 * p2 + p3) * t3);
    return clamp(v, 0.0, 1.0);
}

void main() {
    ivec2 size = imageSize(target_tex);
    ivec2 p = ivec2(gl_GlobalInvocationID.xy);
    if (p.x >= size.x || p.y >= size.y) {
        return;
    }
    float W = float(size.x), H = float(size.y);
    float x = (float(p.x) + 0.5) / W;
    float y = H - (float(p.y) + 0.5);
    const vec3 colours[4] = vec3[4](vec3(1.0, 0.30, 0.36), vec3(0.30, 0.90, 0.50), vec3(0.32, 0.58, 1.0),
                                    vec3(0.88, 0.90, 0.98));
    const float opacities[4] = float[4](0.42, 0.42, 0.42, 0.16);
    vec3 premultiplied = vec3(0.0);
    float transparency = 1.0;
    for (int ch = 0; ch < 4; ++ch) {
        float v = curve(ch, x) * H;
        float slope = (curve(ch, x + 1.0 / W) - curve(ch, x - 1.0 / W)) * H / 2.0;
        float dist = (v - y) / sqrt(1.0 + slope * slope);
        float coverage = clamp(dist + 0.5, 0.0, 1.0);
        float fill = coverage * opacities[ch] * (0.7 + 0.3 * y / max(v, 1.0));
        float line = v >= 0.5 ? (1.0 - smoothstep(0.0, 1.25, abs(dist))) * (ch == 3 ? 0.65 : 0.85) : 0.0;
        float a = clamp(fill + line, 0.0, 1.0);
        premultiplied += colours[ch] * a;
        transparency *= 1.0 - a;
    }
    float alpha = 1.0 - transparency;
    vec3 rgb = alpha > 0.0 ? clamp(premultiplied / alpha, 0.0, 1.0) : vec3(0.0);
    imageStore(target_tex, p, vec4(rgb, alpha));
}
