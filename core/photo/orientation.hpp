#pragma once
// The eight Exif orientations applied to decoded pixels.
#include <cstdint>

#include "records/image/image.hpp"

namespace vantrel_core::photo {

// Code 1 (or any value outside 2 to 8) leaves the image as it is; 5 to 8 swap width and height.
image::Image apply_orientation(image::Image image, std::uint32_t code);

}  // namespace vantrel_core::photo
