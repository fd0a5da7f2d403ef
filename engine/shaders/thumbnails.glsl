// Mask thumbnails: every layer's selection as grey (white = selected), layer i in the band of
// rows from i · thumbnail height, drawn with opacity 1.
#ifdef VERTEX_STAGE
layout(location = 0) flat out uint layer_index;

void main() {
    uint i = uint(gl_VertexIndex);
    vec2 uv = vec2(float((i << 1u) & 2u), float(i & 2u));
    gl_Position = vec4(uv * 2.0 - 1.0, 0.0, 1.0);
    layer_index = uint(gl_InstanceIndex);
}
#else
layout(set = 0, binding = 2, std140) uniform ThumbnailsBlock {
    vec2 image_size;
    vec2 thumb_size;
} thumbs;
layout(set = 0, binding = 6, std430) readonly buffer LayersBlock {
    Layer layers[];
} mask_layers;
layout(location = 0) flat in uint layer_index;
layout(location = 0) out vec4 color;

void main() {
    vec2 local = vec2(gl_FragCoord.x, gl_FragCoord.y - float(layer_index) * thumbs.thumb_size.y);
    vec2 p = local / thumbs.thumb_size * thumbs.image_size;
    Layer l = mask_layers.layers[layer_index];
    l.opacity = 1.0;
    color = vec4(mask_weight(l, p, thumbs.image_size), 0.0, 0.0, 1.0);
}
#endif
