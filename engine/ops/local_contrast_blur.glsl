// Gaussian of sigma 4 analysis pixels along the record's direction.
layout(local_size_x = 16, local_size_y = 16, local_size_z = 1) in;

void main() {
    ivec2 p = ivec2(gl_GlobalInvocationID.xy);
    ivec2 size = ivec2(record.count);
    if (p.x >= size.x || p.y >= size.y) {
        return;
    }
    ivec2 dir = record.direction == 0u ? ivec2(1, 0) : ivec2(0, 1);
    float sum = 0.0;
    float weights = 0.0;
    for (int k = -12; k <= 12; ++k) {
        ivec2 q = clamp(p + dir * k, ivec2(0), size - 1);
        float w = exp(-float(k * k) / 32.0);
        sum += w * texelFetch(source_tex, q, 0).r;
        weights += w;
    }
    imageStore(target_tex, p, to_half(vec4(sum / weights, 0.0, 0.0, 1.0)));
}
