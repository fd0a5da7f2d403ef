// A soft mask replaces the layer: fully covered, with the mask's value, resampled bilinearly.
#ifndef VERTEX_STAGE
layout(set = 0, binding = 0) uniform texture2D source_tex;
layout(set = 0, binding = 1) uniform sampler source_sampler;
// The source may be a window of the mask (part_uv.glsl).
layout(set = 0, binding = 2, std140) uniform FillPart {
    vec2 count;
    vec2 origin;
    vec2 inv_size;
    uvec2 whole;
    vec2 canvas_size;    // the whole canvas
    vec2 canvas_origin;  // where the target's first texel lies on it
} part;
layout(location = 0) out vec4 color;

void main() {
    // From the texel's place on the whole canvas, so that a window of it gets the same values.
    vec2 screen_uv = (gl_FragCoord.xy + part.canvas_origin) / part.canvas_size;
    vec2 uv = part_uv(screen_uv, part.count, part.origin, part.inv_size, part.whole);
    float v = textureLod(sampler2D(source_tex, source_sampler), uv, 0.0).r;
    color = vec4(v, 1.0, 0.0, 1.0);
}
#endif
