/*
 * Turns a path into the lower-case key that extension tables are searched with.
 */
#include "io/extension.hpp"

#include "base/unicode.hpp"

namespace vantrel_io {

std::optional<std::string> lower_extension(const std::filesystem::path& path) {
    const std::string name = path.filename().native();
    if (name.empty() || name == "..") return std::nullopt;
    const auto dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0) return std::nullopt;
    // For "a.b.JPG" this takes "JPG"; for "photo." the start equals the length, which substr
    // accepts, giving an empty string.
    std::string extension = name.substr(dot + 1);
    if (!base::is_valid_utf8(extension)) return std::nullopt;
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return extension;
}

}  // namespace vantrel_io
