// The analysis grid: which source pixels of a tile make up each low-resolution analysis pixel.
struct AnalysisTile {
    uvec2 origin;
    uvec2 first;
    uvec2 count;
    float step;
    uint direction;
};

struct AnalysisBlock {
    uvec2 low;
    uvec2 start;
    uvec2 end;
};

// gid < t.count is checked by the caller. Every block has at least one pixel; a block that
// would reach into the next tile is cut at this tile's edge.
AnalysisBlock analysis_block(AnalysisTile t, uvec2 gid, uvec2 dims) {
    AnalysisBlock b;
    b.low = t.first + gid;
    b.start = uvec2(floor(vec2(b.low) * t.step)) - t.origin;
    b.end = min(uvec2(floor(vec2(b.low + 1u) * t.step)) - t.origin, dims);
    b.end = max(b.end, min(b.start + 1u, dims));
    return b;
}
