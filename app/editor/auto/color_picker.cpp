/*
 * Averages the usable pixels of an image region in linear light. The overloads for a whole image
 * and for a patch both hand their bounds to the first average, which clamps the far edges and
 * decides whether enough is left to measure.
 */
#include "app/editor/auto/color_picker.hpp"

#include <algorithm>
#include <cmath>

namespace vantrel::editor::color_picker {
namespace {

double linear(std::uint8_t v) {
    const double c = v / 255.0;
    // The sRGB decoding curve: 8-bit values up to 10 fall on its straight part, and 128 gives
    // about 0.216.
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

}  // namespace

std::optional<Colour> average(const vantrel_core::look::RgbaView& image, std::uint32_t x0, std::uint32_t y0,
                              std::uint32_t x1, std::uint32_t y1) {
    if (!image.complete()) return std::nullopt;
    x1 = std::min(x1, image.width);
    y1 = std::min(y1, image.height);
    Colour sum{0, 0, 0};
    std::size_t count = 0;
    for (std::uint32_t y = y0; y < y1; ++y) {
        for (std::uint32_t x = x0; x < x1; ++x) {
            const std::uint8_t* p = image.pixel(x, y);
            // A channel at 255 may have been cut off, which would falsify the ratio between the
            // channels, so the whole pixel is left out. Partly transparent pixels count in full.
            if (p[3] == 0 || p[0] == 255 || p[1] == 255 || p[2] == 255) continue;
            for (int c = 0; c < 3; ++c) sum[c] += linear(p[c]);
            ++count;
        }
    }
    if (count == 0) return std::nullopt;
    for (double& c : sum) c /= static_cast<double>(count);
    // An even patch of value 1 gives about 0.0003 and still passes.
    if (std::max({sum[0], sum[1], sum[2]}) < 1e-4) return std::nullopt;
    return sum;
}

std::optional<Colour> average(const vantrel_core::look::RgbaView& image) {
    return average(image, 0, 0, image.width, image.height);
}

std::optional<Colour> sample_patch(const vantrel_core::look::RgbaView& image, std::uint32_t x, std::uint32_t y) {
    if (x >= image.width || y >= image.height) return std::nullopt;
    // The comparisons keep the unsigned subtraction from wrapping at the left and top edges. The
    // end is exclusive, so x = 10 covers 8 to 12 and x = 0 covers 0 to 2.
    return average(image, x >= 2 ? x - 2 : 0, y >= 2 ? y - 2 : 0, x + 3, y + 3);
}

}  // namespace vantrel::editor::color_picker
