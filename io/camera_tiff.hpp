#pragma once
// Whether a TIFF-structured file carries camera data that an ordinary image decoder must not
// render: a reduced-resolution first image (the photo lies elsewhere in the file), colour-filter
// or linear-raw sensor data, or a DNG version tag. Such files belong to the RAW engines.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>

namespace vantrel_io {

// Fills `out` from the file's byte `offset` on; false when the file holds fewer bytes.
using ReadAt = std::function<bool(std::uint64_t offset, std::span<std::uint8_t> out)>;

// False for anything that is not a classic TIFF structure; damaged directories end the search
// with what was found so far.
bool holds_camera_data(const ReadAt& read);
bool holds_camera_data(std::span<const std::uint8_t> file);

// Whether a TIFF-structured file of `size` bytes is shorter than its own directories say: a
// directory, or the strips or tiles of one, lie past its end (a file cut short while copied).
bool ends_before_its_data(const ReadAt& read, std::uint64_t size);

// "{EXT} RAW files are not supported" with the upper-cased extension ("TIFF-based" without one).
std::string raw_not_supported_text(const std::filesystem::path& path);

}  // namespace vantrel_io
