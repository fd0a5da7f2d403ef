#pragma once
// The format an output path asks for, from its file name's extension.
#include "base/error.hpp"

#include <cstdint>
#include <filesystem>
#include <string>

namespace vantrel_io::export_ {

enum class FileFormat : std::uint8_t { jpeg, png, tiff };

// The text after the last dot of the final component, ASCII lower-cased. No dot, a leading dot
// only, a component that isn't a plain name ("..", none) or an extension that isn't UTF-8 gives
// "jpg"; a name ending in a dot gives "".
std::string output_extension(const std::filesystem::path& path);

// Whether the rendering for this output is read back at 16 bits: every extension but "jpg" and
// "jpeg" (PNG and TIFF keep 16 bits; an unsupported one fails later, at encoding).
bool reads_back_16_bits(const std::filesystem::path& path);

// "jpg"/"jpeg", "png", "tif"/"tiff"; anything else fails with "unsupported export format .{}".
base::Result<FileFormat> file_format(std::string_view extension);

}  // namespace vantrel_io::export_
