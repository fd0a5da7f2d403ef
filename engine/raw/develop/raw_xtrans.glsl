// Markesteijn demosaicing of a 6 × 6 X-Trans block: three passes in eight directions, the most
// homogeneous directions averaged. Planes 0..3 hold the first pass, 4..7 the later ones.
// Every plane lives in a storage image, not a buffer: on a software device an image load is a
// plain gather while a buffer load runs lane by lane. The images: the eight direction planes; a
// green estimate for each of the first four; the prepared samples with their green range in
// .g/.a; the homogeneity counts as two exact 16-bit halves in .x/.y; the derivatives of the
// eight directions, four to a texel; the pattern table (hexagon offsets, then colours).
layout(set = 0, binding = 10, rgba32f) uniform image2DArray direction_planes;
layout(set = 0, binding = 11, r32f) uniform image2DArray direction_scores;
layout(set = 0, binding = 12, rgba32f) uniform image2D prepared_samples;
layout(set = 0, binding = 13, rgba32f) uniform image2D homogeneity_counts;
layout(set = 0, binding = 14, rgba32f) uniform image2DArray direction_derivatives;

// Reads at neighbours that may fall outside the block load the nearest sample inside and select
// zero: a load under a branch costs far more on a software device than the load and the select.
ivec2 nearest(ivec2 p) { return clamp(p, ivec2(0), ivec2(block_w() - 1, block_h() - 1)); }
vec4 plane_at(int buf, ivec2 p) {
    vec4 v = imageLoad(direction_planes, ivec3(nearest(p), buf));
    return mix(vec4(0.0), v, bvec4(inside(p)));
}
void plane_put(int buf, ivec2 p, vec4 v) { imageStore(direction_planes, ivec3(p, buf), v); }
float plane_scalar(int buf, ivec2 p) {
    float v = imageLoad(direction_scores, ivec3(nearest(p), buf)).x;
    return inside(p) ? v : 0.0;
}
uint plane_count(ivec2 p) {
    vec2 halves = imageLoad(homogeneity_counts, nearest(p)).xy;
    uint v = uint(halves.x) | (uint(halves.y) << 16);
    return inside(p) ? v : 0u;
}

// The pattern's colours and hexagon offsets, read from the pattern table image.
layout(set = 0, binding = 15, rgba32f) uniform readonly image2D pattern_table;

int colour_of(ivec2 p) {
    ivec2 m = ((p % 6) + 6) % 6;
    return int(imageLoad(pattern_table, ivec2(m.x, 9 + m.y)).x);
}

ivec2 hex(ivec2 p, int n) {
    ivec2 m = p % 3;
    return ivec2(imageLoad(pattern_table, ivec2(n, m.y * 3 + m.x)).xy);
}

ivec2 phase(ivec2 p) { return ((p - block.misc.xy) % 3 + 3) % 3; }

float limit(float v, float lo, float hi) { return max(lo, min(v, hi)); }

vec4 sample_at(ivec2 p) { return mix(vec4(0.0), imageLoad(prepared_samples, nearest(p)), bvec4(inside(p))); }

void sput(int buf, ivec2 p, float v) { imageStore(direction_scores, ivec3(p, buf), vec4(v)); }

int swap_of(ivec2 p) { return phase(p).y == 0 ? 1 : 0; }

void prepare() {
    ivec2 p = invocation();
    if (!inside(p)) {
        return;
    }
    int f = colour_of(p);
    vec4 v = vec4(0.0);
    v[f] = prepared(p, f);
    imageStore(prepared_samples, p, v);
    for (int k = 0; k < 4; ++k) {
        plane_put(k, p, v);
    }
}

void green_range() {
    ivec2 p = invocation();
    if (!inside(p) || colour_of(p) == 1) {
        return;
    }
    float lo = 3.4e38;
    float hi = 0.0;
    for (int n = 0; n < 6; ++n) {
        float g = sample_at(p + hex(p, n)).g;
        lo = min(lo, g);
        hi = max(hi, g);
    }
    vec4 v = imageLoad(prepared_samples, p);
    v.g = lo;
    v.w = hi;
    imageStore(prepared_samples, p, v);
}

