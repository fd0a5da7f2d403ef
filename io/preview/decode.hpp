#pragma once
// Decoding an embedded preview at a reduced DCT scale and turning it upright.
#include "base/error.hpp"
#include "records/image/image.hpp"

#include <cstdint>
#include <span>

namespace vantrel_io::preview {

// 8-bit RGBA (alpha 255), decoded at 1/8, 1/4 or 1/2 when the long side still reaches
// `target_long_side` at that scale, else at full size.
base::Result<vantrel_core::image::Image> decode_jpeg(std::span<const std::uint8_t> bytes,
                                                     std::uint32_t target_long_side);

// The scale M/8 (M from 1 to 8) whose long side is the smallest still at least the target.
unsigned dct_eighths_for(std::uint32_t long_side, std::uint32_t target_long_side);
// 8-bit RGBA decoded at that scale: most of a large photo's decoding is never done.
base::Result<vantrel_core::image::Image> decode_jpeg_at_least(std::span<const std::uint8_t> bytes,
                                                              std::uint32_t target_long_side);

// The image turned upright by its Exif orientation (1-8; any other value leaves it as is).
vantrel_core::image::Image orient(vantrel_core::image::Image image, std::uint16_t orientation);

}  // namespace vantrel_io::preview
