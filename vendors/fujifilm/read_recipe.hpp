#pragma once
// A Fujifilm photo's recipe and lens profile, as the photo-opening code asks for them.
#include "engine/ops/lens/lens_parameters.hpp"
#include "vendors/fujifilm/recipe.hpp"

#include <filesystem>
#include <optional>

namespace vantrel_vendors::fujifilm {

// The lens table is handed to the engine's lens-corrections stage as its own parameters.
using irisel::ops::lens::LensKnot;
using irisel::ops::lens::LensParameters;
using irisel::ops::lens::Perspective;

// The recipe reader looks at no more of the embedded JPEG than this.
inline constexpr std::uint64_t recipe_head_limit = 262'144;

struct PhotoRecipe {
    std::optional<LensParameters> lens_table;
    std::optional<Recipe> recipe;
};

// Never an error: a file without them gives two nones.
PhotoRecipe read_recipe(const std::filesystem::path& path);

}  // namespace vantrel_vendors::fujifilm
