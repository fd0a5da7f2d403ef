/*
 * Cleans one ASCII component; its NULs go first, so the trim can reach white space that stood
 * before them, while NULs in the middle stay.
 */
#include "io/metadata/ascii.hpp"

#include "base/unicode.hpp"

namespace vantrel_io::metadata {

std::string ascii_text(std::string_view component) {
    const std::string text = base::lossy_utf8(component);
    std::string_view view = text;
    const auto first = view.find_first_not_of('\0');
    // Empty or all NULs: substr must not be given npos.
    if (first == std::string_view::npos) return {};
    view = view.substr(first, view.find_last_not_of('\0') - first + 1);
    return std::string(base::trim_white_space(view));
}

}  // namespace vantrel_io::metadata
