#pragma once
// Putting an Exif block into an encoded JPEG or PNG file.
#include "base/error.hpp"

#include <cstdint>
#include <span>
#include <vector>

namespace vantrel_io::export_ {

// The largest block an APP1 segment holds (its length field counts 8 bytes besides the block).
inline constexpr std::size_t max_jpeg_exif = 65527;

// FF D8, an APP1 "Exif" segment with the block, then the encoded data from its third byte on.
base::Result<std::vector<std::uint8_t>> insert_jpeg_exif(std::span<const std::uint8_t> jpeg,
                                                         std::span<const std::uint8_t> block);

// An eXIf chunk right after the IHDR chunk (at byte 33).
base::Result<std::vector<std::uint8_t>> insert_png_exif(std::span<const std::uint8_t> png,
                                                        std::span<const std::uint8_t> block);

}  // namespace vantrel_io::export_
