// Mask layers and their weights, shared by the masked adjustments, the mask thumbnails and the
// selection overlay so that all three evaluate exactly the same mask.
struct Layer {
    uint kind;  // 0 empty, 1 whole image, 2 linear gradient, 3 radial gradient
    int paint_slot;
    uint invert;
    float opacity;
    vec2 a;
    vec2 b;
    vec2 rotation;
    float feather;
    float exposure_gain;
    vec4 wb0;
    vec4 wb1;
    vec4 wb2;
    float brightness;
    float contrast;
    float highlights;
    float shadows;
    float saturation;
    float vibrance;
    float clarity;
    float _pad;
    vec4 hue_shift;
};

layout(set = 0, binding = 0) uniform texture2D input_tex;
layout(set = 0, binding = 1, rgba16f) uniform writeonly image2D output_tex;
// r = painted value premultiplied by g, g = coverage.
layout(set = 0, binding = 3) uniform texture2DArray paint_tex;
layout(set = 0, binding = 4) uniform sampler paint_sampler;
layout(set = 0, binding = 5, std140) uniform TileBlock {
    uvec2 origin;
    uvec2 _pad;
} tile;

float shape_weight(Layer l, vec2 p) {
    if (l.kind == 1u) {
        return 1.0;
    }
    if (l.kind == 2u) {
        float t = dot(p - l.a, l.b);
        return 1.0 - smoothstep(0.0, 1.0, t);
    }
    if (l.kind == 3u) {
        vec2 d = p - l.a;
        vec2 q = vec2(d.x * l.rotation.x + d.y * l.rotation.y, d.y * l.rotation.x - d.x * l.rotation.y);
        float dist = length(q * l.b);
        return 1.0 - smoothstep(1.0 - max(l.feather, 0.001), 1.0, dist);
    }
    return 0.0;
}

// The layer's weight from its shape's weight and the paint at the pixel (read only with a slot).
float layer_weight(Layer l, float shape, vec2 paint) {
    float w = shape;
    if (l.paint_slot >= 0) {
        w = w * (1.0 - paint.g) + paint.r;
    }
    w = clamp(w, 0.0, 1.0);
    if (l.invert != 0u) {
        w = 1.0 - w;
    }
    return w * l.opacity;
}

// p is an image position in pixels, pixel centres at +0.5.
float mask_weight(Layer l, vec2 p, vec2 image_size) {
    vec2 paint = vec2(0.0);
    if (l.paint_slot >= 0) {
        paint = textureLod(sampler2DArray(paint_tex, paint_sampler), vec3(p / image_size, float(l.paint_slot)), 0.0).rg;
    }
    return layer_weight(l, shape_weight(l, p), paint);
}
