#pragma once
// Decoded images turned into the RGBA pixels a pipeline uploads.
#include "records/image/image.hpp"
#include "engine/image.hpp"

namespace vantrel_core::photo {

// Grey, grey and alpha, RGB or RGBA with 16-bit samples.
bool is_sixteen_bit(image::Layout layout);
// Any 16-bit layout as RGBA: grey spread to the three colours, missing alpha opaque.
irisel::RgbaImage16 rgba16_pixels(const image::Image& image);
// Every other layout as 8-bit RGBA (floats clamped into 8 bits).
irisel::RgbaImage8 rgba8_pixels(image::Image image);

}  // namespace vantrel_core::photo
