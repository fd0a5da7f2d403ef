#pragma once
// The white-balance colour picker's measurement: the average linear colour around a point.
#include "core/look/auto.hpp"

#include <cstdint>
#include <optional>

namespace vantrel_core::look::color_picker {

// The average over the (2 r + 1)² window around (x, y) (0..1 of width and height), cut at the
// image's edges, of opaque pixels with no channel at 250 or above, scaled so its largest
// channel is 1. None when nothing in the window can be measured.
std::optional<auto_::Colour> sample(const RgbaView& image, float x, float y, std::uint32_t radius);

}  // namespace vantrel_core::look::color_picker
