// Test stage: gain times the input pixel dx to the right, read through the neighbour tiles.
layout(local_size_x = 16, local_size_y = 16, local_size_z = 1) in;
layout(set = 0, binding = 9, rgba16f) uniform writeonly image2D output_tex;
layout(set = 0, binding = 10, std140) uniform ShiftParams {
    vec4 bounds;
    ivec2 index;
    uvec2 origin;
    float tile_size;
    float gain;
    int dx;
    float _pad;
} params;

void main() {
    uvec2 gid = gl_GlobalInvocationID.xy;
    uvec2 size = uvec2(imageSize(output_tex));
    if (gid.x >= size.x || gid.y >= size.y) {
        return;
    }
    ivec2 p = ivec2(gid + params.origin);
    vec4 c = neighbour_fetch(p + ivec2(params.dx, 0), params.bounds, params.tile_size, params.index);
    imageStore(output_tex, ivec2(gid), to_half(vec4(c.rgb * params.gain, c.a)));
}
