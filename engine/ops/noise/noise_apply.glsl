// Full resolution: non-local means on sqrt(Y) (3 x 3 patches, 5 x 5 search), then the chroma
// blended towards the smoothed chroma, upsampled with luminance as guide. Each invocation handles
// ROWS pixels one below the other (8 with luminance: fewer reads of the search window per pixel,
// else 4); a workgroup covers 16 x (4 x ROWS) pixels.
// The software device pays for both sides of every branch and dearly for workgroup barriers, so
// the variants hold only what they use: NOISE_LUMINANCE (0, 1), NOISE_CHROMA (0: off, 1: four
// low-resolution taps read per pixel, 2: the taps under an invocation's pixels read once, for steps
// of 3.9 and more), and NOISE_GROUPS, which workgroups a dispatch covers:
//   0: all of the tile's (no luminance: nothing is read across tiles);
//   1: those whose pixels and halo lie inside the input tile: each invocation reads its window
//      straight from it, no workgroup memory;
//   2: the ring of the others, counted row by row (see ring_group): the roots go through
//      workgroup memory, read across tile borders.
#ifndef NOISE_LUMINANCE
#define NOISE_LUMINANCE 0
#endif
#ifndef NOISE_CHROMA
#define NOISE_CHROMA 0
#endif
#ifndef NOISE_GROUPS
#define NOISE_GROUPS 0
#endif
layout(local_size_x = 16, local_size_y = 4, local_size_z = 1) in;
layout(set = 0, binding = 9, rgba16f) uniform writeonly image2D output_tex;
layout(set = 0, binding = 10, std140) uniform ApplyParams {
    vec4 bounds;
    ivec2 origin;
    ivec2 index;
    float tile_size;
    float strength;
    float keep_detail;
    float color;
    float step;
    int columns;         // workgroups across the tile
    ivec2 interior_end;  // the interior workgroups are [1, interior_end) in x and y
} params;
layout(set = 0, binding = 11) uniform texture2D chroma_tex;
layout(set = 0, binding = 12) uniform sampler chroma_sampler;

const int SEARCH = 2;
const int HALO = 3;
#if NOISE_LUMINANCE
const int ROWS = 8;
#else
const int ROWS = 4;
#endif
const ivec2 GROUP = ivec2(16, 4 * ROWS);
const int INVOCATIONS = 64;
const int SPAN_W = GROUP.x + 2 * HALO;
const int SPAN_H = GROUP.y + 2 * HALO;
const vec3 LUMA = vec3(0.2126, 0.7152, 0.0722);

#if NOISE_LUMINANCE
// The invocation's own 7 x 14 neighbourhood of roots, read once: the search below then indexes it
// with constants only (its loops are unrolled), which keeps it in registers.
const int WINDOW_W = 1 + 2 * HALO;
const int WINDOW_H = ROWS + 2 * HALO;
float window_roots[WINDOW_W * WINDOW_H];

float root_of(vec4 c) {
    return sqrt(max(dot(c.rgb, LUMA), 0.0));
}

// The root at (x, y) from the invocation's first pixel.
float root_at(int x, int y) {
    return window_roots[(y + HALO) * WINDOW_W + x + HALO];
}

// Squared differences of the 3-pixel patch row at (0, y) and at (0, y) + d.
float row_difference(int y, ivec2 d) {
    float sum = 0.0;
    [[unroll]] for (int i = -1; i <= 1; ++i) {
        float a = root_at(i, y) - root_at(i + d.x, y + d.y);
        sum += a * a;
    }
    return sum;
}
#endif

#if NOISE_GROUPS == 2
shared float roots[SPAN_W * SPAN_H];

// The n-th workgroup outside the interior: the top row, then the left and right ends of the
// interior's rows, then the rows below it.
ivec2 ring_group(int n) {
    int columns = params.columns;
    ivec2 end = params.interior_end;
    if (n < columns) {
        return ivec2(n, 0);
    }
    n -= columns;
    int side = 1 + columns - end.x;
    int middle = side * (end.y - 1);
    if (n < middle) {
        int row = n / side;
        int c = n - row * side;
        return ivec2(c == 0 ? 0 : end.x + c - 1, 1 + row);
    }
    n -= middle;
    return ivec2(n % columns, end.y + n / columns);
}
#endif

#if NOISE_CHROMA == 2
// An invocation's pixels share their low-resolution column; at steps of 3.9 and more its ROWS
// pixels fall between TAP_ROWS low-resolution rows from tap_first on. Kept in registers: indexed
// with constants only.
const int TAP_ROWS = ROWS == 8 ? 4 : 3;
vec4 taps[TAP_ROWS * 2];
int tap_first;

// pos: the invocation's first pixel.
void load_taps(vec2 pos) {
    ivec2 size = textureSize(chroma_tex, 0);
    ivec2 base = ivec2(floor(pos / params.step - 0.5));
    tap_first = base.y;
    [[unroll]] for (int k = 0; k < TAP_ROWS; ++k) {
        [[unroll]] for (int i = 0; i < 2; ++i) {
            taps[k * 2 + i] = texelFetch(chroma_tex, clamp(base + ivec2(i, k), ivec2(0), size - 1), 0);
        }
    }
}

// The tap in row tap_first + k, column i (0 or 1) of the invocation's two.
vec4 tap_at(int k, int i) {
    vec4 t = taps[i];
    [[unroll]] for (int m = 1; m < TAP_ROWS; ++m) {
        t = k == m ? taps[m * 2 + i] : t;
    }
    return t;
}
#endif

