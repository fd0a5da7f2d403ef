vec3 clarity(vec3 c, vec2 p) {
    if (develop.clarity == 0.0) {
        return c;
    }
    vec2 uv = (p + 0.5) / (develop.clarity_scale * vec2(textureSize(clarity_tex, 0)));
    float local = textureLod(sampler2D(clarity_tex, linear_sampler), uv, 0.0).r + log2(develop.exposure_gain);
    return local_contrast(c, local, develop.clarity);
}
