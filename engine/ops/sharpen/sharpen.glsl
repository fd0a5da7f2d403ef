// Unsharp mask on perceptual luminance (Y^(1/2.4)): the workgroup's 16 x 16 pixels and a 9-pixel
// halo are encoded into workgroup memory and blurred separably there.
layout(local_size_x = 16, local_size_y = 16, local_size_z = 1) in;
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

const int GROUP = 16;
const int HALO = 9;
const int SPAN = GROUP + 2 * HALO;
const vec3 LUMA = vec3(0.2126, 0.7152, 0.0722);
const float DARK = 1.0 / 65536.0;

shared float encoded[SPAN * SPAN];
shared float rows[SPAN * GROUP];

float weight(int k) {
    return params.weights[k / 4][k % 4];
}

float e(int x, int y) {
    return encoded[y * SPAN + x];
}

void main() {
    ivec2 local = ivec2(gl_LocalInvocationID.xy);
    int first = local.y * GROUP + local.x;
    ivec2 corner = params.origin + ivec2(gl_WorkGroupID.xy) * GROUP - HALO;
    for (int k = first; k < SPAN * SPAN; k += GROUP * GROUP) {
        vec4 c = neighbour_fetch(corner + ivec2(k % SPAN, k / SPAN), params.bounds, params.tile_size, params.index);
        encoded[k] = pow(max(dot(c.rgb, LUMA), 0.0), 1.0 / 2.4);
    }
    memoryBarrierShared();
    barrier();
    for (int k = first; k < SPAN * GROUP; k += GROUP * GROUP) {
        int x = k % GROUP + HALO;
        int y = k / GROUP;
        float sum = weight(0) * e(x, y);
        for (int i = 1; i <= params.taps; ++i) {
            sum += weight(i) * (e(x - i, y) + e(x + i, y));
        }
        rows[k] = sum;
    }
    memoryBarrierShared();
    barrier();

    ivec2 gid = ivec2(gl_GlobalInvocationID.xy);
    ivec2 size = imageSize(output_tex);
    if (gid.x >= size.x || gid.y >= size.y) {
        return;
    }
    vec4 source = texelFetch(t4, gid, 0);
    float y = dot(source.rgb, LUMA);
    if (y <= DARK) {
        imageStore(output_tex, gid, to_half(source));
        return;
    }
    int row = local.y + HALO;
    float blurred = weight(0) * rows[row * GROUP + local.x];
    for (int i = 1; i <= params.taps; ++i) {
        blurred += weight(i) * (rows[(row - i) * GROUP + local.x] + rows[(row + i) * GROUP + local.x]);
    }
    ivec2 c = local + HALO;
    float value = e(c.x, c.y);
    float lo = value;
    float hi = value;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            float v = e(c.x + dx, c.y + dy);
            lo = min(lo, v);
            hi = max(hi, v);
        }
    }
    float range = hi - lo;
    float mask = params.threshold <= 0.0 ? 1.0 : smoothstep(params.threshold, 2.0 * params.threshold, range);
    float sharpened = clamp(value + params.gain * mask * (value - blurred), lo - params.overshoot * range,
                            hi + params.overshoot * range);
    float new_y = pow(max(sharpened, 0.0), 2.4);
    imageStore(output_tex, gid, to_half(vec4(source.rgb * new_y / y, source.a)));
}
