// A stroke blends the layer as it was before the stroke towards its target by its coverage.
#ifndef VERTEX_STAGE
layout(set = 0, binding = 0) uniform texture2D base_tex;
layout(set = 0, binding = 1) uniform texture2D coverage_tex;
layout(set = 0, binding = 2, std140) uniform StrokeBlock {
    vec4 target;  // x = 1 paint, 0 erase
} stroke;
layout(location = 0) in vec2 screen_uv;
layout(location = 0) out vec4 color;

void main() {
    ivec2 p = ivec2(gl_FragCoord.xy);
    vec2 base = texelFetch(base_tex, p, 0).rg;
    float c = texelFetch(coverage_tex, p, 0).r;
    color = vec4(mix(base.r, stroke.target.x, c), mix(base.g, 1.0, c), 0.0, 1.0);
}
#endif
