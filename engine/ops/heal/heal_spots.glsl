// Every pixel of one spot's box: the spots that cover it, in list order, each blending its patch
// (for heal spots corrected by the harmonic interpolation of the edge difference) over the result.
layout(local_size_x = 16, local_size_y = 16, local_size_z = 1) in;

void main() {
    ivec2 inv = ivec2(gl_GlobalInvocationID.xy);
    if (inv.x >= box.size.x || inv.y >= box.size.y) {
        return;
    }
    ivec2 p = box.origin + inv;
    ivec2 local = p - tile.origin;
    ivec2 size = imageSize(output_tex);
    if (local.x < 0 || local.y < 0 || local.x >= size.x || local.y >= size.y) {
        return;
    }
    vec4 input_pixel = texelFetch(t4, local, 0);
    vec3 c = input_pixel.rgb;
    vec2 pos = vec2(p) + 0.5;
    for (uint s = 0u; s < tile.spot_count; ++s) {
        Spot spot = spots[s];
        vec2 d = pos - spot.center;
        float r = length(d);
        if (r >= spot.radius) {
            continue;
        }
        float alpha = spot.opacity * (1.0 - smoothstep(spot.inner, spot.radius, r));
        if (spot.inner >= spot.radius) {
            alpha = spot.opacity;
        }
        vec3 patch_colour = bilinear(pos + spot.offset).rgb;
        if (spot.heal != 0u) {
            float R = spot.radius;
            float theta = r > 0.0 ? atan(d.y, d.x) : 0.0;
            vec3 sum = vec3(0.0);
            float total = 0.0;
            for (int k = 0; k < RING; ++k) {
                float phi = TAU * float(k) / float(RING);
                float w = (R * R - r * r) / max(R * R + r * r - 2.0 * R * r * cos(theta - phi), 1e-6);
                sum += w * rings[s * uint(RING) + uint(k)].rgb;
                total += w;
            }
            patch_colour += sum / max(total, 1e-6);
        }
        c = mix(c, patch_colour, alpha);
    }
    imageStore(output_tex, local, to_half(vec4(c, input_pixel.a)));
}
