void main() {
    uvec2 gid = gl_GlobalInvocationID.xy;
    uvec2 size = uvec2(textureSize(input_tex, 0));
    if (gid.x >= size.x || gid.y >= size.y) {
        return;
    }
    vec2 p = vec2(gid + tile.origin);
    vec4 source = texelFetch(input_tex, ivec2(gid), 0);
    vec3 c = white_balance(source.rgb);
    c = c * develop.exposure_gain;
    c = dehaze(c, source.rgb, p);
    c = clarity(c, p);
    c = vignette(c, p);
    c = film_lut(c);
    c = srgb_to_linear(apply_tone_curve(tone(linear_to_srgb(c))));
    c = color_adjust(c);
    vec3 e = grain(linear_to_srgb(c), p);
    imageStore(output_tex, ivec2(gid), to_half(vec4(srgb_to_linear(e), source.a)));
}
