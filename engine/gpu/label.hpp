#pragma once
// How an object's label appears in error texts.
#include <string>

namespace irisel::gpu {

inline std::string quoted_label(const std::string& label) { return "\"" + label + "\""; }

}  // namespace irisel::gpu
