layout(local_size_x = 8, local_size_y = 8, local_size_z = 1) in;

void main() {
    uvec2 gid = gl_GlobalInvocationID.xy;
    if (gid.x >= record.count.x || gid.y >= record.count.y) {
        return;
    }
    AnalysisBlock b = analysis_block(record, gid, uvec2(textureSize(source_tex, 0)));
    float sum = 0.0;
    for (uint y = b.start.y; y < b.end.y; ++y) {
        for (uint x = b.start.x; x < b.end.x; ++x) {
            sum += log_luminance(texelFetch(source_tex, ivec2(x, y), 0).rgb);
        }
    }
    float n = float((b.end.x - b.start.x) * (b.end.y - b.start.y));
    imageStore(target_tex, ivec2(b.low), to_half(vec4(sum / n, 0.0, 0.0, 1.0)));
}
