// The input tile at the output tile's place and its eight neighbours, read by image position.
layout(set = 0, binding = 0) uniform texture2D t0;
layout(set = 0, binding = 1) uniform texture2D t1;
layout(set = 0, binding = 2) uniform texture2D t2;
layout(set = 0, binding = 3) uniform texture2D t3;
layout(set = 0, binding = 4) uniform texture2D t4;
layout(set = 0, binding = 5) uniform texture2D t5;
layout(set = 0, binding = 6) uniform texture2D t6;
layout(set = 0, binding = 7) uniform texture2D t7;
layout(set = 0, binding = 8) uniform texture2D t8;

// p in buffer pixels; bounds (x0, y0, x1, y1) is the area the input holds; index is the output
// tile's grid index. Reads outside the area clamp to its edge; reads beyond the 3 x 3 block of
// tiles give zero.
vec4 neighbour_fetch(ivec2 p, vec4 bounds, float tile_size, ivec2 index) {
    ivec2 lo = ivec2(bounds.xy);
    ivec2 g = clamp(p, lo, ivec2(bounds.zw) - 1) - lo;
    int size = int(tile_size);
    ivec2 ti = g / size;
    ivec2 rel = ti - index + ivec2(1);
    ivec2 local = g - ti * size;
    if (any(lessThan(rel, ivec2(0))) || any(greaterThan(rel, ivec2(2)))) {
        return vec4(0.0);
    }
    switch (rel.y * 3 + rel.x) {
    case 0: return texelFetch(t0, local, 0);
    case 1: return texelFetch(t1, local, 0);
    case 2: return texelFetch(t2, local, 0);
    case 3: return texelFetch(t3, local, 0);
    case 4: return texelFetch(t4, local, 0);
    case 5: return texelFetch(t5, local, 0);
    case 6: return texelFetch(t6, local, 0);
    case 7: return texelFetch(t7, local, 0);
    case 8: return texelFetch(t8, local, 0);
    }
    return vec4(0.0);
}
