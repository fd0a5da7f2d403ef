#pragma once
// Shrinking RGBA pixels by area averaging: every output pixel is the mean of the source area it
// covers, partly covered source pixels weighted by the part they cover.
#include <cstdint>
#include <utility>

#include "engine/image.hpp"

namespace vantrel::library::thumbnails {

// The size a w × h image takes to fit within `bound` on its long side: never enlarged, each side
// rounded half away from zero and at least 1.
std::pair<std::uint32_t, std::uint32_t> fitted_size(std::uint32_t width, std::uint32_t height, std::uint32_t bound);

// To width × height (each at most the source's) in one pass over the source; blocks of rows run
// on the data-parallel pool the caller runs in.
irisel::RgbaImage8 area_reduce(const irisel::RgbaImage8& image, std::uint32_t width, std::uint32_t height);
irisel::RgbaImage16 area_reduce(const irisel::RgbaImage16& image, std::uint32_t width, std::uint32_t height);
irisel::RgbaImageF32 area_reduce(const irisel::RgbaImageF32& image, std::uint32_t width, std::uint32_t height);

}  // namespace vantrel::library::thumbnails
