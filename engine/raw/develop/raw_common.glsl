// Shared definitions of RAW development: the block's records, its planes and the helpers every
// demosaicing pass uses. Each pass's entry gives its workgroup size.

layout(set = 0, binding = 0, std140) uniform BlockRecord {
    ivec4 size;
    ivec4 dest;
    ivec4 map_x;
    ivec4 map_y;
    vec4 black;
    vec4 wb;
    vec4 levels;
    vec4 clip;
    ivec4 place;
    vec4 grid;
    vec4 rgb_cam0;
    vec4 rgb_cam1;
    vec4 rgb_cam2;
    ivec4 misc;
} block;

layout(set = 0, binding = 1, std430) readonly buffer Pattern {
    uint colors[36];
    ivec2 allhex[72];
} pattern;

// The block's sensor samples (16-bit whole numbers), row by row from the image's corner, four to a
// texel: an image read is a single load here, where a storage-buffer read is a loop, and 16 bits
// a sample halve what every block stages.
layout(set = 0, binding = 2, rgba16ui) uniform readonly uimage2D cfa_in;

layout(set = 0, binding = 3, std430) buffer Rgb {
    vec4 values[];
} rgb;

layout(set = 0, binding = 5, std430) buffer Aux {
    vec4 values[];
} aux;

layout(set = 0, binding = 6, std430) buffer Scalar {
    float values[];
} scalar;

layout(set = 0, binding = 7, std430) buffer Counts {
    uint values[];
} counts;

// The highlight ratio grid as an image: a cell's ratios[c] in texels 6 × column + c of its row,
// its weights[c] in 6 × column + 3 + c. A CPU device reads texels far faster than storage-buffer
// elements at scattered places.
layout(set = 0, binding = 8, rgba32f) uniform readonly image2D ratio_grid;

layout(set = 1, binding = 0, rgba16f) uniform writeonly image2D output_tex;

layout(set = 2, binding = 0, std140) uniform StepRecord {
    ivec4 base;
} step;

int block_w() { return block.size.x; }
int block_h() { return block.size.y; }
int plane() { return block.misc.z; }

bool inside(ivec2 p) { return p.x >= 0 && p.y >= 0 && p.x < block_w() && p.y < block_h(); }
bool within(ivec2 p, int border) {
    return p.x >= border && p.y >= border && p.x < block_w() - border && p.y < block_h() - border;
}
int index_of(ivec2 p) { return p.y * block_w() + p.x; }

int fc(ivec2 p) {
    ivec2 m = ((p % 6) + 6) % 6;
    return int(pattern.colors[m.y * 6 + m.x]);
}

vec4 rgb_at(int buf, ivec2 p) { return inside(p) ? rgb.values[buf * plane() + index_of(p)] : vec4(0.0); }
float scalar_at(int buf, ivec2 p) { return inside(p) ? scalar.values[buf * plane() + index_of(p)] : 0.0; }
uint count_at(int buf, ivec2 p) { return inside(p) ? counts.values[buf * plane() + index_of(p)] : 0u; }
void rgb_put(int buf, ivec2 p, vec4 v) { rgb.values[buf * plane() + index_of(p)] = v; }

float normalised_sample(float v, int c) {
    return max(0.0, (v - block.black[c]) / (block.levels.x - block.black[c])) * block.wb[c];
}

float normalised(ivec2 p, int c) {
    return normalised_sample(float(imageLoad(cfa_in, ivec2(p.x >> 2, p.y))[p.x & 3]), c);
}

vec2 cell_pair(ivec2 cell, int c, int k) {
    ivec2 at = ivec2(6 * cell.x + c, cell.y);
    return vec2(imageLoad(ratio_grid, at)[k], imageLoad(ratio_grid, at + ivec2(3, 0))[k]);
}

