/*
 * Fills the two halves of a photo's result by separate reads of the same path, so a missing recipe
 * doesn't stop the lens table.
 */
#include "vendors/fujifilm/read_recipe.hpp"

#include "vendors/fujifilm/file_head.hpp"
#include "vendors/fujifilm/jpeg.hpp"
#include "vendors/fujifilm/lens_table.hpp"

namespace vantrel_vendors::fujifilm {

PhotoRecipe read_recipe(const std::filesystem::path& path) {
    PhotoRecipe out;
    if (const auto head = read_file_head(path, recipe_head_limit)) out.recipe = jpeg::parse_recipe(*head);
    out.lens_table = read_lens_table(path);
    return out;
}

}  // namespace vantrel_vendors::fujifilm
