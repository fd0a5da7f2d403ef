// Spot removal: the records, and reads of the input by image position. Positions outside the
// 3 x 3 block of tiles around the output tile are read from "heal_sources", a copy of the input
// rectangle that holds the spots' far sources.
layout(set = 0, binding = 9, rgba16f) uniform writeonly image2D output_tex;
layout(set = 0, binding = 10, std140) uniform TileParams {
    vec4 bounds;
    ivec2 origin;
    ivec2 index;
    float tile_size;
    uint spot_count;
    uint _pad0;
    uint _pad1;
    ivec4 sources;  // x0, y0, x1, y1 of the copied rectangle
} tile;

struct Spot {
    vec2 center;
    vec2 offset;
    float radius;
    float inner;
    float opacity;
    uint heal;
};
layout(set = 0, binding = 11, std430) readonly buffer Spots {
    Spot spots[];
};
layout(set = 0, binding = 12, std430) buffer Rings {
    vec4 rings[];
};
layout(set = 0, binding = 13, std140) uniform Dispatch {
    ivec2 origin;
    ivec2 size;
} box;
layout(set = 0, binding = 14) uniform texture2D sources_tex;

const int RING = 64;
const float TAU = 6.28318531;

vec4 fetch(ivec2 p) {
    ivec2 lo = ivec2(tile.bounds.xy);
    ivec2 g = clamp(p, lo, ivec2(tile.bounds.zw) - 1);
    ivec2 rel = (g - lo) / int(tile.tile_size) - tile.index + ivec2(1);
    if (all(greaterThanEqual(rel, ivec2(0))) && all(lessThanEqual(rel, ivec2(2)))) {
        return neighbour_fetch(g, tile.bounds, tile.tile_size, tile.index);
    }
    if (all(greaterThanEqual(g, tile.sources.xy)) && all(lessThan(g, tile.sources.zw))) {
        return texelFetch(sources_tex, g - tile.sources.xy, 0);
    }
    return vec4(0.0);
}

vec4 bilinear(vec2 pos) {
    vec2 p = pos - 0.5;
    vec2 i = floor(p);
    vec2 f = p - i;
    ivec2 q = ivec2(i);
    vec4 top = mix(fetch(q), fetch(q + ivec2(1, 0)), f.x);
    vec4 bottom = mix(fetch(q + ivec2(0, 1)), fetch(q + ivec2(1, 1)), f.x);
    return mix(top, bottom, f.y);
}

// The mean of nine samples around pos: damps noise in the edge measurement.
vec3 average(vec2 pos, float step) {
    vec3 sum = vec3(0.0);
    for (int j = -1; j <= 1; ++j) {
        for (int i = -1; i <= 1; ++i) {
            sum += bilinear(pos + vec2(i, j) * step).rgb;
        }
    }
    return sum / 9.0;
}
