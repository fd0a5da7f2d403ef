#pragma once
// A recipe as short lines of text: the film first, then the settings that aren't neutral.
#include "vendors/fujifilm/recipe.hpp"

#include <string>
#include <vector>

namespace vantrel_vendors::fujifilm {

std::vector<std::string> recipe_summary(const Recipe& recipe);

}  // namespace vantrel_vendors::fujifilm
