layout(local_size_x = 8, local_size_y = 8, local_size_z = 1) in;

void main() {
    uvec2 gid = gl_GlobalInvocationID.xy;
    if (gid.x >= record.count.x || gid.y >= record.count.y) {
        return;
    }
    AnalysisBlock b = analysis_block(record, gid, uvec2(textureSize(source_tex, 0)));
    float dark = 1e9;
    float luminance = 0.0;
    float brightest = 0.0;
    for (uint y = b.start.y; y < b.end.y; ++y) {
        for (uint x = b.start.x; x < b.end.x; ++x) {
            vec3 c = max(texelFetch(source_tex, ivec2(x, y), 0).rgb, vec3(0.0));
            dark = min(dark, min(c.r, min(c.g, c.b)));
            luminance += log2(max(dot(c, vec3(0.2126, 0.7152, 0.0722)), 1.0 / 65536.0));
            brightest += max(c.r, max(c.g, c.b));
        }
    }
    float n = float((b.end.x - b.start.x) * (b.end.y - b.start.y));
    imageStore(target_tex, ivec2(b.low), to_half(vec4(dark, luminance / n, brightest / n, 1.0)));
}
