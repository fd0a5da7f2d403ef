// The variant piece before this one says which of the costly adjustments the module carries:
// DEVELOP_ANALYSES (dehaze, clarity), DEVELOP_LUT (film look), DEVELOP_OKLAB (colour bands, hue
// shift). A variant without them gives the same pixels while they are neutral; software
// rasterisers run both sides of a branch, so leaving the code out is what makes it free there.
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
#if DEVELOP_ANALYSES
    c = dehaze(c, source.rgb, p);
    c = clarity(c, p);
#endif
    c = vignette(c, p);
#if DEVELOP_LUT
    c = film_lut(c);
#endif
    c = srgb_to_linear(apply_tone_curve(tone(linear_to_srgb(c))));
#if DEVELOP_OKLAB
    c = color_adjust(c);
#else
    c = color_apply(c, ColorParams(develop.saturation, develop.vibrance, develop.color_depth, develop.blue_depth,
                                   vec4(0.0)));
#endif
    vec3 e = grain(linear_to_srgb(c), p);
    imageStore(output_tex, ivec2(gid), to_half(vec4(srgb_to_linear(e), source.a)));
}
