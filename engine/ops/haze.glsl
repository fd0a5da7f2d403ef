// Haze analysis by the dark channel prior: the darkest channel per block, opened and blurred, the
// block log2 luminance as an edge guide, and the airlight.
layout(set = 0, binding = 0) uniform texture2D source_tex;
layout(set = 0, binding = 1, rgba16f) uniform writeonly image2D target_tex;
layout(set = 0, binding = 2, std140) uniform AnalysisParams {
    AnalysisTile record;
};
// [densest dark value, airlight] as float bits; for non-negative floats the bit order is the
// value order, so an atomic maximum on the bits is exact.
layout(set = 0, binding = 3, std430) buffer Airlight {
    uint words[2];
} airlight;

const int ERODE_RADIUS = 6;
const int BLUR_RADIUS = 4;

ivec2 haze_direction() {
    return record.direction == 0u ? ivec2(1, 0) : ivec2(0, 1);
}

bool haze_outside(ivec2 p) {
    return p.x >= int(record.count.x) || p.y >= int(record.count.y);
}

// Minimum (erode) or maximum (dilate) of red along the direction; green and blue from the centre.
void haze_morphology(bool minimum) {
    ivec2 p = ivec2(gl_GlobalInvocationID.xy);
    if (haze_outside(p)) {
        return;
    }
    ivec2 size = ivec2(record.count);
    vec4 centre = texelFetch(source_tex, p, 0);
    float v = centre.r;
    for (int k = -ERODE_RADIUS; k <= ERODE_RADIUS; ++k) {
        float r = texelFetch(source_tex, clamp(p + haze_direction() * k, ivec2(0), size - 1), 0).r;
        v = minimum ? min(v, r) : max(v, r);
    }
    imageStore(target_tex, p, to_half(vec4(v, centre.g, centre.b, 1.0)));
    if (minimum && record.direction == 1u) {
        atomicMax(airlight.words[0], floatBitsToUint(max(v, 0.0)));
    }
}
