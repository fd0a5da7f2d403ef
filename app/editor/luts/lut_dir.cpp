/*
 * Joins the LUTs folder, "vendor" and the given name, which must be relative: an absolute path
 * replaces what precedes it.
 */
#include "app/editor/luts/lut_dir.hpp"

#include "app/platform/desktop/folders.hpp"

namespace vantrel::luts {

std::optional<std::filesystem::path> lut_dir(std::string_view vendor) {
    auto folder = platform::desktop::luts_folder();
    if (!folder) return std::nullopt;
    return *folder / "vendor" / std::filesystem::path(vendor);
}

}  // namespace vantrel::luts
