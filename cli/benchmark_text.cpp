/*
 * Works out the preview size with one scale for both sides, the smaller of the two fits.
 */
#include "cli/benchmark_text.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tavik {

std::pair<std::uint32_t, std::uint32_t> preview_size(std::uint32_t width, std::uint32_t height) {
    // A side of 0 counts as 1 here, which avoids dividing by zero.
    const float scale = std::min({1000.0f / static_cast<float>(std::max(width, 1u)),
                                  1000.0f / static_cast<float>(std::max(height, 1u)), 1.0f});
    const auto side = [scale](std::uint32_t v) {
        const double r = std::round(static_cast<double>(static_cast<float>(v) * scale));
        const auto clamped = std::clamp(r, 0.0, static_cast<double>(std::numeric_limits<std::uint32_t>::max()));
        // With 8192 × 1 the short side rounds to 0 and is raised to 1.
        return std::max<std::uint32_t>(static_cast<std::uint32_t>(clamped), 1);
    };
    return {side(width), side(height)};
}

}  // namespace tavik
