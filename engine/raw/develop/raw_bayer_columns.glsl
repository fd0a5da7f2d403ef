// The discriminators and the green at red and blue samples of a regular pattern in one walk down
// the columns: an invocation takes a pair of columns and a strip of rows, keeps the 9 x 10 samples
// around the pair in registers as it moves down, and reads each sample once instead of the 80
// reads a pair costs the two passes apart (on a CPU device an image read costs far more than the
// arithmetic). The values are the passes' own, in their order: the same results to the bit.
//
// Which column of a pair holds red or blue on even rows (1 when the pattern starts with green): a
// constant of the pipeline, so that every array index below is known when the shader is compiled.
layout(constant_id = 0) const int RB_FIRST = 0;

// Rows walked before a strip's first row: enough to fill every window (the sample rows y - 4 ..
// y + 4, the horizontal filters and the discriminators of the rows above, the low-pass two above).
const int COLUMN_LEAD = 8;

// The strip height of a block: about 128 rows, even, the same for every strip but the last.
int column_strip(int height) {
    int strips = (height + 127) / 128;
    return (((height + strips - 1) / strips) + 1) & ~1;
}

// This invocation's pair of columns (from x0) and rows y0 .. y1 - 1; false when it has none.
bool column_walk_of(out int x0, out int y0, out int y1) {
    x0 = 2 * int(gl_GlobalInvocationID.x);
    int strip = column_strip(block_h());
    y0 = int(gl_GlobalInvocationID.y) * strip;
    y1 = min(y0 + strip, block_h());
    return x0 < block_w() && y0 < block_h();
}

// The walk over a strip with window w: `lead` rows fill it, then each row's outputs follow its
// advance. Two rows a turn, an even one first (strips start on even rows), so that each row's red
// or blue column is a constant.
#define COLUMN_WALK(lead, advance, store)                              \
    for (int y = y0 - (lead); y < y1; y += 2) {                        \
        advance(w, x0, y, RB_FIRST);                                   \
        if (y >= y0) {                                                 \
            store(w, x0, y, RB_FIRST);                                 \
        }                                                              \
        advance(w, x0, y + 1, 1 - RB_FIRST);                           \
        if (y + 1 >= y0 && y + 1 < y1) {                               \
            store(w, x0, y + 1, 1 - RB_FIRST);                         \
        }                                                              \
    }

// s[r][k]: the sample at row y - 4 + r and column x0 - 4 + k; h[r][k]: the horizontal filter at row
// y + r, column x0 - 1 + k; d[r][k]: the vertical-horizontal discriminator at row y - 1 + r, column
// x0 - 1 + k; lp[r]: the low-pass value at row y - 2 + r, in that row's red or blue column.
struct ColumnWindow {
    float s[9][10];
    float h[3][4];
    float d[3][4];
    float lp[5];
};

float low_pass(ColumnWindow w, int row, int column) {
    float lp = 0.0;
    const float weights[3] = float[3](0.5, 1.0, 0.5);
    [[unroll]] for (int j = -1; j <= 1; ++j) {
        [[unroll]] for (int i = -1; i <= 1; ++i) {
            lp += weights[j + 1] * weights[i + 1] * w.s[row + j][column + i];
        }
    }
    return max(1e-6, lp);
}

