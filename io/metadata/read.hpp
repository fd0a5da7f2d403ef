#pragma once
// Reading a photo file's Exif metadata, whatever its container.
#include "io/exif/data.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace vantrel_io::metadata {

using exif::ExifData;

// At most this much of a file (or of a RAF's embedded JPEG) is read before the whole file is.
inline constexpr std::uint64_t head_limit = 524'288;

// Nothing on any failure.
std::optional<ExifData> read_exif(const std::filesystem::path& path);

// The capture date as stored ("YYYY:MM:DD HH:MM:SS"): DateTimeOriginal, else DateTime.
std::optional<std::string> read_exif_fields(const std::filesystem::path& path);

// The Orientation of an image held in memory (an embedded JPEG, say).
std::optional<std::uint32_t> read_orientation(std::span<const std::uint8_t> image);

// Turns the ORF and RW2 headers into the TIFF header they stand for, in place.
void patch_tiff_magic(std::span<std::uint8_t> head);

}  // namespace vantrel_io::metadata