vec2 ratio_at(vec2 at, int c, int k) {
    ivec2 n = block.place.zw;
    vec2 f = (at - block.grid.xy) / block.grid.z - 0.5;
    ivec2 i0 = min(max(ivec2(floor(f)), ivec2(0)), n - 1);
    ivec2 i1 = min(i0 + 1, n - 1);
    vec2 t = clamp(f - vec2(i0), 0.0, 1.0);
    vec2 top = mix(cell_pair(i0, c, k), cell_pair(ivec2(i1.x, i0.y), c, k), t.x);
    vec2 bottom = mix(cell_pair(ivec2(i0.x, i1.y), c, k), cell_pair(i1, c, k), t.x);
    return mix(top, bottom, t.y);
}

float estimate(ivec2 p, int c, vec3 means, bvec3 clipped) {
    vec2 at = vec2(block.place.xy + p) + 0.5;
    int a = (c + 1) % 3;
    int b = (c + 2) % 3;
    bool use_a = !clipped[a] && means[a] > 0.0;
    bool use_b = !clipped[b] && means[b] > 0.0;
    if (use_a != use_b) {
        return use_a ? means[a] : means[b];
    }
    if (!use_a) {
        return max(block.clip.x, max(block.clip.y, block.clip.z));
    }
    vec2 rw_a = ratio_at(at, c, a);
    vec2 rw_b = ratio_at(at, c, b);
    float la = log2(means[a]);
    float lb = log2(means[b]);
    float by_ratios = (rw_a.y * (la + rw_a.x) + rw_b.y * (lb + rw_b.x)) / (rw_a.y + rw_b.y);
    float fit = clamp(1.0 - abs((la - lb) - (rw_b.x - rw_a.x)) / 0.5, 0.0, 1.0);
    float trust = 1.0 - min(rw_a.y, rw_b.y) * (1.0 - fit);
    float neutral = (la + lb) * 0.5;
    return exp2(neutral + trust * (by_ratios - neutral));
}

// The colour of a block sample: each layout's shader defines it.
int sample_colour(ivec2 p);

float prepared(ivec2 p, int c) {
    float v = normalised(p, c);
    if (v < block.clip[c]) {
        return v;
    }
    vec3 sums = vec3(0.0);
    vec3 n = vec3(0.0);
    bvec3 clipped = bvec3(false);
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            ivec2 q = p + ivec2(dx, dy);
            if (!inside(q)) {
                continue;
            }
            int k = sample_colour(q);
            float w = normalised(q, k);
            sums[k] += w;
            n[k] += 1.0;
            if (w >= block.clip[k]) {
                clipped[k] = true;
            }
        }
    }
    return max(v, estimate(p, c, sums / max(n, vec3(1.0)), clipped));
}

ivec2 source_of(ivec2 d) {
    return ivec2(block.map_x.x * d.x + block.map_x.y * d.y + block.map_x.z,
                 block.map_y.x * d.x + block.map_y.y * d.y + block.map_y.z);
}

void write_developed(ivec2 d, vec3 camera) {
    vec3 c = max(camera, vec3(0.0));
    vec3 out_rgb = vec3(dot(block.rgb_cam0.xyz, c), dot(block.rgb_cam1.xyz, c), dot(block.rgb_cam2.xyz, c));
    imageStore(output_tex, block.dest.xy + d, to_half(vec4(out_rgb, 1.0)));
}

vec3 cielab(vec3 camera) {
    vec3 r = vec3(dot(block.rgb_cam0.xyz, camera), dot(block.rgb_cam1.xyz, camera), dot(block.rgb_cam2.xyz, camera));
    vec3 t = max(vec3((0.412453 * r.x + 0.357580 * r.y + 0.180423 * r.z) / 0.950456,
                      0.212671 * r.x + 0.715160 * r.y + 0.072169 * r.z,
                      (0.019334 * r.x + 0.119193 * r.y + 0.950227 * r.z) / 1.088754),
                 vec3(0.0));
    vec3 f;
    for (int i = 0; i < 3; ++i) {
        f[i] = t[i] > 0.008856 ? pow(t[i], 1.0 / 3.0) : 7.787 * t[i] + 16.0 / 116.0;
    }
    return vec3(116.0 * f.y - 16.0, 500.0 * (f.x - f.y), 200.0 * (f.y - f.z));
}

// The pass's own invocation position: a block sample, or a destination pixel for write_output.
ivec2 invocation() { return ivec2(gl_GlobalInvocationID.xy); }