// One row down: row y + 4 enters the window; the filters of row y + 2, the discriminators of row
// y + 1 and the low-pass value of row y + 2 follow. `rb` is the red or blue column of row y (and
// y + 2) within the pair.
void column_advance(inout ColumnWindow w, int x0, int y, const int rb) {
    [[unroll]] for (int r = 0; r < 8; ++r) {
        [[unroll]] for (int k = 0; k < 10; ++k) {
            w.s[r][k] = w.s[r + 1][k];
        }
    }
    [[unroll]] for (int k = 0; k < 10; ++k) {
        w.s[8][k] = cfa(ivec2(x0 - 4 + k, y + 4));
    }
    [[unroll]] for (int k = 0; k < 4; ++k) {
        w.h[0][k] = w.h[1][k];
        w.h[1][k] = w.h[2][k];
        w.h[2][k] = seven(w.s[6][k], w.s[6][k + 1], w.s[6][k + 2], w.s[6][k + 3], w.s[6][k + 4], w.s[6][k + 5],
                          w.s[6][k + 6]);
    }
    float v[6];
    [[unroll]] for (int k = 0; k < 6; ++k) {
        v[k] = seven(w.s[2][k + 2], w.s[3][k + 2], w.s[4][k + 2], w.s[5][k + 2], w.s[6][k + 2], w.s[7][k + 2],
                     w.s[8][k + 2]);
    }
    [[unroll]] for (int k = 0; k < 4; ++k) {
        w.d[0][k] = w.d[1][k];
        w.d[1][k] = w.d[2][k];
        float V = 0.0;
        float H = 0.0;
        [[unroll]] for (int i = 0; i < 3; ++i) {
            V += v[k + i];
            H += w.h[i][k];
        }
        w.d[2][k] = V * V / (EPS + V * V + H * H);
    }
    [[unroll]] for (int r = 0; r < 4; ++r) {
        w.lp[r] = w.lp[r + 1];
    }
    w.lp[4] = low_pass(w, 6, rb + 4);
}

// The outputs of row y: the discriminators of both samples and, at the red or blue one, P/Q and
// the green.
void column_store(ColumnWindow w, int x0, int y, const int rb) {
    ivec2 pair = ivec2(x0, y);
    if (!within(pair, 4)) {
        return;
    }
    put(S_VH, pair, w.d[1][1]);
    put(S_VH, pair + ivec2(1, 0), w.d[1][2]);
    ivec2 p = ivec2(x0 + rb, y);
    const int c = rb + 4;  // p's column in the sample window; its row there is 4
    float P = EPS;
    float Q = EPS;
    [[unroll]] for (int i = -1; i <= 1; ++i) {
        P += seven(w.s[i + 1][c + i - 3], w.s[i + 2][c + i - 2], w.s[i + 3][c + i - 1], w.s[i + 4][c + i],
                   w.s[i + 5][c + i + 1], w.s[i + 6][c + i + 2], w.s[i + 7][c + i + 3]);
        Q += seven(w.s[7 - i][c + i - 3], w.s[6 - i][c + i - 2], w.s[5 - i][c + i - 1], w.s[4 - i][c + i],
                   w.s[3 - i][c + i + 1], w.s[2 - i][c + i + 2], w.s[1 - i][c + i + 3]);
    }
    put(S_PQ, p, P * P / (P * P + Q * Q));
    if (!within(p, 6)) {
        return;
    }
    // green_at_red_blue_at over the window.
    const int k = rb + 1;  // p's column in the discriminator window
    float centre = w.d[1][k];
    float n = 0.25 * (w.d[2][k + 1] + w.d[0][k - 1] + w.d[0][k + 1] + w.d[2][k - 1]);
    float vh = abs(0.5 - n) > abs(0.5 - centre) ? n : centre;
    float N = gradient(w.s[5][c], w.s[4][c], w.s[3][c], w.s[2][c], w.s[1][c], w.s[0][c]);
    float S = gradient(w.s[3][c], w.s[4][c], w.s[5][c], w.s[6][c], w.s[7][c], w.s[8][c]);
    float W = gradient(w.s[4][c + 1], w.s[4][c], w.s[4][c - 1], w.s[4][c - 2], w.s[4][c - 3], w.s[4][c - 4]);
    float E = gradient(w.s[4][c - 1], w.s[4][c], w.s[4][c + 1], w.s[4][c + 2], w.s[4][c + 3], w.s[4][c + 4]);
    float lp = w.lp[2];
    float N_est = ratio_estimate(w.s[3][c], lp, w.lp[0]);
    float S_est = ratio_estimate(w.s[5][c], lp, w.lp[4]);
    float W_est = ratio_estimate(w.s[4][c - 1], lp, low_pass(w, 4, c - 2));
    float E_est = ratio_estimate(w.s[4][c + 1], lp, low_pass(w, 4, c + 2));
    float V_est = max((S * N_est + N * S_est) / (N + S), 0.0);
    float H_est = max((W * E_est + E * W_est) / (E + W), 0.0);
    chan_put(p, 1, V_est + (H_est - V_est) * vh);
}

