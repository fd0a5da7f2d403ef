// The bright pass and the blurs: one source, one target, one record.
layout(set = 0, binding = 0) uniform texture2D source_tex;
layout(set = 0, binding = 1, rgba16f) uniform writeonly image2D target_tex;
layout(set = 0, binding = 2, std140) uniform Pass {
    AnalysisTile tile;
    float sigma;
    float threshold;
    vec2 knee;
} pass;
layout(set = 0, binding = 3) uniform sampler pass_sampler;
