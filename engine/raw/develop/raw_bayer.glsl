// Ratio Corrected Demosaicing of a 2 × 2 Bayer block; colours come from the block's pattern, so
// every Bayer order works.
const float EPS = 1e-5;
const int S_CFA = 0;
const int S_VH = 1;
const int S_PQ = 2;
const int S_LP = 3;
const int S_RGB = 4;  // red, green and blue: one plane each, so a pass reads only the colours it uses

// The planes stacked in one image, each PLANE_SIDE rows high: a CPU device reads texels at
// scattered places far faster than storage-buffer elements.
layout(set = 0, binding = 9, r32f) uniform image2D planes;
const int PLANE_SIDE = 564;

ivec2 texel_of(int buf, ivec2 p) { return ivec2(p.x, p.y + buf * PLANE_SIDE); }
// Only the passes that stay 4 or more samples inside read it, so it needs no bounds test.
float cfa(ivec2 p) { return imageLoad(planes, texel_of(S_CFA, p)).x; }
float plane_at(int buf, ivec2 p) { return inside(p) ? imageLoad(planes, texel_of(buf, p)).x : 0.0; }
void put(int buf, ivec2 p, float v) { imageStore(planes, texel_of(buf, p), vec4(v)); }
float chan(ivec2 p, int c) { return plane_at(S_RGB + c, p); }
float green(ivec2 p) { return chan(p, 1); }
void chan_put(ivec2 p, int c, float v) { put(S_RGB + c, p, v); }

float discriminator(int buf, ivec2 p) {
    float c = plane_at(buf, p);
    float n = 0.25 * (plane_at(buf, p + ivec2(1, 1)) + plane_at(buf, p + ivec2(-1, -1)) +
                      plane_at(buf, p + ivec2(1, -1)) + plane_at(buf, p + ivec2(-1, 1)));
    return abs(0.5 - n) > abs(0.5 - c) ? n : c;
}

// The seven-tap filter (1, −3, −1, 6, −1, −3, 1) centred on p along dir.
float seven_tap(ivec2 p, ivec2 dir) {
    return cfa(p - 3 * dir) - 3.0 * cfa(p - 2 * dir) - cfa(p - dir) + 6.0 * cfa(p) - cfa(p + dir) -
           3.0 * cfa(p + 2 * dir) + cfa(p + 3 * dir);
}

void store_prepared(ivec2 p, int c, float v) {
    put(S_CFA, p, v);
    for (int k = 0; k < 3; ++k) {
        chan_put(p, k, k == c ? v : 0.0);
    }
}

void prepare_at(ivec2 p, int c) { store_prepared(p, c, prepared(p, c)); }

void prepare() {
    ivec2 p = invocation();
    if (!inside(p)) {
        return;
    }
    prepare_at(p, fc(p));
}

void vh_at(ivec2 p) {
    float V = 0.0;
    float H = 0.0;
    for (int i = -1; i <= 1; ++i) {
        V += seven_tap(p + ivec2(i, 0), ivec2(0, 1));
        H += seven_tap(p + ivec2(0, i), ivec2(1, 0));
    }
    put(S_VH, p, V * V / (EPS + V * V + H * H));
}

void pq_lp_at(ivec2 p) {
    float P = EPS;
    float Q = EPS;
    for (int i = -1; i <= 1; ++i) {
        P += seven_tap(p + ivec2(i, i), ivec2(1, 1));
        Q += seven_tap(p + ivec2(i, -i), ivec2(1, -1));
    }
    put(S_PQ, p, P * P / (P * P + Q * Q));
    float lp = 0.0;
    const float w[3] = float[3](0.5, 1.0, 0.5);
    for (int j = -1; j <= 1; ++j) {
        for (int i = -1; i <= 1; ++i) {
            lp += w[j + 1] * w[i + 1] * cfa(p + ivec2(i, j));
        }
    }
    put(S_LP, p, max(1e-6, lp));
}

void discriminators() {
    ivec2 p = invocation();
    if (!within(p, 4)) {
        return;
    }
    vh_at(p);
    if (fc(p) == 1) {
        return;
    }
    pq_lp_at(p);
}

// The gradient along a direction from samples s(k) = cfa(p + k · dir), k = -1 .. 4.
float gradient(float s_1, float s0, float s1, float s2, float s3, float s4) {
    return EPS + abs(s_1 - s1) + abs(s0 - s2) + abs(s1 - s3) + abs(s2 - s4);
}

// From the neighbour towards dir and the low-pass values at p and two samples on.
float ratio_estimate(float neighbour, float lp, float lp_far) {
    return neighbour * 2.0 * lp / (EPS + lp + lp_far);
}

