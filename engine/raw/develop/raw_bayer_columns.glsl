// The discriminators and the green at red and blue samples of a regular pattern in one walk down
// the columns: an invocation takes a pair of columns and a strip of rows, keeps the 9 x 10 samples
// around the pair in registers as it moves down, and reads each sample once instead of the 80
// reads a pair costs the two passes apart (on a CPU device an image read costs far more than the
// arithmetic). The values are the passes' own, in their order: the same results to the bit.
//
// Which column of a pair holds red or blue on even rows (red_blue_column at y = 0): a constant of
// the pipeline, so that every array index below is known when the shader is compiled.
layout(constant_id = 0) const int RB_FIRST = 0;

// Rows walked before a strip's first row: enough to fill every window (the sample rows y - 4 ..
// y + 4, the horizontal filters and the discriminators of the rows above, the low-pass two above).
const int COLUMN_LEAD = 8;

// The strip height of a block: about 128 rows, even, the same for every strip but the last.
int column_strip(int height) {
    int strips = (height + 127) / 128;
    return (((height + strips - 1) / strips) + 1) & ~1;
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

void columns_green() {
    int x0 = 2 * int(gl_GlobalInvocationID.x);
    int strip = column_strip(block_h());
    int y0 = int(gl_GlobalInvocationID.y) * strip;
    if (x0 >= block_w() || y0 >= block_h()) {
        return;
    }
    int y1 = min(y0 + strip, block_h());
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
    // Two rows a turn, an even one first (strips start on even rows), so that each row's red or
    // blue column is a constant.
    for (int y = y0 - COLUMN_LEAD; y < y1; y += 2) {
        column_advance(w, x0, y, RB_FIRST);
        if (y >= y0) {
            column_store(w, x0, y, RB_FIRST);
        }
        column_advance(w, x0, y + 1, 1 - RB_FIRST);
        if (y + 1 >= y0 && y + 1 < y1) {
            column_store(w, x0, y + 1, 1 - RB_FIRST);
        }
    }
}
