// The mean over each analysis block of the pixels' bright part: a soft knee on perceptual
// brightness; the knee's linear bounds skip the power for pixels clearly below or above it.
layout(local_size_x = 8, local_size_y = 8, local_size_z = 1) in;

vec3 bright(vec3 c) {
    float y = max(dot(c, vec3(0.2126, 0.7152, 0.0722)), 0.0);
    if (y <= pass.knee.x) {
        return vec3(0.0);
    }
    if (y >= pass.knee.y) {
        return max(c, vec3(0.0));
    }
    float e = 1.055 * pow(y, 1.0 / 2.4) - 0.055;
    return max(c, vec3(0.0)) * smoothstep(pass.threshold - 0.1, pass.threshold + 0.1, e);
}

void main() {
    uvec2 gid = gl_GlobalInvocationID.xy;
    if (gid.x >= pass.tile.count.x || gid.y >= pass.tile.count.y) {
        return;
    }
    AnalysisBlock b = analysis_block(pass.tile, gid, uvec2(textureSize(source_tex, 0)));
    vec3 sum = vec3(0.0);
    for (uint y = b.start.y; y < b.end.y; ++y) {
        uint x = b.start.x;
        for (; x + 4u <= b.end.x; x += 4u) {
            vec3 a0 = texelFetch(source_tex, ivec2(x, y), 0).rgb;
            vec3 a1 = texelFetch(source_tex, ivec2(x + 1u, y), 0).rgb;
            vec3 a2 = texelFetch(source_tex, ivec2(x + 2u, y), 0).rgb;
            vec3 a3 = texelFetch(source_tex, ivec2(x + 3u, y), 0).rgb;
            sum += bright(a0) + bright(a1) + bright(a2) + bright(a3);
        }
        for (; x < b.end.x; ++x) {
            sum += bright(texelFetch(source_tex, ivec2(x, y), 0).rgb);
        }
    }
    float n = float((b.end.x - b.start.x) * (b.end.y - b.start.y));
    imageStore(target_tex, ivec2(b.low), to_half(vec4(sum / n, 1.0)));
}
