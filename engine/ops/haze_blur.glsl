// Gaussian of sigma 2 along the direction on red; removes the block edges of the dark channel.
layout(local_size_x = 16, local_size_y = 16, local_size_z = 1) in;

void main() {
    ivec2 p = ivec2(gl_GlobalInvocationID.xy);
    if (haze_outside(p)) {
        return;
    }
    ivec2 size = ivec2(record.count);
    vec4 centre = texelFetch(source_tex, p, 0);
    float sum = 0.0;
    float weights = 0.0;
    for (int k = -BLUR_RADIUS; k <= BLUR_RADIUS; ++k) {
        float w = exp(-float(k * k) / 8.0);
        sum += w * texelFetch(source_tex, clamp(p + haze_direction() * k, ivec2(0), size - 1), 0).r;
        weights += w;
    }
    imageStore(target_tex, p, to_half(vec4(sum / weights, centre.g, centre.b, 1.0)));
}
