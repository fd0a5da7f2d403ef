#pragma once
// A fingerprint of a stage's output, to hold a faster path to the very bytes of the old one. The
// recorded fingerprints come from the software device; another device may round differently, so
// the comparison runs only there.
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/context.hpp"

namespace irisel::testing {

inline std::uint64_t pixel_hash(const std::vector<float>& values) {
    std::uint64_t h = 1469598103934665603ull;
    for (const float v : values) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &v, 4);
        for (int i = 0; i < 4; ++i) h = (h ^ ((bits >> (8 * i)) & 0xff)) * 1099511628211ull;
    }
    return h;
}

inline bool on_software_device(const GpuContext& context) {
    return context.adapter.info().device_type == gpu::DeviceType::cpu;
}

}  // namespace irisel::testing
