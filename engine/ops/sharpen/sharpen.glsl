// Unsharp mask on perceptual luminance (Y^(1/2.4)). A workgroup sharpens a 32 x 32 block and its
// TAPS-pixel halo: each row is encoded and blurred with a window of taps kept in registers, then
// the columns are walked down with a second window for the vertical blur and the 3 x 3 range.
// Every workgroup value is read about once per use: on a CPU device each workgroup-memory access is
// a scalar load or store per lane, and those were the stage's cost.
// TAPS is set by the module (one module per blur width); READ_ACROSS_TILES marks the module for
// blocks whose halo leaves the output tile's own input tile.
layout(local_size_x = 64, local_size_y = 1, local_size_z = 1) in;
layout(set = 0, binding = 9, rgba16f) uniform writeonly image2D output_tex;
layout(set = 0, binding = 10, std140) uniform SharpenParams {
    vec4 bounds;
    ivec2 origin;
    ivec2 index;
    float tile_size;
    float gain;
    float overshoot;
    float threshold;
    int taps;
    int _pad0;
    int _pad1;
    int _pad2;
    vec4 weights[3];
} params;
// The first block of the dispatched region, in blocks from the tile's corner.
layout(set = 0, binding = 11, std140) uniform SharpenRegion {
    ivec2 first_block;
} region;

const int BLOCK = 32;
const int HALF_BLOCK = BLOCK / 2;
const int SPAN = BLOCK + 2 * TAPS;
const int WINDOW = 2 * TAPS + 1;
const vec3 LUMA = vec3(0.2126, 0.7152, 0.0722);
const float DARK = 1.0 / 65536.0;

shared float encoded[SPAN * SPAN];  // block and halo, row by row
shared float rows[SPAN * BLOCK];    // each span row blurred across the block's columns

float weight(int k) {
    return params.weights[k / 4][k % 4];
}

// p is a position in the output tile.
vec4 input_at(ivec2 p) {
#ifdef READ_ACROSS_TILES
    return neighbour_fetch(params.origin + p, params.bounds, params.tile_size, params.index);
#else
    return texelFetch(t4, p, 0);
#endif
}

void main() {
    int lane = int(gl_LocalInvocationID.x);
    ivec2 block = (ivec2(gl_WorkGroupID.xy) + region.first_block) * BLOCK;
    float w[TAPS + 1];
    [[unroll]] for (int k = 0; k <= TAPS; ++k) {
        w[k] = weight(k);
    }

    // One lane per span row: it encodes the row's pixels in order, keeps the last WINDOW of them in
    // registers (win[j] is the one WINDOW - 1 - j pixels back) and blurs the block's columns as the
    // window passes them. Only the encoded values the 3 x 3 range needs go to workgroup memory.
    if (lane < SPAN) {
        bool range_row = lane >= TAPS - 1 && lane <= TAPS + BLOCK;
        float win[WINDOW];
        for (int x = 0; x < SPAN; ++x) {
            vec4 c = input_at(block - TAPS + ivec2(x, lane));
            float e = pow(max(dot(c.rgb, LUMA), 0.0), 1.0 / 2.4);
            if (range_row && x >= TAPS - 1 && x <= TAPS + BLOCK) {
                encoded[lane * SPAN + x] = e;
            }
            [[unroll]] for (int j = 0; j + 1 < WINDOW; ++j) {
                win[j] = win[j + 1];
            }
            win[WINDOW - 1] = e;
            if (x >= WINDOW - 1) {
                float sum = w[0] * win[TAPS];
                [[unroll]] for (int i = 1; i <= TAPS; ++i) {
                    sum += w[i] * (win[TAPS - i] + win[TAPS + i]);
                }
                rows[lane * BLOCK + x - (WINDOW - 1)] = sum;
            }
        }
    }
    memoryBarrierShared();
    barrier();

    // Lanes 0-31 walk the top half of their column, 32-63 the bottom half. col[j] is the row blur
    // j - TAPS rows from the current row; lo/hi hold the 3-pixel range of the rows above, at and
    // below it.
    int column = lane & (BLOCK - 1);
    int first = (lane / BLOCK) * HALF_BLOCK;
    float col[WINDOW];
    [[unroll]] for (int j = 1; j < WINDOW; ++j) {
        col[j] = rows[(first + j - 1) * BLOCK + column];
    }
    float lo[3];
    float hi[3];
    float centre[3];
    [[unroll]] for (int j = 1; j < 3; ++j) {
        int at = (first + TAPS + j - 2) * SPAN + column + TAPS;
        float a = encoded[at - 1];
        float b = encoded[at];
        float c = encoded[at + 1];
        lo[j] = min(min(a, b), c);
        hi[j] = max(max(a, b), c);
        centre[j] = b;
    }
    ivec2 size = imageSize(output_tex);
    for (int y = first; y < first + HALF_BLOCK; ++y) {
        [[unroll]] for (int j = 0; j + 1 < WINDOW; ++j) {
            col[j] = col[j + 1];
        }
        col[WINDOW - 1] = rows[(y + WINDOW - 1) * BLOCK + column];
        [[unroll]] for (int j = 0; j < 2; ++j) {
            lo[j] = lo[j + 1];
            hi[j] = hi[j + 1];
            centre[j] = centre[j + 1];
        }
        int at = (y + TAPS + 1) * SPAN + column + TAPS;
        float a = encoded[at - 1];
        float b = encoded[at];
        float c = encoded[at + 1];
        lo[2] = min(min(a, b), c);
        hi[2] = max(max(a, b), c);
        centre[2] = b;

        ivec2 gid = block + ivec2(column, y);
        if (gid.x >= size.x || gid.y >= size.y) {
            continue;
        }
        vec4 source = texelFetch(t4, gid, 0);
        float luminance = dot(source.rgb, LUMA);
        if (luminance <= DARK) {
            imageStore(output_tex, gid, to_half(source));
            continue;
        }
        float blurred = w[0] * col[TAPS];
        [[unroll]] for (int i = 1; i <= TAPS; ++i) {
            blurred += w[i] * (col[TAPS - i] + col[TAPS + i]);
        }
        float value = centre[1];
        float low = min(min(lo[0], lo[1]), lo[2]);
        float high = max(max(hi[0], hi[1]), hi[2]);
        float range = high - low;
        float mask = params.threshold <= 0.0 ? 1.0 : smoothstep(params.threshold, 2.0 * params.threshold, range);
        float sharpened = clamp(value + params.gain * mask * (value - blurred), low - params.overshoot * range,
                                high + params.overshoot * range);
        float new_y = pow(max(sharpened, 0.0), 2.4);
        imageStore(output_tex, gid, to_half(vec4(source.rgb * new_y / luminance, source.a)));
    }
}
