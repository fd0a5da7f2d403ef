// Pixels that don't compress, the same for the same seed: a PNG of them is as large as they are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace test_support {

inline std::vector<std::uint8_t> noise_pixels(std::size_t n, std::uint32_t seed) {
    std::vector<std::uint8_t> out(n);
    for (auto& v : out) {
        seed = seed * 1664525u + 1013904223u;
        v = static_cast<std::uint8_t>(seed >> 24);
    }
    return out;
}

}  // namespace test_support
