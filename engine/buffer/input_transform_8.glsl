
// 8-bit sRGB source tile to scene-linear half floats, dithered within one quantisation step.
layout(local_size_x = 16, local_size_y = 16, local_size_z = 1) in;

layout(set = 0, binding = 0) uniform texture2D source_tex;
layout(set = 0, binding = 1, rgba16f) uniform writeonly image2D output_tex;
layout(set = 0, binding = 2, std140) uniform InputParams {
    uvec2 origin;
    float step;
    float _pad;
} params;

void main() {
    uvec2 p = gl_GlobalInvocationID.xy;
    uvec2 size = uvec2(textureSize(source_tex, 0));
    if (p.x >= size.x || p.y >= size.y) {
        return;
    }
    vec4 c = texelFetch(source_tex, ivec2(p), 0);
    vec3 encoded = clamp(c.rgb + dither3(p + params.origin) * 0.92 * params.step, 0.0, 1.0);
    imageStore(output_tex, ivec2(p), to_half(vec4(srgb_to_linear(encoded), c.a)));
}
