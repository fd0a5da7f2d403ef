// Full resolution: non-local means on sqrt(Y) through workgroup memory (3 x 3 patches, 5 x 5
// search), then the chroma blended towards the smoothed chroma, upsampled with luminance as guide.
// Each invocation handles 4 pixels one below the other; a workgroup covers 16 x 16 pixels.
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
} params;
layout(set = 0, binding = 11) uniform texture2D chroma_tex;
layout(set = 0, binding = 12) uniform sampler chroma_sampler;

const int SEARCH = 2;
const int HALO = 3;
const int GROUP = 16;
const int ROWS = 4;
const int SPAN = GROUP + 2 * HALO;
const vec3 LUMA = vec3(0.2126, 0.7152, 0.0722);

shared float roots[SPAN * SPAN];

// The invocation's own 7 x 10 neighbourhood of the shared roots, read once: the search below then
// indexes it with constants only (its loops are unrolled), which keeps it in registers instead of
// reading workgroup memory per tap.
const int WINDOW_W = 1 + 2 * HALO;
const int WINDOW_H = ROWS + 2 * HALO;
float window_roots[WINDOW_W * WINDOW_H];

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

vec2 smoothed_chroma(vec2 pos, float guide) {
    ivec2 size = textureSize(chroma_tex, 0);
    vec2 low = pos / params.step - 0.5;
    vec2 base = floor(low);
    vec2 f = low - base;
    vec2 sum = vec2(0.0);
    float total = 0.0;
    for (int j = 0; j < 2; ++j) {
        for (int i = 0; i < 2; ++i) {
            ivec2 q = clamp(ivec2(base) + ivec2(i, j), ivec2(0), size - 1);
            vec4 tap = texelFetch(chroma_tex, q, 0);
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

void main() {
    ivec2 local = ivec2(gl_LocalInvocationID.xy);
    ivec2 block = ivec2(gl_WorkGroupID.xy) * GROUP;
    // Shared-memory position of the invocation's first pixel.
    int sx = local.x + HALO;
    int sy = local.y * ROWS + HALO;
    float smoothed[ROWS] = float[ROWS](0.0, 0.0, 0.0, 0.0);
    if (params.strength > 0.0) {
        ivec2 corner = params.origin + block - HALO;
        int first = local.y * GROUP + local.x;
        for (int k = first; k < SPAN * SPAN; k += GROUP * ROWS) {
            vec4 c = neighbour_fetch(corner + ivec2(k % SPAN, k / SPAN), params.bounds, params.tile_size, params.index);
            roots[k] = sqrt(max(dot(c.rgb, LUMA), 0.0));
        }
        memoryBarrierShared();
        barrier();
        [[unroll]] for (int j = 0; j < WINDOW_H; ++j) {
            [[unroll]] for (int i = 0; i < WINDOW_W; ++i) {
                window_roots[j * WINDOW_W + i] = roots[(sy - HALO + j) * SPAN + sx - HALO + i];
            }
        }
        float sum[ROWS] = float[ROWS](0.0, 0.0, 0.0, 0.0);
        float total[ROWS] = float[ROWS](0.0, 0.0, 0.0, 0.0);
        float best[ROWS] = float[ROWS](0.0, 0.0, 0.0, 0.0);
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
        float root = params.strength > 0.0 ? smoothed[r] : sqrt(y);
        vec2 chroma = vec2(source.r, source.b) / y;
        if (params.color > 0.0) {
            vec2 pos = vec2(params.origin + pixel) + 0.5;
            chroma = mix(chroma, smoothed_chroma(pos, log2(y)), params.color);
        }
        float green = (1.0 - 0.2126 * chroma.x - 0.0722 * chroma.y) / 0.7152;
        imageStore(output_tex, pixel, to_half(vec4(root * root * vec3(chroma.x, green, chroma.y), source.a)));
    }
}