#if NOISE_CHROMA
vec2 smoothed_chroma(vec2 pos, float guide) {
    ivec2 size = textureSize(chroma_tex, 0);
    vec2 low = pos / params.step - 0.5;
    vec2 base = floor(low);
    vec2 f = low - base;
    vec2 sum = vec2(0.0);
    float total = 0.0;
    [[unroll]] for (int j = 0; j < 2; ++j) {
        [[unroll]] for (int i = 0; i < 2; ++i) {
#if NOISE_CHROMA == 2
            vec4 tap = tap_at(int(base.y) - tap_first + j, i);
#else
            ivec2 q = clamp(ivec2(base) + ivec2(i, j), ivec2(0), size - 1);
            vec4 tap = texelFetch(chroma_tex, q, 0);
#endif
            float b = (i == 0 ? 1.0 - f.x : f.x) * (j == 0 ? 1.0 - f.y : f.y);
            float d = tap.z - guide;
            float w = b * exp(-2.0 * d * d) + 1e-6 * b;
            sum += w * tap.xy;
            total += w;
        }
    }
    if (total < 1e-5) {
        return textureLod(sampler2D(chroma_tex, chroma_sampler), (low + 0.5) / vec2(size), 0.0).xy;
    }
    return sum / total;
}
#endif

void main() {
    ivec2 local = ivec2(gl_LocalInvocationID.xy);
#if NOISE_GROUPS == 1
    ivec2 block = (ivec2(gl_WorkGroupID.xy) + 1) * GROUP;
#elif NOISE_GROUPS == 2
    ivec2 block = ring_group(int(gl_WorkGroupID.x)) * GROUP;
#else
    ivec2 block = ivec2(gl_WorkGroupID.xy) * GROUP;
#endif
#if NOISE_LUMINANCE
#if NOISE_GROUPS == 1
    // Inside the input tile: the window straight from it (the tile starts at bounds + index * size).
    ivec2 own = ivec2(params.bounds.xy) + params.index * int(params.tile_size);
    ivec2 start = params.origin + block + ivec2(local.x, local.y * ROWS) - HALO - own;
    [[unroll]] for (int j = 0; j < WINDOW_H; ++j) {
        [[unroll]] for (int i = 0; i < WINDOW_W; ++i) {
            window_roots[j * WINDOW_W + i] = root_of(texelFetch(t4, start + ivec2(i, j), 0));
        }
    }
#else
    ivec2 corner = params.origin + block - HALO;
    for (int k = local.y * GROUP.x + local.x; k < SPAN_W * SPAN_H; k += INVOCATIONS) {
        roots[k] = root_of(neighbour_fetch(corner + ivec2(k % SPAN_W, k / SPAN_W), params.bounds, params.tile_size, params.index));
    }
    memoryBarrierShared();
    barrier();
    // Shared-memory position of the invocation's first pixel.
    int sx = local.x + HALO;
    int sy = local.y * ROWS + HALO;
    [[unroll]] for (int j = 0; j < WINDOW_H; ++j) {
        [[unroll]] for (int i = 0; i < WINDOW_W; ++i) {
            window_roots[j * WINDOW_W + i] = roots[(sy - HALO + j) * SPAN_W + sx - HALO + i];
        }
    }
#endif
    float smoothed[ROWS];
    {
        float sum[ROWS] = float[ROWS](0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0);
        float total[ROWS] = float[ROWS](0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0);
        float best[ROWS] = float[ROWS](0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0);
        float h = 9.0 * params.strength * params.strength;
        [[unroll]] for (int dy = -SEARCH; dy <= SEARCH; ++dy) {
            [[unroll]] for (int dx = -SEARCH; dx <= SEARCH; ++dx) {
                if (dx == 0 && dy == 0) {
                    continue;
                }
                ivec2 d = ivec2(dx, dy);
                float rd[ROWS + 2];
                [[unroll]] for (int q = 0; q < ROWS + 2; ++q) {
                    rd[q] = row_difference(q - 1, d);
                }
                [[unroll]] for (int r = 0; r < ROWS; ++r) {
                    float w = exp(-(rd[r] + rd[r + 1] + rd[r + 2]) / h);
                    sum[r] += w * root_at(dx, r + dy);
                    total[r] += w;
                    best[r] = max(best[r], w);
                }
            }
        }
        [[unroll]] for (int r = 0; r < ROWS; ++r) {
            float own = max(best[r], 1e-3);
            float centre = root_at(0, r);
            smoothed[r] = mix((sum[r] + own * centre) / (total[r] + own), centre, params.keep_detail);
        }
    }
#endif

#if NOISE_CHROMA == 2
    load_taps(vec2(params.origin + block + ivec2(local.x, local.y * ROWS)) + 0.5);
#endif
    ivec2 size = imageSize(output_tex);
    for (int r = 0; r < ROWS; ++r) {
        ivec2 pixel = block + ivec2(local.x, local.y * ROWS + r);
        if (pixel.x >= size.x || pixel.y >= size.y) {
            continue;
        }
        vec4 source = texelFetch(t4, pixel, 0);
        float y = dot(source.rgb, LUMA);
        if (y <= 1.0 / 65536.0) {
            imageStore(output_tex, pixel, to_half(source));
            continue;
        }
#if NOISE_LUMINANCE
        float root = smoothed[r];
#else
        float root = sqrt(y);
#endif
        vec2 chroma = vec2(source.r, source.b) / y;
#if NOISE_CHROMA
        vec2 pos = vec2(params.origin + pixel) + 0.5;
        chroma = mix(chroma, smoothed_chroma(pos, log2(y)), params.color);
#endif
        float green = (1.0 - 0.2126 * chroma.x - 0.0722 * chroma.y) / 0.7152;
        // Exact: the compiler must not fold sqrt(y) squared into y, which rounds differently.
        precise float level = root * root;
        imageStore(output_tex, pixel, to_half(vec4(level * vec3(chroma.x, green, chroma.y), source.a)));
    }
}
