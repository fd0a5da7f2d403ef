// The output tile starts as a copy of the input tile.
layout(local_size_x = 16, local_size_y = 16, local_size_z = 1) in;

void main() {
    ivec2 p = ivec2(gl_GlobalInvocationID.xy);
    ivec2 size = imageSize(output_tex);
    if (p.x >= size.x || p.y >= size.y) {
        return;
    }
    imageStore(output_tex, p, to_half(texelFetch(t4, p, 0)));
}
