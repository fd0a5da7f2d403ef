// Draws one source tile's share of the viewport: the view (origin, scale, rotation about the
// image centre), the output transform and, optionally, clipping warnings.
layout(local_size_x = 16, local_size_y = 16, local_size_z = 1) in;

layout(set = 0, binding = 0) uniform texture2D tile_tex;
layout(set = 0, binding = 1) uniform sampler tile_sampler;
layout(set = 0, binding = 2, rgba8) uniform writeonly image2D target_tex;
layout(set = 0, binding = 3, std140) uniform TileViewBlock {
    vec2 view_origin;
    vec2 tile_origin;
    vec2 tile_size;
    float scale;
    uint taps;
    uvec2 out_offset;
    uvec2 out_size;
    vec2 rotation;
    vec2 pivot;
    uint clipping;
    uint _pad;
} tv;
layout(set = 0, binding = 4, std140) uniform OutputBlock {
    Output output_transform;
};

vec2 to_image(vec2 q) {
    vec2 d = q - tv.pivot;
    return tv.pivot + vec2(d.x * tv.rotation.x + d.y * tv.rotation.y, -d.x * tv.rotation.y + d.y * tv.rotation.x);
}

void main() {
    uvec2 id = gl_GlobalInvocationID.xy;
    if (id.x >= tv.out_size.x || id.y >= tv.out_size.y) {
        return;
    }
    uvec2 pixel = tv.out_offset + id;
    if (any(greaterThanEqual(ivec2(pixel), imageSize(target_tex)))) {
        return;
    }
    vec2 centre = tv.view_origin + (vec2(pixel) + 0.5) * tv.scale;
    vec2 local = to_image(centre) - tv.tile_origin;
    if (any(lessThan(local, vec2(0.0))) || any(greaterThanEqual(local, tv.tile_size))) {
        return;
    }
    vec4 colour;
    if (tv.taps == 0u) {
        colour = texelFetch(tile_tex, ivec2(floor(local)), 0);
    } else {
        float n = float(tv.taps);
        vec2 corner = centre - tv.scale / 2.0;
        colour = vec4(0.0);
        for (uint j = 0u; j < tv.taps; ++j) {
            for (uint i = 0u; i < tv.taps; ++i) {
                vec2 point = corner + (vec2(i, j) + 0.5) * tv.scale / n;
                vec2 uv = (to_image(point) - tv.tile_origin) / tv.tile_size;
                colour += textureLod(sampler2D(tile_tex, tile_sampler), uv, 0.0);
            }
        }
        colour /= n * n;
    }
    vec3 encoded = output_encode(colour.rgb, output_transform);
    if (tv.clipping == 1u && colour.a > 0.0) {
        Output o = output_transform;
        vec3 g = vec3(dot(o.g0.xyz, colour.rgb), dot(o.g1.xyz, colour.rgb), dot(o.g2.xyz, colour.rgb));
        float m = max(g.r, max(g.g, g.b));
        if (m >= 0.998) {
            encoded = vec3(1.0, 0.16, 0.16);
        } else if (m <= 0.00015) {
            encoded = vec3(0.16, 0.42, 1.0);
        }
    }
    imageStore(target_tex, ivec2(pixel), vec4(encoded, clamp(colour.a, 0.0, 1.0)));
}
