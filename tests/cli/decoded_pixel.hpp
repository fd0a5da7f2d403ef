/*
 * Looks up which sample type the image holds and returns three channels as doubles, so one
 * comparison serves 8-bit, 16-bit and float images. x and y must lie inside the image.
 */
#pragma once
// One pixel of a decoded output on the 0..255 scale, whatever its layout and depth.
#include <array>
#include <cstdint>
#include <variant>
#include <vector>

#include "records/image/image.hpp"

namespace tavik_process {

inline std::array<double, 3> pixel(const vantrel_core::image::Image& img, std::uint32_t x, std::uint32_t y) {
    const std::size_t n = vantrel_core::image::channels(img.layout);
    // Widening y first keeps the product from wrapping in 32 bits on large images.
    const std::size_t i = (std::size_t{y} * img.width + x) * n;
    std::array<double, 3> out{};
    for (std::size_t c = 0; c < 3; ++c) {
        // With fewer than three channels the first one is repeated, which gives a gray; a fourth
        // channel is ignored.
        const std::size_t k = n >= 3 ? c : 0;
        // 65535 / 257 is exactly 255. Floats aren't clamped, so 1.2 gives 306.
        if (auto* v8 = std::get_if<std::vector<std::uint8_t>>(&img.samples)) out[c] = (*v8)[i + k];
        else if (auto* v16 = std::get_if<std::vector<std::uint16_t>>(&img.samples)) out[c] = (*v16)[i + k] / 257.0;
        else out[c] = std::get<std::vector<float>>(img.samples)[i + k] * 255.0;
    }
    return out;
}

}  // namespace tavik_process
