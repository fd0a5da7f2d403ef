/*
 * Measures the colour under a picker by summing linear channels over a square window and scaling
 * the result to its largest channel. Positions are worked out in signed 64-bit integers, so a
 * window may hang over an edge before it is cut to the image.
 */
#include "core/look/color_picker.hpp"

#include "core/look/srgb_linear.hpp"

#include <algorithm>
#include <cmath>

namespace vantrel_core::look::color_picker {
namespace {

// floor(fraction × size), saturating: NaN and negatives give 0.
std::int64_t centre_index(float fraction, std::uint32_t size) {
    // A fraction of 1 lands one past the last pixel: size 100 gives 100. The cut in sample then
    // leaves columns 98 and 99 for radius 2, and nothing for radius 0.
    const float v = std::floor(fraction * static_cast<float>(size));
    if (!(v > 0)) return 0;
    if (v >= 4294967295.0f) return 4294967295LL;
    return static_cast<std::int64_t>(v);
}

}  // namespace

std::optional<auto_::Colour> sample(const RgbaView& image, float x, float y, std::uint32_t radius) {
    if (!image.complete()) return std::nullopt;
    const std::int64_t cx = centre_index(x, image.width);
    const std::int64_t cy = centre_index(y, image.height);
    const std::int64_t r = radius;
    const std::int64_t top = std::max<std::int64_t>(cy - r, 0);
    const std::int64_t bottom = std::min<std::int64_t>(cy + r, std::int64_t{image.height} - 1);
    const std::int64_t left = std::max<std::int64_t>(cx - r, 0);
    const std::int64_t right = std::min<std::int64_t>(cx + r, std::int64_t{image.width} - 1);
    // An image with no rows or columns also ends here, as its last index is -1.
    if (top > bottom || left > right) return std::nullopt;

    auto_::Colour sum{0, 0, 0};
    std::size_t count = 0;
    for (std::int64_t row = top; row <= bottom; ++row) {
        for (std::int64_t column = left; column <= right; ++column) {
            const std::uint8_t* p = image.pixel(static_cast<std::uint32_t>(column), static_cast<std::uint32_t>(row));
            if (p[3] == 0 || std::max({p[0], p[1], p[2]}) >= 250) continue;
            for (int c = 0; c < 3; ++c) sum[c] += linear_from_byte(p[c]);
            ++count;
        }
    }
    if (count == 0) return std::nullopt;
    // Dividing the sums gives the same ratios as dividing the averages, so count only tells
    // whether any pixel qualified.
    const double s = std::max({std::max(sum[0], 0.0), sum[1], sum[2]});
    // A black window has no ratio between channels to report.
    if (s <= 0.000001) return std::nullopt;
    return auto_::Colour{sum[0] / s, sum[1] / s, sum[2] / s};
}

}  // namespace vantrel_core::look::color_picker
