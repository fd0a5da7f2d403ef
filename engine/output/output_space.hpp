#pragma once
#include <cstdint>

namespace irisel {

// The colour space of an output: the values both fields of an output transform take.
enum class OutputSpace : std::uint32_t { srgb = 0, display_p3 = 1 };

}  // namespace irisel
