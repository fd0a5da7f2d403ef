// Counts sampled pixels of one tile into 256 bins per channel (r, g, b, luma), after the output
// transform, inside the turned counted area.
layout(local_size_x = 16, local_size_y = 16, local_size_z = 1) in;

layout(set = 0, binding = 0) uniform texture2D source_tex;
layout(set = 0, binding = 1, std430) buffer RawBins {
    uint raw_bins[1024];
};
layout(set = 0, binding = 2, std140) uniform AccumulateBlock {
    uint stride;
    uint _pad0;
    uint _pad1;
    uint _pad2;
    vec4 region;
    vec4 turn;
    Output output_transform;
} params;

shared uint local_bins[1024];

void main() {
    uint index = gl_LocalInvocationIndex;
    for (uint i = 0u; i < 4u; ++i) {
        local_bins[i * 256u + index] = 0u;
    }
    barrier();

    uvec2 px = gl_GlobalInvocationID.xy * params.stride;
    uvec2 size = uvec2(textureSize(source_tex, 0));
    if (px.x < size.x && px.y < size.y) {
        vec2 d = vec2(px) + 0.5 - params.turn.zw;
        vec2 q = params.turn.zw + vec2(d.x * params.turn.x - d.y * params.turn.y, d.x * params.turn.y + d.y * params.turn.x);
        if (all(greaterThanEqual(q, params.region.xy)) && all(lessThan(q, params.region.zw))) {
            vec3 c = output_encode(texelFetch(source_tex, ivec2(px), 0).rgb, params.output_transform);
            float luma = 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b;
            uvec4 bin = uvec4(round(clamp(vec4(c, luma), 0.0, 1.0) * 255.0));
            atomicAdd(local_bins[bin.x], 1u);
            atomicAdd(local_bins[256u + bin.y], 1u);
            atomicAdd(local_bins[512u + bin.z], 1u);
            atomicAdd(local_bins[768u + bin.w], 1u);
        }
    }
    barrier();
    for (uint i = 0u; i < 4u; ++i) {
        uint n = local_bins[i * 256u + index];
        if (n != 0u) {
            atomicAdd(raw_bins[i * 256u + index], n);
        }
    }
}
