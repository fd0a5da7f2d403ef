#pragma once
// Which camera-vendor extension, if any, serves photos of a camera maker.
#include <optional>
#include <string>
#include <string_view>

namespace vantrel_vendors {

// "fujifilm" when the make, trimmed of white space, is "fujifilm" ignoring ASCII case.
std::optional<std::string> for_make(std::string_view make);

}  // namespace vantrel_vendors
