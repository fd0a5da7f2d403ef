#pragma once
// Where a vendor's downloaded colour-profile pack lives.
#include <filesystem>
#include <optional>
#include <string_view>

namespace vantrel::luts {

// "LUTs/vendor/<vendor>" in the configuration folder; none without one. Nothing is created.
std::optional<std::filesystem::path> lut_dir(std::string_view vendor);

}  // namespace vantrel::luts
