// Lens corrections: perspective by a homography, then each channel sampled at its own radial
// scale (distortion and lateral chromatic aberration) and a radial gain (vignetting).
// SAMPLES_INSIDE_TILE marks the module for workgroups whose samples are known (on the CPU) to lie
// inside the output tile's own input tile: it has no path that reads the neighbours. A CPU device
// runs both sides of a branch, so that path costs even where no lane takes it.
layout(local_size_x = 16, local_size_y = 16, local_size_z = 1) in;
layout(set = 0, binding = 9, rgba16f) uniform writeonly image2D output_tex;
layout(set = 0, binding = 10, std140) uniform LensParams {
    vec2 image_size;
    float tile_size;
    uint knot_count;
    float half_diagonal;
    uint has_perspective;
    float _pad1;
    float _pad2;
    vec4 bounds;
    vec4 knots[16];
    vec4 gains[4];
    vec4 perspective[3];
} lens;
layout(set = 0, binding = 11, std140) uniform TileInfo {
    ivec2 origin;
    ivec2 index;
} tile;
layout(set = 0, binding = 12) uniform sampler linear_sampler;
// The first workgroup of the dispatched region, in workgroups from the tile's corner.
layout(set = 0, binding = 13, std140) uniform LensRegion {
    ivec2 first_group;
} region;

float gain_of(uint k) {
    return lens.gains[k / 4u][k % 4u];
}

#ifndef SAMPLES_INSIDE_TILE
vec4 manual_bilinear(vec2 position) {
    vec2 p = position - 0.5;
    vec2 i = floor(p);
    vec2 f = p - i;
    ivec2 q = ivec2(i);
    vec4 a = neighbour_fetch(q, lens.bounds, lens.tile_size, tile.index);
    vec4 b = neighbour_fetch(q + ivec2(1, 0), lens.bounds, lens.tile_size, tile.index);
    vec4 c = neighbour_fetch(q + ivec2(0, 1), lens.bounds, lens.tile_size, tile.index);
    vec4 d = neighbour_fetch(q + ivec2(1, 1), lens.bounds, lens.tile_size, tile.index);
    return mix(mix(a, b, f.x), mix(c, d, f.x), f.y);
}
#endif

void main() {
    ivec2 gid = ivec2(gl_GlobalInvocationID.xy) + region.first_group * 16;
    ivec2 size = imageSize(output_tex);
    if (gid.x >= size.x || gid.y >= size.y) {
        return;
    }
    vec2 pixel = vec2(tile.origin + gid) + 0.5;
    vec2 centre = lens.image_size * 0.5;
    vec2 d = pixel - centre;
    if (lens.has_perspective != 0u) {
        vec3 q = vec3(dot(lens.perspective[0].xyz, vec3(d, 1.0)), dot(lens.perspective[1].xyz, vec3(d, 1.0)),
                      dot(lens.perspective[2].xyz, vec3(d, 1.0)));
        d = q.xy / q.z;
    }
    float r = length(d) / lens.half_diagonal;

    vec3 scales = lens.knots[0].yzw;
    float gain = gain_of(0u);
    for (uint k = 1u; k < lens.knot_count; ++k) {
        float r0 = lens.knots[k - 1u].x;
        float r1 = lens.knots[k].x;
        float t = clamp((r - r0) / max(r1 - r0, 1e-6), 0.0, 1.0);
        scales = mix(lens.knots[k - 1u].yzw, lens.knots[k].yzw, t);
        gain = mix(gain_of(k - 1u), gain_of(k), t);
        if (r <= r1) {
            break;
        }
    }

    vec2 pr = centre + d * scales.x;
    vec2 pg = centre + d * scales.y;
    vec2 pb = centre + d * scales.z;
    vec2 origin = vec2(tile.origin);
    vec2 lo = min(min(pr, pg), pb) - origin;
    vec2 hi = max(max(pr, pg), pb) - origin;
    vec2 own = vec2(textureSize(t4, 0));
    vec4 sr, sg, sb;
    if (all(greaterThanEqual(lo, vec2(0.5))) && all(lessThanEqual(hi, own - 0.5))) {
        sr = textureLod(sampler2D(t4, linear_sampler), (pr - origin) / own, 0.0);
        sg = textureLod(sampler2D(t4, linear_sampler), (pg - origin) / own, 0.0);
        sb = textureLod(sampler2D(t4, linear_sampler), (pb - origin) / own, 0.0);
    }
    else {
#ifndef SAMPLES_INSIDE_TILE
        sr = manual_bilinear(pr);
        sg = manual_bilinear(pg);
        sb = manual_bilinear(pb);
#else
        // Not taken: the CPU chose this module only where the test above holds everywhere.
        sr = sg = sb = texelFetch(t4, clamp(ivec2(pg - origin), ivec2(0), ivec2(own) - 1), 0);
#endif
    }
    imageStore(output_tex, gid, to_half(vec4(vec3(sr.r, sg.g, sb.b) * gain, sg.a)));
}
