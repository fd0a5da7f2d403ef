#pragma once
// The photo decoders as the watermark's image codecs: a graphic file in a format they read is
// decoded with their bounds on what its data can fill, and one whose data ends before its picture
// is refused rather than drawn with a hole in it.
#include <cstddef>
#include <optional>
#include <span>

#include "engine/overlay/raster_codecs.hpp"

namespace vantrel_core::photo {

// JPEG, TIFF, WebP and BMP files; nothing for other formats (PNG is read row by row by the
// watermark itself). No Exif orientation is applied: a graphic is drawn as it is stored.
std::optional<irisel::overlay::RasterDecode> decode_graphic(std::span<const std::byte> file);

// decode_graphic, as Graphic::load takes it.
irisel::overlay::RasterCodecs graphic_codecs();

}  // namespace vantrel_core::photo
