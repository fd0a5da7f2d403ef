#pragma once
// Which film-simulation vendors have LUTs installed.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::luts {

struct FilmVendor {
    std::string_view folder;
    std::string_view display_name;
};
inline constexpr FilmVendor kFilmVendors[] = {{"fujifilm", "Fujifilm"}};

// The LUT folder of a vendor's folder name, none without a configuration folder.
using LutDir = std::function<std::optional<std::filesystem::path>(std::string_view folder)>;

// Display names of the vendors whose folder holds a ".cube" entry (any letter case).
std::vector<std::string> film_lut_files(const LutDir& lut_dir);

}  // namespace vantrel::luts
