// Rows of one working tile encoded into the output colour space, 8-bit or float: the target's
// row 0 is the tile's row `piece.origin.y`.
layout(local_size_x = 16, local_size_y = 16, local_size_z = 1) in;

layout(set = 0, binding = 0) uniform texture2D source_tex;
layout(set = 0, binding = 1, EXPORT_FORMAT) uniform writeonly image2D output_tex;
layout(set = 0, binding = 2, std140) uniform OutputBlock {
    Output output_transform;
};
layout(set = 0, binding = 3, std140) uniform PieceBlock {
    uvec2 origin;
    uvec2 _pad;
} piece;

void main() {
    uvec2 q = gl_GlobalInvocationID.xy;
    uvec2 p = q + piece.origin;
    uvec2 size = uvec2(textureSize(source_tex, 0));
    if (p.x >= size.x || p.y >= size.y) {
        return;
    }
    vec4 c = texelFetch(source_tex, ivec2(p), 0);
    imageStore(output_tex, ivec2(q), vec4(output_encode(c.rgb, output_transform), clamp(c.a, 0.0, 1.0)));
}
