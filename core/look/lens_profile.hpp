#pragma once
// The lens stage's parameters for one photo: the camera's own lens table (or a neutral profile)
// bent by the edit's lens sliders, plus the perspective angles.
#include "records/edit/edit.hpp"
#include "engine/ops/lens/lens_parameters.hpp"

#include <span>

namespace vantrel_core::look::lens {

using irisel::ops::lens::LensKnot;
using irisel::ops::lens::LensParameters;

// Ten knots at radius √(i / 8), changing nothing: the profile the sliders bend when the photo
// brings no table of its own.
std::vector<LensKnot> default_profile();

// `table` is the camera's lens table; an empty one counts as none. `aspect` is the image's
// width / max(height, 1). With no table and every slider at exactly 0 the result is the
// neutral value (no knots, zoom 0); otherwise it is framed by the engine's
// fit_radial_profile.
LensParameters parameters_from_profile(std::span<const LensKnot> table, const edit::LensSliders& sliders,
                                       float aspect);

}  // namespace vantrel_core::look::lens
