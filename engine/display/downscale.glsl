// Area-weighted downscale: every source tile adds its covered share of each target pixel into a
// sums buffer; the finish divides by the footprint's area inside the image.
layout(local_size_x = 16, local_size_y = 16, local_size_z = 1) in;

layout(set = 0, binding = 0) uniform texture2D source_tex;
layout(set = 0, binding = 1, std430) buffer Sums {
    vec4 sums[];
};
layout(set = 0, binding = 2, rgba16f) uniform writeonly image2D window_tex;
layout(set = 0, binding = 3, std140) uniform PassBlock {
    uvec2 origin;  // source tile origin; for the finish, where the band starts in the window texture
    uvec2 first;
    uvec2 count;
    uvec2 target_origin;
    uvec2 target_size;
    vec2 ratio;
    vec2 image_size;
} pass_;

void accumulate() {
    uvec2 id = gl_GlobalInvocationID.xy;
    if (id.x >= pass_.count.x || id.y >= pass_.count.y) {
        return;
    }
    uvec2 t = pass_.first + id;
    vec2 tile_size = vec2(textureSize(source_tex, 0));
    vec2 lo = max(vec2(t) * pass_.ratio - vec2(pass_.origin), vec2(0.0));
    vec2 hi = min(vec2(t + 1u) * pass_.ratio - vec2(pass_.origin), tile_size);
    if (hi.x <= lo.x || hi.y <= lo.y) {
        return;
    }
    vec4 sum = vec4(0.0);
    ivec2 start = ivec2(floor(lo));
    ivec2 stop = ivec2(ceil(hi));
    for (int y = start.y; y < stop.y; ++y) {
        float wy = min(hi.y, float(y + 1)) - max(lo.y, float(y));
        for (int x = start.x; x < stop.x; ++x) {
            float wx = min(hi.x, float(x + 1)) - max(lo.x, float(x));
            sum += texelFetch(source_tex, ivec2(x, y), 0) * (wx * wy);
        }
    }
    uvec2 g = t - pass_.target_origin;
    sums[g.y * pass_.target_size.x + g.x] += sum;
}

void finish() {
    uvec2 g = gl_GlobalInvocationID.xy;
    if (g.x >= pass_.target_size.x || g.y >= pass_.target_size.y) {
        return;
    }
    uvec2 t = g + pass_.target_origin;
    vec2 lo = vec2(t) * pass_.ratio;
    vec2 hi = min(vec2(t + 1u) * pass_.ratio, pass_.image_size);
    float area = max((hi.x - lo.x) * (hi.y - lo.y), 1e-6);
    imageStore(window_tex, ivec2(g + pass_.origin), to_half(sums[g.y * pass_.target_size.x + g.x] / area));
}