void columns_discriminators() {
    int x0, y0, y1;
    if (!column_walk_of(x0, y0, y1)) {
        return;
    }
    ColumnWindow w;
    [[unroll]] for (int r = 0; r < 9; ++r) {
        [[unroll]] for (int k = 0; k < 10; ++k) {
            w.s[r][k] = 0.0;
        }
    }
    [[unroll]] for (int r = 0; r < 3; ++r) {
        [[unroll]] for (int k = 0; k < 4; ++k) {
            w.h[r][k] = 0.0;
            w.d[r][k] = 0.0;
        }
    }
    [[unroll]] for (int r = 0; r < 5; ++r) {
        w.lp[r] = 0.0;
    }
    COLUMN_WALK(COLUMN_LEAD, column_advance, column_store)
}

// The same walk for the other colour at red and blue samples (red_blue_at_red_blue) and for red
// and blue at green samples (red_blue_at_green), a pass each: every value a sample needs from its
// rows is read once, into a window, as the rows enter it. A sample's own colour is read from the
// prepared samples, which hold the value its colour's plane holds.
//
// Row r's red and blue samples around a pair at x0 lie at x0 + b - 2 + 2m (b the row's red or blue
// column within the pair), its greens at x0 - 1 - b + 2m; the wider set x0 - 2 - b + 2m, m = 0..3,
// reaches one and three columns either side of the pair's sample of the other kind.
int red_blue_at(int x0, const int b, int m) { return x0 + b - 2 + 2 * m; }
int green_at(int x0, const int b, int m) { return x0 - 1 - b + 2 * m; }
int wide_at(int x0, const int b, int m) { return x0 - 2 - b + 2 * m; }
// The colour of the red or blue samples of rows like r, whose red or blue column is b.
int row_colour(int r, const int b) { return bayer_colour(ivec2(b, r & 1)); }

// For output row y (red or blue column b): o[j][m], prepared samples of row y - 3 + j at the wide
// places; g[j][m], greens of row y - 2 + j at its red and blue places; q[j][m], P/Q of row y - 1 + j
// there (only where read).
struct OtherWindow {
    float o[7][4];
    float g[5][3];
    float q[3][3];
};

// Rows y + 3, y + 2 and y + 1 enter.
void other_advance(inout OtherWindow w, int x0, int y, const int b) {
    const int a = 1 - b;  // the red or blue column of rows y +- 1 and y +- 3
    [[unroll]] for (int j = 0; j < 6; ++j) {
        [[unroll]] for (int m = 0; m < 4; ++m) {
            w.o[j][m] = w.o[j + 1][m];
        }
    }
    [[unroll]] for (int m = 0; m < 4; ++m) {
        w.o[6][m] = cfa(ivec2(wide_at(x0, a, m), y + 3));
    }
    [[unroll]] for (int j = 0; j < 4; ++j) {
        [[unroll]] for (int m = 0; m < 3; ++m) {
            w.g[j][m] = w.g[j + 1][m];
        }
    }
    [[unroll]] for (int m = 0; m < 3; ++m) {
        w.g[4][m] = green(ivec2(red_blue_at(x0, b, m), y + 2));
    }
    [[unroll]] for (int j = 0; j < 2; ++j) {
        [[unroll]] for (int m = 0; m < 3; ++m) {
            w.q[j][m] = w.q[j + 1][m];
        }
    }
    // Row y + 1 is read at its own sample (m = 1) and at the diagonals of rows y and y + 2.
    [[unroll]] for (int m = 0; m < 3; ++m) {
        w.q[2][m] = m == 1 || m == 2 - 2 * a ? plane_at(S_PQ, ivec2(red_blue_at(x0, a, m), y + 1)) : 0.0;
    }
}