void green_at_red_blue_at(ivec2 p) {
    float vh = discriminator(S_VH, p);
    ivec2 y = ivec2(0, 1);
    ivec2 x = ivec2(1, 0);
    // The column and the row through p, each sample read once: the four gradients share them.
    float col[9];
    float row[9];
    [[unroll]] for (int k = -4; k <= 4; ++k) {
        col[k + 4] = cfa(p + k * y);
        row[k + 4] = k == 0 ? col[4] : cfa(p + k * x);
    }
    float N = gradient(col[5], col[4], col[3], col[2], col[1], col[0]);
    float S = gradient(col[3], col[4], col[5], col[6], col[7], col[8]);
    float W = gradient(row[5], row[4], row[3], row[2], row[1], row[0]);
    float E = gradient(row[3], row[4], row[5], row[6], row[7], row[8]);
    float lp = plane_at(S_LP, p);
    float N_est = ratio_estimate(col[3], lp, plane_at(S_LP, p - 2 * y));
    float S_est = ratio_estimate(col[5], lp, plane_at(S_LP, p + 2 * y));
    float W_est = ratio_estimate(row[3], lp, plane_at(S_LP, p - 2 * x));
    float E_est = ratio_estimate(row[5], lp, plane_at(S_LP, p + 2 * x));
    float V_est = max((S * N_est + N * S_est) / (N + S), 0.0);
    float H_est = max((W * E_est + E * W_est) / (E + W), 0.0);
    chan_put(p, 1, V_est + (H_est - V_est) * vh);
}

void green_at_red_blue() {
    ivec2 p = invocation();
    if (!within(p, 6) || fc(p) == 1) {
        return;
    }
    green_at_red_blue_at(p);
}

// The other colour of red or blue sample p.
float red_blue_at_red_blue_value(ivec2 p, int own) {
    int other = 2 - own;
    float pq = discriminator(S_PQ, p);
    float g = green(p);
    ivec2 nw = ivec2(-1, -1);
    ivec2 ne = ivec2(1, -1);
    ivec2 sw = ivec2(-1, 1);
    ivec2 se = ivec2(1, 1);
    float o_nw = chan(p + nw, other);
    float o_ne = chan(p + ne, other);
    float o_sw = chan(p + sw, other);
    float o_se = chan(p + se, other);
    float NW = EPS + abs(o_nw - o_se) + abs(o_nw - chan(p + 3 * nw, other)) + abs(g - green(p + 2 * nw));
    float NE = EPS + abs(o_ne - o_sw) + abs(o_ne - chan(p + 3 * ne, other)) + abs(g - green(p + 2 * ne));
    float SW = EPS + abs(o_ne - o_sw) + abs(o_sw - chan(p + 3 * sw, other)) + abs(g - green(p + 2 * sw));
    float SE = EPS + abs(o_nw - o_se) + abs(o_se - chan(p + 3 * se, other)) + abs(g - green(p + 2 * se));
    float NW_est = o_nw - green(p + nw);
    float NE_est = o_ne - green(p + ne);
    float SW_est = o_sw - green(p + sw);
    float SE_est = o_se - green(p + se);
    float P_est = (NW * SE_est + SE * NW_est) / (NW + SE);
    float Q_est = (NE * SW_est + SW * NE_est) / (NE + SW);
    return max(g + P_est + (Q_est - P_est) * pq, 0.0);
}

void red_blue_at_red_blue_at(ivec2 p, int own) { chan_put(p, 2 - own, red_blue_at_red_blue_value(p, own)); }

void red_blue_at_red_blue() {
    ivec2 p = invocation();
    if (!within(p, 8) || fc(p) == 1) {
        return;
    }
    red_blue_at_red_blue_at(p, fc(p));
}

// Red and blue of green sample p.
vec2 red_blue_at_green_values(ivec2 p) {
    ivec2 y = ivec2(0, 1);
    ivec2 x = ivec2(1, 0);
    float vh = discriminator(S_VH, p);
    float g = green(p);
    float N1 = EPS + abs(g - green(p - 2 * y));
    float S1 = EPS + abs(g - green(p + 2 * y));
    float W1 = EPS + abs(g - green(p - 2 * x));
    float E1 = EPS + abs(g - green(p + 2 * x));
    float n_g = green(p - y);
    float s_g = green(p + y);
    float w_g = green(p - x);
    float e_g = green(p + x);
    vec2 values;
    [[unroll]] for (int c = 0; c <= 2; c += 2) {
        float n = chan(p - y, c);
        float s = chan(p + y, c);
        float w = chan(p - x, c);
        float e = chan(p + x, c);
        float sn = abs(n - s);
        float ew = abs(w - e);
        float N = N1 + sn + abs(n - chan(p - 3 * y, c));
        float S = S1 + sn + abs(s - chan(p + 3 * y, c));
        float W = W1 + ew + abs(w - chan(p - 3 * x, c));
        float E = E1 + ew + abs(e - chan(p + 3 * x, c));
        float V_est = (N * (s - s_g) + S * (n - n_g)) / (N + S);
        float H_est = (E * (w - w_g) + W * (e - e_g)) / (E + W);
        values[c / 2] = max(g + V_est + (H_est - V_est) * vh, 0.0);
    }
    return values;
}