void interpolate_green() {
    ivec2 p = invocation();
    if (!inside(p) || colour_of(p) == 1) {
        return;
    }
    int f = colour_of(p);
    int swap = swap_of(p);
    vec4 s = sample_at(p);
    ivec2 h0 = hex(p, 0);
    ivec2 h1 = hex(p, 1);
    ivec2 h2 = hex(p, 2);
    ivec2 h3 = hex(p, 3);
    float color[4];
    color[0] = 174.0 * (sample_at(p + h1).g + sample_at(p + h0).g) - 46.0 * (sample_at(p + 2 * h1).g + sample_at(p + 2 * h0).g);
    color[1] = 223.0 * sample_at(p + h3).g + 33.0 * sample_at(p + h2).g + 92.0 * (s[f] - sample_at(p - h2)[f]);
    [[unroll]] for (int c = 0; c < 2; ++c) {
        ivec2 h = hex(p, 4 + c);
        color[2 + c] = 164.0 * sample_at(p + h).g + 92.0 * sample_at(p - 2 * h).g +
                       33.0 * (2.0 * s[f] - sample_at(p + 3 * h)[f] - sample_at(p - 3 * h)[f]);
    }
    [[unroll]] for (int c = 0; c < 4; ++c) {
        int k = c ^ swap;
        vec4 o = plane_at(k, p);
        o.g = limit(color[c] / 256.0, s.g, s.w);
        plane_put(k, p, o);
    }
}

void recalculate_green() {
    ivec2 p = invocation();
    if (!within(p, 2) || colour_of(p) == 1) {
        return;
    }
    int f = colour_of(p);
    int swap = swap_of(p);
    vec4 s = sample_at(p);
    for (int d = 3; d <= 5; ++d) {
        int k = (d - 2) ^ swap;
        int pl = step.base.x + k;
        ivec2 o = hex(p, d);
        vec4 far_v = plane_at(pl, p - 2 * o);
        vec4 near_v = plane_at(pl, p + o);
        float v = far_v.g + 2.0 * near_v.g - far_v[f] - 2.0 * near_v[f] + 3.0 * plane_at(pl, p)[f];
        sput(k, p, limit(v / 3.0, s.g, s.w));
    }
}

void store_green() {
    ivec2 p = invocation();
    if (!within(p, 2) || colour_of(p) == 1) {
        return;
    }
    int swap = swap_of(p);
    for (int d = 3; d <= 5; ++d) {
        int k = (d - 2) ^ swap;
        int pl = step.base.x + k;
        vec4 o = plane_at(pl, p);
        o.g = plane_scalar(k, p);
        plane_put(pl, p, o);
    }
}

// One invocation per 3 x 3 cell, at its solitary green sample: the other eight have nothing to do.
void solitary_green() {
    ivec2 p = invocation() * 3 + (block.misc.xy % 3 + 3) % 3;
    if (!within(p, 2) || phase(p) != ivec2(0)) {
        return;
    }
    int h0 = colour_of(p + ivec2(1, 0));
    int pl = step.base.x;
    float red[6];
    float blue[6];
    float diff[6];
    [[unroll]] for (int d = 0; d < 6; ++d) {
        red[d] = 0.0;
        blue[d] = 0.0;
        diff[d] = 0.0;
        ivec2 axis = (d % 2 == 0) ? ivec2(1, 0) : ivec2(0, 1);
        vec4 m = plane_at(pl, p);
        [[unroll]] for (int c = 0; c < 2; ++c) {
            int h = ((d % 2 == 0) == (c == 0)) ? h0 : (h0 ^ 2);
            ivec2 o = axis * (c + 1);
            vec4 a = plane_at(pl, p + o);
            vec4 b = plane_at(pl, p - o);
            float g = 2.0 * m.g - a.g - b.g;
            float value = g + a[h] + b[h];
            if (h == 0) {
                red[d] = value;
            } else {
                blue[d] = value;
            }
            if (d > 1) {
                float e = a.g - b.g - a[h] + b[h];
                diff[d] += e * e + g * g;
            }
        }
        if (d % 2 == 1 && d > 1 && diff[d - 1] < diff[d]) {
            red[d] = red[d - 1];
            blue[d] = blue[d - 1];
        }
        if (d < 2 || d % 2 == 1) {
            vec4 o = plane_at(pl, p);
            o.r = max(red[d] / 2.0, 0.0);
            o.b = max(blue[d] / 2.0, 0.0);
            plane_put(pl, p, o);
            pl += 1;
        }
    }
}

