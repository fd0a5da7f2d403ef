#pragma once
// JPEG photos decoded straight at the libjpeg-turbo DCT scale (M/8) whose long side is the
// smallest still at least the bound: most of a 24 MP decode's work is never done.
#include <cstdint>
#include <span>

#include "base/error.hpp"
#include "core/image/image.hpp"

namespace vantrel::library::thumbnails {

struct ScaledJpeg {
    vantrel_core::image::Image image;  // Rgba8, as stored (before orientation)
    std::uint32_t full_width = 0;
    std::uint32_t full_height = 0;
};

// The scale M/8 (M from 1 to 8) with the smallest long side of at least `bound`.
unsigned dct_scale_for(std::uint32_t long_side, std::uint32_t bound);

// Fails for colour spaces other than grey, RGB and YCbCr (the caller then decodes in full).
base::Result<ScaledJpeg> decode_jpeg_at_least(std::span<const std::uint8_t> bytes, std::uint32_t bound);

}  // namespace vantrel::library::thumbnails
