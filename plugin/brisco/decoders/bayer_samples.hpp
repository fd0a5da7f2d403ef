#pragma once
// A raw image from a 2 x 2 mosaic of one sample per pixel, with the camera's pattern, four
// black levels and no explicit white level.
#include "brisco/camera/camera.hpp"
#include "brisco/error.hpp"
#include "brisco/pixarray.hpp"
#include "brisco/rawimage/rawimage.hpp"

#include <array>
#include <cstdint>

namespace brisco::decoders {

BriscoResult<RawImage> from_bayer_samples(const Camera& camera, std::array<float, 4> wb_coeffs,
                                          std::array<std::uint32_t, 4> black_levels, PixU16 image, bool dummy);

}  // namespace brisco::decoders
