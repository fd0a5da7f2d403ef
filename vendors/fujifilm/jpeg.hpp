#pragma once
// The recipe inside the Exif maker notes of a Fujifilm JPEG (or a RAF's embedded JPEG).
#include "vendors/fujifilm/recipe.hpp"

#include <cstdint>
#include <optional>
#include <span>

namespace vantrel_vendors::fujifilm::jpeg {

// The recipe from a buffer holding a JPEG from its start, or the head of a RAF file; none for
// anything malformed, truncated or foreign.
std::optional<Recipe> parse_recipe(std::span<const std::uint8_t> bytes);

}  // namespace vantrel_vendors::fujifilm::jpeg
