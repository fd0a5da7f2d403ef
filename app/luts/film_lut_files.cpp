#include "app/luts/film_lut_files.hpp"

#include <strings.h>

namespace vantrel::luts {
namespace {

bool has_cube_extension(const std::string& name) {
    const auto dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0) return false;
    return strcasecmp(name.c_str() + dot + 1, "cube") == 0;
}

bool holds_cube(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
        if (has_cube_extension(it->path().filename().string())) return true;
    return false;
}

}  // namespace

std::vector<std::string> film_lut_files(const LutDir& lut_dir) {
    std::vector<std::string> names;
    for (const FilmVendor& vendor : kFilmVendors) {
        const auto folder = lut_dir(vendor.folder);
        if (folder && holds_cube(*folder)) names.emplace_back(vendor.display_name);
    }
    return names;
}

}  // namespace vantrel::luts
