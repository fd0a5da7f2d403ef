// The paint canvas sampled once per texel of a smaller image: the copy holds, at each texel's
// centre, exactly what the masked adjustments would sample there from the whole canvas.
layout(local_size_x = 16, local_size_y = 16, local_size_z = 1) in;

layout(set = 0, binding = 0) uniform texture2DArray paint_tex;
layout(set = 0, binding = 1) uniform sampler paint_sampler;
layout(set = 0, binding = 2, rgba16f) uniform writeonly image2DArray copy_tex;

void main() {
    uvec3 gid = gl_GlobalInvocationID;
    uvec2 size = uvec2(imageSize(copy_tex).xy);
    if (gid.x >= size.x || gid.y >= size.y) {
        return;
    }
    // As mask_weight computes it: the pixel centre over the image size.
    vec2 uv = (vec2(gid.xy) + 0.5) / vec2(size);
    vec2 paint = textureLod(sampler2DArray(paint_tex, paint_sampler), vec3(uv, float(gid.z)), 0.0).rg;
    imageStore(copy_tex, ivec3(gid), to_half(vec4(paint, 0.0, 0.0)));
}
