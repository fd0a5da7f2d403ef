#pragma once
// A recipe as develop parameters: the camera's look imitated by the develop stage.
#include "records/edit/develop_parameters.hpp"
#include "vendors/fujifilm/recipe.hpp"

#include <cstdint>
#include <memory>

namespace vantrel_vendors::fujifilm {

using vantrel_core::edit::DevelopParameters;

// Without a film LUT: only the white-balance shift and the dynamic range carry over.
DevelopParameters look_parameters(const Recipe& recipe);

// With the film's LUT (moved into `look`): colour, tone, colour chrome, clarity and grain too.
// `size` is the photo's size in pixels, used only to scale the grain.
DevelopParameters look_parameters_with_lut(const Recipe& recipe, std::shared_ptr<const irisel::Lut> lut,
                                           std::uint32_t size);

}  // namespace vantrel_vendors::fujifilm
