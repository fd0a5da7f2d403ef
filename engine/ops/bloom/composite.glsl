// Adds the mix of the narrow and the wide glow to every pixel of an output tile.
layout(local_size_x = 16, local_size_y = 16, local_size_z = 1) in;
layout(set = 0, binding = 0) uniform texture2D input_tex;
layout(set = 0, binding = 1, rgba16f) uniform writeonly image2D output_tex;
layout(set = 0, binding = 2, std140) uniform Composite {
    uvec2 origin;
    float scale;
    float strength;
} composite;
layout(set = 0, binding = 3) uniform texture2D glow_narrow;
layout(set = 0, binding = 4) uniform texture2D glow_wide;
layout(set = 0, binding = 5) uniform sampler glow_sampler;

void main() {
    ivec2 p = ivec2(gl_GlobalInvocationID.xy);
    ivec2 size = imageSize(output_tex);
    if (p.x >= size.x || p.y >= size.y) {
        return;
    }
    vec2 position = vec2(p) + vec2(composite.origin) + 0.5;
    vec2 uv = position / (composite.scale * vec2(textureSize(glow_narrow, 0)));
    vec3 glow = 0.6 * textureLod(sampler2D(glow_narrow, glow_sampler), uv, 0.0).rgb +
                0.4 * textureLod(sampler2D(glow_wide, glow_sampler), uv, 0.0).rgb;
    vec4 c = texelFetch(input_tex, p, 0);
    imageStore(output_tex, p, to_half(vec4(c.rgb + composite.strength * glow, c.a)));
}