// red_blue_at_red_blue_at over the window, and the sample's output pixel.
void other_store(OtherWindow w, int x0, int y, const int b) {
    ivec2 p = ivec2(x0 + b, y);
    if (!within(p, 8)) {
        return;
    }
    int own = row_colour(y, b);
    float centre = w.q[1][1];
    float around = 0.25 * (w.q[2][1 + b] + w.q[0][b] + w.q[0][1 + b] + w.q[2][b]);
    float pq = abs(0.5 - around) > abs(0.5 - centre) ? around : centre;
    float g = w.g[2][1];
    float o_nw = w.o[2][1];
    float o_ne = w.o[2][2];
    float o_sw = w.o[4][1];
    float o_se = w.o[4][2];
    float NW = EPS + abs(o_nw - o_se) + abs(o_nw - w.o[0][0]) + abs(g - w.g[0][0]);
    float NE = EPS + abs(o_ne - o_sw) + abs(o_ne - w.o[0][3]) + abs(g - w.g[0][2]);
    float SW = EPS + abs(o_ne - o_sw) + abs(o_sw - w.o[6][0]) + abs(g - w.g[4][0]);
    float SE = EPS + abs(o_nw - o_se) + abs(o_se - w.o[6][3]) + abs(g - w.g[4][2]);
    float NW_est = o_nw - w.g[1][b];
    float NE_est = o_ne - w.g[1][1 + b];
    float SW_est = o_sw - w.g[3][b];
    float SE_est = o_se - w.g[3][1 + b];
    float P_est = (NW * SE_est + SE * NW_est) / (NW + SE);
    float Q_est = (NE * SW_est + SW * NE_est) / (NE + SW);
    float other = max(g + P_est + (Q_est - P_est) * pq, 0.0);
    chan_put(p, 2 - own, other);
    float mine = w.o[3][1 + b];
    write_sample(p, own == 0 ? vec3(mine, g, other) : vec3(other, g, mine));
}

// For output row y (red or blue column b): r[j][m] and l[j][m], the red and the blue of row
// y - 3 + j at the wide places (one of them the sample's own); d[j][m], the prepared greens of row
// y - 2 + j; e[j][m], the interpolated greens of row y - 1 + j at its red and blue places; v[j][m],
// the discriminators of row y - 1 + j at its greens (only where read).
struct GreenWindow {
    float r[7][4];
    float l[7][4];
    float d[5][3];
    float e[3][3];
    float v[3][3];
};

// Rows y + 3, y + 2 and y + 1 enter.
void green_advance(inout GreenWindow w, int x0, int y, const int b) {
    const int a = 1 - b;
    [[unroll]] for (int j = 0; j < 6; ++j) {
        [[unroll]] for (int m = 0; m < 4; ++m) {
            w.r[j][m] = w.r[j + 1][m];
            w.l[j][m] = w.l[j + 1][m];
        }
    }
    int own = row_colour(y + 3, a);
    [[unroll]] for (int m = 0; m < 4; ++m) {
        ivec2 p = ivec2(wide_at(x0, a, m), y + 3);
        float mine = cfa(p);
        float other = chan(p, 2 - own);
        w.r[6][m] = own == 0 ? mine : other;
        w.l[6][m] = own == 0 ? other : mine;
    }
    [[unroll]] for (int j = 0; j < 4; ++j) {
        [[unroll]] for (int m = 0; m < 3; ++m) {
            w.d[j][m] = w.d[j + 1][m];
        }
    }
    [[unroll]] for (int m = 0; m < 3; ++m) {
        w.d[4][m] = cfa(ivec2(green_at(x0, b, m), y + 2));
    }
    [[unroll]] for (int j = 0; j < 2; ++j) {
        [[unroll]] for (int m = 0; m < 3; ++m) {
            w.e[j][m] = w.e[j + 1][m];
            w.v[j][m] = w.v[j + 1][m];
        }
    }
    // Row y + 1's interpolated greens: at its own red or blue sample (1) and beside row y + 2's
    // green; its discriminators: at its own green (1) and diagonally from rows y's and y + 2's.
    [[unroll]] for (int m = 0; m < 3; ++m) {
        w.e[2][m] = m == 1 || m == 2 - 2 * a ? green(ivec2(red_blue_at(x0, a, m), y + 1)) : 0.0;
        w.v[2][m] = m == 1 || m == 2 * a ? plane_at(S_VH, ivec2(green_at(x0, a, m), y + 1)) : 0.0;
    }
}

