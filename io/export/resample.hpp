#pragma once
// Resampling and output sharpening of exported images (RGBA, 8 or 16 bits per sample).
#include "records/image/image.hpp"

#include <cstdint>

namespace vantrel_io::export_ {

using vantrel_core::image::Image;

// Lanczos filter of radius 3 (widened when shrinking), each channel on its own, edges clamped.
// Takes Rgba8 or Rgba16 and returns the same layout.
Image resize_lanczos3(const Image& image, std::uint32_t width, std::uint32_t height);

// Unsharp mask: a colour sample whose difference d from its Gaussian-blurred value exceeds
// `threshold` (in sample units) becomes sample + d; alpha is left alone. In place.
void unsharp_mask(Image& image, float sigma, float threshold);

}  // namespace vantrel_io::export_
