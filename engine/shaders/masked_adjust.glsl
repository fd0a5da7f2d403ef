// The masked adjustments: every chosen layer in order, each blended by its weight, one pass.
layout(local_size_x = 16, local_size_y = 16, local_size_z = 1) in;

// Set false when no chosen layer uses the step: it is then not compiled at all (a software
// device runs both sides of a branch for every pixel).
layout(constant_id = 4) const bool kLayersClarity = true;
layout(constant_id = 5) const bool kLayersTone = true;
layout(constant_id = 6) const bool kLayersColor = true;
// The paint is a copy at the image's size (paint_preview.glsl): its texel at the pixel is what
// sampling the whole canvas there gives, read without filtering.
layout(constant_id = 7) const bool kPaintAtPixels = false;
// The paint is a window of the whole canvas (part_uv.glsl), drawn anew for each block of the
// tile that is dispatched.
layout(constant_id = 8) const bool kPaintWindow = false;

layout(set = 0, binding = 2, std140) uniform MasksBlock {
    uint count;
    float clarity_scale;
    vec2 image_size;
    Layer layers[16];
} masks;
layout(set = 0, binding = 6) uniform texture2D clarity_tex;
layout(set = 0, binding = 7) uniform sampler linear_sampler;
// The pixels of the tile this dispatch covers, and the paint's window.
layout(set = 0, binding = 8, std140) uniform BlockBlock {
    uvec2 origin;
    uvec2 end;
    vec2 count;
    vec2 window_origin;
    vec2 inv_size;
    uvec2 whole;
} block;

vec3 adjust(Layer l, vec3 c, float local) {
    c = matrix_apply(l.wb0.xyz, l.wb1.xyz, l.wb2.xyz, c) * l.exposure_gain;
    if (kLayersClarity && l.clarity != 0.0) {
        // The blurred luminance is of the stage's input: move it by the layer's exposure.
        c = local_contrast(c, local + log2(l.exposure_gain), l.clarity);
    }
    if (kLayersTone && (l.brightness != 0.0 || l.contrast != 1.0 || l.highlights != 0.0 || l.shadows != 0.0)) {
        c = srgb_to_linear(tone_apply(linear_to_srgb(c), ToneParams(l.brightness, l.contrast, l.highlights, l.shadows, 1.0)));
    }
    if (kLayersColor && (l.saturation != 1.0 || l.vibrance != 0.0 || l.hue_shift.z != 0.0)) {
        c = color_apply(c, ColorParams(l.saturation, l.vibrance, 0.0, 0.0, l.hue_shift));
    }
    return c;
}

void main() {
    uvec2 gid = gl_GlobalInvocationID.xy + block.origin;
    uvec2 size = min(uvec2(textureSize(input_tex, 0)), block.end);
    if (gid.x >= size.x || gid.y >= size.y) {
        return;
    }
    vec2 p = vec2(gid + tile.origin) + 0.5;
    float local = 0.0;
    if (kLayersClarity && masks.clarity_scale > 0.0) {
        vec2 uv = p / (masks.clarity_scale * vec2(textureSize(clarity_tex, 0)));
        local = textureLod(sampler2D(clarity_tex, linear_sampler), uv, 0.0).r;
    }
    vec4 source = texelFetch(input_tex, ivec2(gid), 0);
    vec3 c = source.rgb;
    uint n = min(masks.count, 16u);
    for (uint i = 0u; i < n; ++i) {
        float w;
        if (kPaintAtPixels) {
            vec2 paint = vec2(0.0);
            if (masks.layers[i].paint_slot >= 0) {
                paint = texelFetch(paint_tex, ivec3(ivec2(gid + tile.origin), masks.layers[i].paint_slot), 0).rg;
            }
            w = layer_weight(masks.layers[i], shape_weight(masks.layers[i], p), paint);
        } else if (kPaintWindow) {
            vec2 paint = vec2(0.0);
            if (masks.layers[i].paint_slot >= 0) {
                vec2 uv = part_uv(p / masks.image_size, block.count, block.window_origin, block.inv_size, block.whole);
                paint = textureLod(sampler2DArray(paint_tex, paint_sampler), vec3(uv, float(masks.layers[i].paint_slot)), 0.0).rg;
            }
            w = layer_weight(masks.layers[i], shape_weight(masks.layers[i], p), paint);
        } else {
            w = mask_weight(masks.layers[i], p, masks.image_size);
        }
        if (w > 1.0 / 1024.0) {
            c = mix(c, adjust(masks.layers[i], c, local), w);
        }
    }
    imageStore(output_tex, ivec2(gid), to_half(vec4(c, source.a)));
}
