/*
 * Arithmetic for reading a large paint canvas through smaller windows, one axis at a time.
 * split_row asks sampled_texels which texels a block of pixels reads, has place_window put a
 * window there, and retries with more blocks until each span fits. part_uv then packs one window
 * per axis for the shaders. Nothing here keeps state.
 */
#include "engine/shaders/paint_part.hpp"

#include <algorithm>
#include <cmath>

namespace irisel::shaders {

std::uint32_t power_of_two_at_least(std::uint32_t n) {
    // Zero gives 1. Above 2^31 the result stops at 2^31, as another shift would wrap to 0 and
    // never end the loop.
    std::uint32_t p = 1;
    while (p < n && p < (1u << 31)) p <<= 1;
    return p;
}

Window place_window(std::int64_t lo, std::uint32_t count, std::uint32_t side) {
    if (count <= side) return {0, count, true};
    // With count 1500 and side 1024, a start of 900 moves back to 476, so the window ends on texel
    // 1499.
    const std::int64_t last = std::int64_t{count} - side;
    return {static_cast<std::uint32_t>(std::clamp<std::int64_t>(lo, 0, last)), side, false};
}

TexelSpan sampled_texels(std::uint32_t first, std::uint32_t end, std::uint32_t pixels, std::uint32_t count) {
    const double scale = static_cast<double>(count) / std::max(pixels, 1u);
    // Left texel of the bilinear pair around a pixel's centre. Pixels 0 to 100 of 400 over 200
    // texels give -1 and 49, which widen and clamp to 0 and 51.
    const auto texel = [&](double pixel) { return static_cast<std::int64_t>(std::floor((pixel + 0.5) * scale - 0.5)); };
    const std::int64_t last = std::int64_t{count} - 1;
    return {std::clamp<std::int64_t>(texel(first) - 1, 0, last),
            std::clamp<std::int64_t>(texel(std::max(end, first + 1) - 1.0) + 2, 0, last)};
}

std::vector<BlockSpan> split_row(std::uint32_t start, std::uint32_t length, std::uint32_t pixels, std::uint32_t count,
                                 std::uint32_t side) {
    for (std::uint32_t parts = 1;; ++parts) {
        std::vector<BlockSpan> blocks;
        bool fits = true;
        for (std::uint32_t k = 0; k < parts && fits; ++k) {
            // The 64-bit product cannot overflow, and each block starts where the previous one
            // ended: length 10 in 3 parts gives 0-3, 3-6, 6-10.
            const std::uint32_t first = static_cast<std::uint32_t>(std::uint64_t{length} * k / parts);
            const std::uint32_t end = static_cast<std::uint32_t>(std::uint64_t{length} * (k + 1) / parts);
            const TexelSpan span = sampled_texels(start + first, start + end, pixels, count);
            const Window window = place_window(span.lo, count, side);
            fits = window.whole || (span.lo >= window.origin && span.hi < std::int64_t{window.origin} + window.size);
            blocks.push_back({first, end, window, span});
        }
        // A block of one pixel always fits a window of 4 texels or more.
        if (fits || parts >= length) return blocks;
    }
}

PartUv part_uv(const Window& x, std::uint32_t count_x, const Window& y, std::uint32_t count_y) {
    PartUv out;
    out.count[0] = static_cast<float>(count_x);
    out.count[1] = static_cast<float>(count_y);
    out.origin[0] = static_cast<float>(x.origin);
    out.origin[1] = static_cast<float>(y.origin);
    out.inv_size[0] = 1.0f / static_cast<float>(x.size);
    out.inv_size[1] = 1.0f / static_cast<float>(y.size);
    out.whole[0] = x.whole ? 1u : 0u;
    out.whole[1] = y.whole ? 1u : 0u;
    return out;
}

}  // namespace irisel::shaders
