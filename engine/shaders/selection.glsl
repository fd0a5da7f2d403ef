// Selection overlay: the selected layer's weight tinted red over the viewport, with an optional
// dashed border on its 50 % contour. Weights are taken at opacity 1 to show the selection itself.
#ifdef VERTEX_STAGE
void main() {
    uint i = uint(gl_VertexIndex);
    vec2 uv = vec2(float((i << 1u) & 2u), float(i & 2u));
    gl_Position = vec4(uv * 2.0 - 1.0, 0.0, 1.0);
}
#else
layout(set = 0, binding = 2, std140) uniform OverlayBlock {
    vec2 image_size;
    vec2 view_origin;
    vec2 rotation;
    vec2 pivot;
    float scale;
    uint outline;
    uvec2 pad;
    Layer layer;
} overlay;
layout(location = 0) out vec4 color;

// Screen position → image position, undoing the view's turn about the image centre.
vec2 image_point(vec2 s) {
    vec2 d = overlay.view_origin + s * overlay.scale - overlay.pivot;
    vec2 r = overlay.rotation;
    return overlay.pivot + vec2(d.x * r.x + d.y * r.y, -d.x * r.y + d.y * r.x);
}

float weight_at(Layer l, vec2 s) {
    return mask_weight(l, image_point(s), overlay.image_size);
}

void main() {
    vec2 s = gl_FragCoord.xy;
    vec2 p = image_point(s);
    if (p.x < 0.0 || p.y < 0.0 || p.x >= overlay.image_size.x || p.y >= overlay.image_size.y) discard;
    Layer l = overlay.layer;
    l.opacity = 1.0;
    float w = mask_weight(l, p, overlay.image_size);
    if (overlay.outline == 1u) {
        float a = weight_at(l, s + vec2(1.0, 0.0));
        float b = weight_at(l, s - vec2(1.0, 0.0));
        float c = weight_at(l, s + vec2(0.0, 1.0));
        float e = weight_at(l, s - vec2(0.0, 1.0));
        float lo = min(w, min(min(a, b), min(c, e)));
        float hi = max(w, max(max(a, b), max(c, e)));
        if (lo < 0.5 && hi >= 0.5) {
            float dash = mod(floor((p.x + p.y) / (6.0 * overlay.scale)), 2.0);
            color = dash < 0.5 ? vec4(1.0) : vec4(0.0, 0.0, 0.0, 1.0);
            return;
        }
    }
    if (w <= 0.0) discard;
    color = vec4(0.95, 0.22, 0.28, 0.5 * w);
    return;
}
#endif