void red_blue_at_green_at(ivec2 p) {
    vec2 values = red_blue_at_green_values(p);
    chan_put(p, 0, values.x);
    chan_put(p, 2, values.y);
}

void red_blue_at_green() {
    ivec2 p = invocation();
    if (!within(p, 11) || fc(p) != 1) {
        return;
    }
    red_blue_at_green_at(p);
}

void write_output() {
    ivec2 d = invocation();
    if (d.x >= block.dest.z || d.y >= block.dest.w) {
        return;
    }
    ivec2 p = source_of(d);
    write_developed(d, vec3(chan(p, 0), green(p), chan(p, 2)));
}

// Regular patterns (greens on one diagonal) prepare a pair of neighbours per invocation and walk
// the columns for the passes after (raw_bayer_columns.glsl). No colour needs an integer division:
// block origins are multiples of 6, so the 2 × 2 pattern starts at 0. The colours come from the
// block's record (size.z, a byte per place of the 2 × 2 pattern): a uniform read costs one load
// for all lanes, a storage-buffer read one per lane.
int bayer_colour(ivec2 p) { return (block.size.z >> (8 * ((p.x & 1) | ((p.y & 1) << 1)))) & 0xff; }
int sample_colour(ivec2 p) { return bayer_colour(p); }
// With a regular pattern the column walks read every sample's own colour from the prepared
// samples and a colour plane only where that colour was interpolated, so the planes need neither
// the sample nor zeros.
void store_own(ivec2 p, int c, float v) {
    put(S_CFA, p, v);
}

// The samples that may be clipped, listed row by row (x + 1024 · y, as floats); the list's
// length is in misc.w. Padding after the end holds zeros.
layout(set = 0, binding = 16, r32f) uniform readonly image2D clipped_list;

// With the highlight reconstruction: over the listed samples.
void pairs_prepare() {
    ivec2 i = invocation();
    if (i.x >= PLANE_SIDE || i.y * PLANE_SIDE + i.x >= block.misc.w) {
        return;
    }
    int at = int(imageLoad(clipped_list, i).x);
    ivec2 p = ivec2(at & 1023, at >> 10);
    int c = bayer_colour(p);
    store_own(p, c, prepared(p, c));
}

// Without it, over the whole block: on a CPU device a branch runs for every lane even where no
// lane takes it.
// Two neighbours of a row per invocation: an even x and the next one share a texel of the samples.
void pairs_prepare_unclipped() {
    ivec2 i = invocation();
    ivec2 p = ivec2(2 * i.x, i.y);
    if (!inside(p)) {
        return;
    }
    uvec4 four = imageLoad(cfa_in, ivec2(p.x >> 2, p.y));
    int at = p.x & 3;
    [[unroll]] for (int n = 0; n < 2; ++n) {
        ivec2 q = p + ivec2(n, 0);
        int c = bayer_colour(q);
        store_own(q, c, normalised_sample(float(four[at + n]), c));
    }
}

// The seven-tap filter over seven samples already read, in seven_tap's order: the same result
// to the bit.
float seven(float a, float b, float c, float d, float e, float f, float g) {
    return a - 3.0 * b - c + 6.0 * d - e - 3.0 * f + g;
}

// The column walks write the output themselves, each sample's pixel as soon as its three colours
// are known, with the values write_output would read back: a red or blue sample's after
// red_blue_at_red_blue, a green sample's (whose red and blue nothing reads later) after
// red_blue_at_green. Every destination pixel's sample lies inside both passes' areas.

// The destination pixel of block sample p, the inverse of source_of: the map turns or mirrors,
// so its inverse is its transpose.
ivec2 destination_of(ivec2 p) {
    ivec2 q = p - ivec2(block.map_x.z, block.map_y.z);
    return ivec2(block.map_x.x * q.x + block.map_y.x * q.y, block.map_x.y * q.x + block.map_y.y * q.y);
}

void write_sample(ivec2 p, vec3 camera) {
    ivec2 d = destination_of(p);
    if (d.x >= 0 && d.y >= 0 && d.x < block.dest.z && d.y < block.dest.w) {
        write_developed(d, camera);
    }
}
