#pragma once
// Our Exif reader: finds the Exif block of a container held in memory and parses it.
#include "io/exif/data.hpp"

#include <cstdint>
#include <expected>
#include <span>

namespace vantrel_io::exif {

// Strict: the first error ends the parse. Lenient: damaged fields and sub-IFDs are skipped and,
// when any were, the result is a `partial` error carrying the data and what was skipped.
enum class Mode : std::uint8_t { strict, lenient };

using Result = std::expected<ExifData, Error>;

// TIFF, JPEG, PNG, HEIF (an ISO-BMFF file with the brand mif1 or msf1) and WebP, recognised by
// their content; anything else fails with "Unknown image format".
Result read_from_container(std::span<const std::uint8_t> bytes, Mode mode);

// A bare Exif block in TIFF form ("II"/"MM", 42, the IFD chain).
Result read_raw(std::span<const std::uint8_t> tiff, Mode mode);

}  // namespace vantrel_io::exif
