/*
 * Derives the output format from a path in two steps: output_extension gives lower-case text, and
 * file_format maps it to a format or fails.
 */
#include "io/export/output_format.hpp"

#include "base/unicode.hpp"

#include <fmt/format.h>

namespace vantrel_io::export_ {

std::string output_extension(const std::filesystem::path& path) {
    const std::string name = path.filename().native();
    // Without this test ".." would count as a name ending in a dot and give an empty extension.
    if (name.empty() || name == "." || name == "..") return "jpg";
    const auto dot = name.rfind('.');
    // A name such as ".png" is a hidden file without an extension.
    if (dot == std::string::npos || dot == 0) return "jpg";
    std::string extension = name.substr(dot + 1);
    if (!base::is_valid_utf8(extension)) return "jpg";
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return extension;
}

bool reads_back_16_bits(const std::filesystem::path& path) {
    const std::string extension = output_extension(path);
    return extension != "jpg" && extension != "jpeg";
}

// Matches exactly, so "PNG" fails unless lower-cased first, as output_extension does.
base::Result<FileFormat> file_format(std::string_view extension) {
    if (extension == "jpg" || extension == "jpeg") return FileFormat::jpeg;
    if (extension == "png") return FileFormat::png;
    if (extension == "tif" || extension == "tiff") return FileFormat::tiff;
    return base::fail(fmt::format("unsupported export format .{}", extension));
}

}  // namespace vantrel_io::export_