void red_and_blue() {
    ivec2 p = invocation();
    if (!within(p, 3) || colour_of(p) == 1) {
        return;
    }
    int t = 2 - colour_of(p);
    bool rows = phase(p).y == 0;
    ivec2 near_o = rows ? ivec2(1, 0) : ivec2(0, 1);
    ivec2 far_o = rows ? ivec2(0, 3) : ivec2(3, 0);
    for (int d = 0; d < 4; ++d) {
        int pl = step.base.x + d;
        vec4 m = plane_at(pl, p);
        bool smoother = abs(m.g - plane_at(pl, p + near_o).g) + abs(m.g - plane_at(pl, p - near_o).g) <
                        2.0 * (abs(m.g - plane_at(pl, p + far_o).g) + abs(m.g - plane_at(pl, p - far_o).g));
        ivec2 o = (d > 1 || ((d % 2 == 1) != rows) || smoother) ? near_o : far_o;
        vec4 a = plane_at(pl, p + o);
        vec4 b = plane_at(pl, p - o);
        m[t] = max((a[t] + b[t] + 2.0 * m.g - a.g - b.g) / 2.0, 0.0);
        plane_put(pl, p, m);
    }
}

// Red and blue of direction n at a sample of a 2 x 2 green block, from its hexagon neighbours.
vec4 green_block_sample(int pl, ivec2 p, int n, vec4 m) {
    ivec2 o1 = hex(p, 2 * n);
    ivec2 o2 = hex(p, 2 * n + 1);
    vec4 a = plane_at(pl, p + o1);
    vec4 b = plane_at(pl, p + o2);
    if (o1 + o2 != ivec2(0)) {
        float g = 3.0 * m.g - 2.0 * a.g - b.g;
        m.r = max((g + 2.0 * a.r + b.r) / 3.0, 0.0);
        m.b = max((g + 2.0 * a.b + b.b) / 3.0, 0.0);
    } else {
        float g = 2.0 * m.g - a.g - b.g;
        m.r = max((g + a.r + b.r) / 2.0, 0.0);
        m.b = max((g + a.b + b.b) / 2.0, 0.0);
    }
    return m;
}

void green_blocks() {
    ivec2 p = invocation();
    ivec2 ph = phase(p);
    if (!within(p, 2) || ph.x == 0 || ph.y == 0) {
        return;
    }
    for (int n = 0; n < 4; ++n) {
        int pl = step.base.x + n;
        plane_put(pl, p, green_block_sample(pl, p, n, plane_at(pl, p)));
    }
}

// The first pass's green blocks, with each of its four planes copied as finished into the
// later passes' planes (base + 4): the copy needs no pass of its own. The neighbours read are
// never green-block samples, so no invocation reads what another writes.
void green_blocks_and_copy() {
    ivec2 p = invocation();
    if (!inside(p)) {
        return;
    }
    ivec2 ph = phase(p);
    bool block_sample = within(p, 2) && ph.x != 0 && ph.y != 0;
    for (int n = 0; n < 4; ++n) {
        int pl = step.base.x + n;
        vec4 m = plane_at(pl, p);
        if (block_sample) {
            m = green_block_sample(pl, p, n, m);
            plane_put(pl, p, m);
        }
        plane_put(pl + 4, p, m);
    }
}

bool in_quad(ivec2 q) { return q.x >= 0 && q.y >= 0 && q.x <= 1 && q.y <= 1; }

// One invocation per 2 x 2 samples: the CIELab value of a sample that two of them look at along
// a direction is worked out once (a quarter fewer conversions and plane loads than per sample).
void derivatives() {
    ivec2 p0 = invocation() * 2;
    const ivec2 axes[4] = ivec2[4](ivec2(1, 0), ivec2(0, 1), ivec2(1, 1), ivec2(-1, 1));
    vec4 values[2][4];
    [[unroll]] for (int d = 0; d < 8; ++d) {
        ivec2 ad = axes[d % 4];
        // The samples around the quad (offsets -1 to 2) that the quad's samples look at.
        vec3 lab[16];
        [[unroll]] for (int i = 0; i < 16; ++i) {
            ivec2 q = ivec2(i % 4 - 1, i / 4 - 1);
            lab[i] = vec3(0.0);
            if (in_quad(q) || in_quad(q - ad) || in_quad(q + ad)) {
                lab[i] = cielab(plane_at(d, p0 + q).rgb);
            }
        }
        [[unroll]] for (int k = 0; k < 4; ++k) {
            ivec2 o = ivec2(k % 2, k / 2) + 1;
            vec3 l = lab[o.y * 4 + o.x];
            vec3 a = lab[(o.y + ad.y) * 4 + o.x + ad.x];
            vec3 b = lab[(o.y - ad.y) * 4 + o.x - ad.x];
            float g = 2.0 * l.x - a.x - b.x;
            float u = 2.0 * l.y - a.y - b.y + g * 500.0 / 232.0;
            float v = 2.0 * l.z - a.z - b.z - g * 500.0 / 580.0;
            values[d / 4][k][d % 4] = g * g + u * u + v * v;
        }
    }
    [[unroll]] for (int k = 0; k < 4; ++k) {
        ivec2 p = p0 + ivec2(k % 2, k / 2);
        if (within(p, 3)) {
            imageStore(direction_derivatives, ivec3(p, 0), values[0][k]);
            imageStore(direction_derivatives, ivec3(p, 1), values[1][k]);
        }
    }
}

