#pragma once
// Colour measurements on an 8-bit sRGB rendering for the white balance: averages in linear light
// that leave out transparent and clipped pixels.
#include "core/look/rgba_view.hpp"

#include <array>
#include <optional>

namespace vantrel::editor::color_picker {

// Linear-light red, green and blue.
using Colour = std::array<double, 3>;

// The average of the region x0 ≤ x < x1, y0 ≤ y < y1 (clamped to the image); none when no
// usable pixel is left or the average is black.
std::optional<Colour> average(const vantrel_core::look::RgbaView& image, std::uint32_t x0, std::uint32_t y0,
                              std::uint32_t x1, std::uint32_t y1);
// The same over the whole image.
std::optional<Colour> average(const vantrel_core::look::RgbaView& image);
// The 5 × 5 patch around the pixel (radius 2).
std::optional<Colour> sample_patch(const vantrel_core::look::RgbaView& image, std::uint32_t x, std::uint32_t y);

}  // namespace vantrel::editor::color_picker
