#pragma once
// YCbCr samples (centred on 16383) to RGB, in place.
#include <cstdint>
#include <span>

namespace brisco {

// Whole pixels of (Y, Cb, Cr); a trailing partial pixel is left alone.
void ycbcr_to_rgb(std::span<std::uint16_t> samples);

}  // namespace brisco
