// The film look: scene-linear Rec.709 in, display-linear Rec.709 out.
vec3 flog2_encode(vec3 x) {
    vec3 curve = 0.245281 * log(max(5.555556 * x + 0.064829, vec3(1e-10))) / log(10.0) + 0.384316;
    return mix(8.799461 * x + 0.092864, curve, greaterThanEqual(x, vec3(0.000889)));
}

vec3 lut_texel(ivec3 i) {
    return texelFetch(lut_tex, i, 0).rgb;
}

// Tetrahedral interpolation; index order red, green, blue.
vec3 lut_sample(vec3 v) {
    float n = float(develop.lut_size - 1u);
    vec3 q = clamp(v, 0.0, 1.0) * n;
    vec3 base = min(floor(q), vec3(n - 1.0));
    vec3 f = q - base;
    ivec3 i = ivec3(base);
    vec3 c000 = lut_texel(i);
    vec3 c111 = lut_texel(i + ivec3(1, 1, 1));
    if (f.x > f.y) {
        if (f.y > f.z) {
            return (1.0 - f.x) * c000 + (f.x - f.y) * lut_texel(i + ivec3(1, 0, 0)) +
                   (f.y - f.z) * lut_texel(i + ivec3(1, 1, 0)) + f.z * c111;
        }
        if (f.x > f.z) {
            return (1.0 - f.x) * c000 + (f.x - f.z) * lut_texel(i + ivec3(1, 0, 0)) +
                   (f.z - f.y) * lut_texel(i + ivec3(1, 0, 1)) + f.y * c111;
        }
        return (1.0 - f.z) * c000 + (f.z - f.x) * lut_texel(i + ivec3(0, 0, 1)) +
               (f.x - f.y) * lut_texel(i + ivec3(1, 0, 1)) + f.y * c111;
    }
    if (f.z > f.y) {
        return (1.0 - f.z) * c000 + (f.z - f.y) * lut_texel(i + ivec3(0, 0, 1)) +
               (f.y - f.x) * lut_texel(i + ivec3(0, 1, 1)) + f.x * c111;
    }
    if (f.z > f.x) {
        return (1.0 - f.y) * c000 + (f.y - f.z) * lut_texel(i + ivec3(0, 1, 0)) +
               (f.z - f.x) * lut_texel(i + ivec3(0, 1, 1)) + f.x * c111;
    }
    return (1.0 - f.y) * c000 + (f.y - f.x) * lut_texel(i + ivec3(0, 1, 0)) +
           (f.x - f.z) * lut_texel(i + ivec3(1, 1, 0)) + f.z * c111;
}

vec3 film_lut(vec3 c) {
    if (develop.lut_mode == 0u) {
        return c;
    }
    vec3 s = c * develop.lut_input_gain;
    vec3 encoded;
    if (develop.lut_mode == 1u) {
        encoded = flog2_encode(matrix_apply(develop.to_fgamut0.xyz, develop.to_fgamut1.xyz, develop.to_fgamut2.xyz, s));
    } else {
        encoded = display_encode(s);
    }
    return srgb_to_linear(lut_sample(encoded));
}
