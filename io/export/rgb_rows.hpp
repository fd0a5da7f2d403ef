#pragma once
// Rows of an RGB or RGBA image as the encoders take them: three samples per pixel, alpha dropped.
#include "records/image/image.hpp"

#include <cstdint>

namespace vantrel_io::export_ {

using vantrel_core::image::Image;

// Rgb8, Rgba8, Rgb16 and Rgba16 are what the encoders read.
bool encodable(const Image& image);

// Row y as 8-bit samples (16-bit ones scaled with rounding).
void rgb8_row(const Image& image, std::uint32_t y, std::uint8_t* out);
// Row y as 16-bit samples (8-bit ones × 257).
void rgb16_row(const Image& image, std::uint32_t y, std::uint16_t* out);

}  // namespace vantrel_io::export_
