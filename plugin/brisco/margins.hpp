#pragma once
// The rectangle between four margins of an image.
#include "brisco/error.hpp"
#include "brisco/pixarray.hpp"

#include <cstdint>

namespace brisco {

// Origin (left, top), size (width - right - left, height - bottom - top). Margins that don't fit
// fail with "assertion failed: p1.x <= p2.x" or "assertion failed: p1.y <= p2.y"; nothing wraps.
BriscoResult<Rect> rect_from_margins(std::uint64_t width, std::uint64_t height, std::uint64_t left, std::uint64_t top,
                                     std::uint64_t right, std::uint64_t bottom);

}  // namespace brisco
