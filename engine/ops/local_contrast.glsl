// Local contrast analysis: the blurred mean of log2 luminance at low resolution.
layout(set = 0, binding = 0) uniform texture2D source_tex;
layout(set = 0, binding = 1, rgba16f) uniform writeonly image2D target_tex;
layout(set = 0, binding = 2, std140) uniform AnalysisParams {
    AnalysisTile record;
};

float log_luminance(vec3 c) {
    return log2(max(dot(c, vec3(0.2126, 0.7152, 0.0722)), 1.0 / 65536.0));
}