// One invocation per 2 x 2 samples, as the derivatives: the quad's 4 x 4 neighbourhood is loaded
// once instead of a 3 x 3 one for each sample.
void homogeneity() {
    ivec2 p0 = invocation() * 2;
    // The derivatives around the quad (offsets -1 to 2), four directions to a load.
    vec4 near[2][16];
    [[unroll]] for (int i = 0; i < 16; ++i) {
        ivec2 q = p0 + ivec2(i % 4 - 1, i / 4 - 1);
        [[unroll]] for (int h = 0; h < 2; ++h) {
            vec4 v = imageLoad(direction_derivatives, ivec3(nearest(q), h));
            near[h][i] = mix(vec4(0.0), v, bvec4(inside(q)));
        }
    }
    [[unroll]] for (int k = 0; k < 4; ++k) {
        ivec2 o = ivec2(k % 2, k / 2);
        ivec2 p = p0 + o;
        if (!within(p, 4)) {
            continue;
        }
        int centre = (o.y + 1) * 4 + o.x + 1;
        float least = 3.4e38;
        [[unroll]] for (int d = 0; d < 8; ++d) {
            least = min(least, near[d / 4][centre][d % 4]);
        }
        float threshold = 8.0 * least;
        // The eight counts (at most 9 each) packed four bits apiece into one word: the output pass
        // then reads one word per neighbour instead of eight.
        uint packed = 0u;
        [[unroll]] for (int d = 0; d < 8; ++d) {
            uint n = 0u;
            [[unroll]] for (int i = 0; i < 9; ++i) {
                n += near[d / 4][(o.y + i / 3) * 4 + o.x + i % 3][d % 4] <= threshold ? 1u : 0u;
            }
            packed |= n << (4 * d);
        }
        imageStore(homogeneity_counts, p, vec4(float(packed & 0xFFFFu), float(packed >> 16), 0.0, 0.0));
    }
}

void write_output() {
    ivec2 d = invocation();
    if (d.x >= block.dest.z || d.y >= block.dest.w) {
        return;
    }
    ivec2 p = source_of(d);
    uint hm[8] = uint[8](0u, 0u, 0u, 0u, 0u, 0u, 0u, 0u);
    [[unroll]] for (int dy = -2; dy <= 2; ++dy) {
        [[unroll]] for (int dx = -2; dx <= 2; ++dx) {
            uint packed = plane_count(p + ivec2(dx, dy));
            [[unroll]] for (int k = 0; k < 8; ++k) {
                hm[k] += (packed >> (4 * k)) & 15u;
            }
        }
    }
    [[unroll]] for (int k = 0; k < 4; ++k) {
        if (hm[k] < hm[k + 4]) {
            hm[k] = 0u;
        } else if (hm[k] > hm[k + 4]) {
            hm[k + 4] = 0u;
        }
    }
    uint best = 0u;
    [[unroll]] for (int k = 0; k < 8; ++k) {
        best = max(best, hm[k]);
    }
    best = best - best / 8u;
    vec3 sum = vec3(0.0);
    float n = 0.0;
    // Every direction is loaded and the unused ones add zero (exact): no load under a branch.
    [[unroll]] for (int k = 0; k < 8; ++k) {
        vec3 v = plane_at(k, p).rgb;
        bool used = hm[k] >= best;
        sum += used ? v : vec3(0.0);
        n += used ? 1.0 : 0.0;
    }
    write_developed(d, sum / max(n, 1.0));
}

int sample_colour(ivec2 p) { return fc(p); }
