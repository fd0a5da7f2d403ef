// Smooths the raw bins, normalises them to the tallest interior peak and eases the displayed
// curve towards them. One workgroup, one invocation per bin index.
layout(local_size_x = 256, local_size_y = 1, local_size_z = 1) in;

layout(set = 0, binding = 0, std430) readonly buffer RawBins {
    uint raw_bins[1024];
};
layout(set = 0, binding = 1, std430) buffer DisplayBins {
    float display_bins[1024];
};
layout(set = 0, binding = 2, std140) uniform SmoothBlock {
    float ease;
    float _pad0;
    float _pad1;
    float _pad2;
} params;

const int BIN_COUNT = 256;
const int RADIUS = 5;
const float SIGMA = 1.6;
const float HEADROOM = 1.08;

shared uint peak_bits;

void main() {
    int b = int(gl_LocalInvocationIndex);
    if (b == 0) {
        peak_bits = 0u;
    }
    barrier();
    float smoothed[4];
    for (int ch = 0; ch < 4; ++ch) {
        if (b == 0 || b == BIN_COUNT - 1) {
            smoothed[ch] = float(raw_bins[ch * BIN_COUNT + b]);
            continue;
        }
        float sum = 0.0;
        float weights = 0.0;
        for (int k = -RADIUS; k <= RADIUS; ++k) {
            int j = b + k;
            if (j < 1 || j > BIN_COUNT - 2) {
                continue;
            }
            float w = exp(-float(k * k) / (2.0 * SIGMA * SIGMA));
            sum += w * float(raw_bins[ch * BIN_COUNT + j]);
            weights += w;
        }
        smoothed[ch] = sum / weights;
        // Non-negative floats order like their bit patterns.
        atomicMax(peak_bits, floatBitsToUint(smoothed[ch]));
    }
    barrier();
    float peak = max(uintBitsToFloat(peak_bits) * HEADROOM, 1.0);
    for (int ch = 0; ch < 4; ++ch) {
        uint i = uint(ch * BIN_COUNT + b);
        float target_value = min(smoothed[ch] / peak, 1.0);
        display_bins[i] = display_bins[i] + (target_value - display_bins[i]) * params.ease;
    }
}
