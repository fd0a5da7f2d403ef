// The mean colour of each block as chroma and log2 luminance; near-black blocks have noisy chroma,
// so it is clamped.
layout(local_size_x = 8, local_size_y = 8, local_size_z = 1) in;

void main() {
    uvec2 gid = gl_GlobalInvocationID.xy;
    if (gid.x >= pass.tile.count.x || gid.y >= pass.tile.count.y) {
        return;
    }
    AnalysisBlock b = analysis_block(pass.tile, gid, uvec2(textureSize(chroma_source, 0)));
    vec3 sum = vec3(0.0);
    for (uint y = b.start.y; y < b.end.y; ++y) {
        for (uint x = b.start.x; x < b.end.x; ++x) {
            sum += texelFetch(chroma_source, ivec2(x, y), 0).rgb;
        }
    }
    vec3 mean = sum / float((b.end.x - b.start.x) * (b.end.y - b.start.y));
    float y = max(dot(mean, LUMA), 1.0 / 65536.0);
    vec2 chroma = clamp(vec2(mean.r, mean.b) / y, vec2(-4.0), vec2(8.0));
    imageStore(chroma_target, ivec2(b.low), to_half(vec4(chroma, log2(y), 1.0)));
}