// red_blue_at_green_values over the window, and the sample's output pixel.
void green_store(GreenWindow w, int x0, int y, const int b) {
    ivec2 p = ivec2(x0 + 1 - b, y);
    if (!within(p, 11)) {
        return;
    }
    float centre = w.v[1][1];
    float around = 0.25 * (w.v[2][2 - b] + w.v[0][1 - b] + w.v[0][2 - b] + w.v[2][1 - b]);
    float vh = abs(0.5 - around) > abs(0.5 - centre) ? around : centre;
    float g = w.d[2][1];
    float N1 = EPS + abs(g - w.d[0][1]);
    float S1 = EPS + abs(g - w.d[4][1]);
    float W1 = EPS + abs(g - w.d[2][0]);
    float E1 = EPS + abs(g - w.d[2][2]);
    float n_g = w.e[0][1];
    float s_g = w.e[2][1];
    float w_g = w.e[1][1 - b];
    float e_g = w.e[1][2 - b];
    const int v = 2 - b;  // where rows y +- 1 and y +- 3 hold their sample in p's column
    vec2 values;
    [[unroll]] for (int k = 0; k < 2; ++k) {
        float n = k == 0 ? w.r[2][v] : w.l[2][v];
        float s = k == 0 ? w.r[4][v] : w.l[4][v];
        float we = k == 0 ? w.r[3][1] : w.l[3][1];
        float e = k == 0 ? w.r[3][2] : w.l[3][2];
        float sn = abs(n - s);
        float ew = abs(we - e);
        float N = N1 + sn + abs(n - (k == 0 ? w.r[0][v] : w.l[0][v]));
        float S = S1 + sn + abs(s - (k == 0 ? w.r[6][v] : w.l[6][v]));
        float W = W1 + ew + abs(we - (k == 0 ? w.r[3][0] : w.l[3][0]));
        float E = E1 + ew + abs(e - (k == 0 ? w.r[3][3] : w.l[3][3]));
        float V_est = (N * (s - s_g) + S * (n - n_g)) / (N + S);
        float H_est = (E * (we - w_g) + W * (e - e_g)) / (E + W);
        values[k] = max(g + V_est + (H_est - V_est) * vh, 0.0);
    }
    write_sample(p, vec3(values.x, g, values.y));
}

// Six rows fill these windows.
void columns_red_blue_at_red_blue() {
    int x0, y0, y1;
    if (!column_walk_of(x0, y0, y1)) {
        return;
    }
    OtherWindow w;
    [[unroll]] for (int j = 0; j < 7; ++j) {
        [[unroll]] for (int m = 0; m < 4; ++m) {
            w.o[j][m] = 0.0;
        }
    }
    [[unroll]] for (int j = 0; j < 5; ++j) {
        [[unroll]] for (int m = 0; m < 3; ++m) {
            w.g[j][m] = 0.0;
        }
    }
    [[unroll]] for (int j = 0; j < 3; ++j) {
        [[unroll]] for (int m = 0; m < 3; ++m) {
            w.q[j][m] = 0.0;
        }
    }
    COLUMN_WALK(6, other_advance, other_store)
}

void columns_red_blue_at_green() {
    int x0, y0, y1;
    if (!column_walk_of(x0, y0, y1)) {
        return;
    }
    GreenWindow w;
    [[unroll]] for (int j = 0; j < 7; ++j) {
        [[unroll]] for (int m = 0; m < 4; ++m) {
            w.r[j][m] = 0.0;
            w.l[j][m] = 0.0;
        }
    }
    [[unroll]] for (int j = 0; j < 5; ++j) {
        [[unroll]] for (int m = 0; m < 3; ++m) {
            w.d[j][m] = 0.0;
        }
    }
    [[unroll]] for (int j = 0; j < 3; ++j) {
        [[unroll]] for (int m = 0; m < 3; ++m) {
            w.e[j][m] = 0.0;
            w.v[j][m] = 0.0;
        }
    }
    COLUMN_WALK(6, green_advance, green_store)
}
