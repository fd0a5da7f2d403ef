// A soft mask replaces the layer: fully covered, with the mask's value, resampled bilinearly.
#ifndef VERTEX_STAGE
layout(set = 0, binding = 0) uniform texture2D source_tex;
layout(set = 0, binding = 1) uniform sampler source_sampler;
layout(location = 0) in vec2 screen_uv;
layout(location = 0) out vec4 color;

void main() {
    float v = textureLod(sampler2D(source_tex, source_sampler), screen_uv, 0.0).r;
    color = vec4(v, 1.0, 0.0, 1.0);
}
#endif
