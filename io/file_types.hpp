#pragma once
// What a file is, for the whole program: a photo the library lists, a camera RAW file, a HEIF.
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "io/extension.hpp"

namespace vantrel_io {

bool is_image_file(const std::filesystem::path& path);
bool is_heif_file(const std::filesystem::path& path);
bool is_raw_extension(const std::filesystem::path& path);

// A RAW file by its first bytes (the RAF signature), else by its extension, else by camera data
// in a TIFF structure (see camera_tiff.hpp). Never fails.
bool read_magic(const std::filesystem::path& path);
// The first two of those: a file that says it is a RAW file.
bool announced_raw(const std::filesystem::path& path);

// The RAW extensions, lower case, for lists that name them (file choosers, card listings).
std::span<const std::string_view> raw_file_extensions();

}  // namespace vantrel_io
