// Chroma at low resolution: pixels hold (R / Y, B / Y, log2 Y, 1).
layout(set = 0, binding = 13) uniform texture2D chroma_source;
layout(set = 0, binding = 14, rgba16f) uniform writeonly image2D chroma_target;
layout(set = 0, binding = 15, std140) uniform ChromaPass {
    AnalysisTile tile;
    int spacing;
    uint unused;
    float guide_sigma;
    float chroma_sigma;
} pass;

const vec3 LUMA = vec3(0.2126, 0.7152, 0.0722);
