#pragma once
#include <cstddef>
#include <cstdint>

namespace vantrel_core::json {

// The kind of the next JSON value, as a reader sees it before reading it.
enum class Kind : std::uint8_t { Null, Bool, Number, String, Array, Object };

// Objects and arrays nest at most this deep; the next level is refused.
inline constexpr std::size_t max_depth = 127;

}  // namespace vantrel_core::json
