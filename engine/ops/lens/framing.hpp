#pragma once
// Framing of the lens corrections on the CPU: the zoom at which the perspective-corrected frame is
// covered by the source, and the radial profile scaled so that no border pixel samples beyond it.
#include <array>

#include "engine/ops/lens/lens_parameters.hpp"

namespace irisel::ops::lens {

// The output-to-source homography on offsets from the image centre, row-major.
std::array<double, 9> perspective_homography(double vertical, double horizontal, double width, double height,
                                             double zoom);

LensParameters fit_radial_profile(LensParameters parameters, float aspect);

}  // namespace irisel::ops::lens
