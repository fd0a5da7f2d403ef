/*
 * Checks the margins against the image size by subtraction alone, so no unsigned sum can wrap.
 */
#include "brisco/margins.hpp"

namespace brisco {

BriscoResult<Rect> rect_from_margins(std::uint64_t width, std::uint64_t height, std::uint64_t left, std::uint64_t top,
                                     std::uint64_t right, std::uint64_t bottom) {
    // Width 100 with left 60 and right 50 fails, as 60 > 50; left 50 passes with width 0.
    if (right > width || left > width - right)
        return std::unexpected(BriscoError::decoder_failed("assertion failed: p1.x <= p2.x"));
    if (bottom > height || top > height - bottom)
        return std::unexpected(BriscoError::decoder_failed("assertion failed: p1.y <= p2.y"));
    return Rect{Point{left, top}, Dim2{width - right - left, height - bottom - top}};
}

}  // namespace brisco
