#pragma once
// White balance in the working space (scene-linear Rec.709, D65): a Bradford adaptation from an
// assumed illuminant, given as a reference white and a temperature shift in mired and a tint in
// CIE 1960 Δuv, to D65. All arithmetic in 64-bit floats.
#include <array>
#include <utility>

namespace irisel::white_balance {

using Matrix = std::array<std::array<double, 3>, 3>;  // rows

// Linear Rec.709 to linear Rec.709; the identity when temperature and tint are both 0.
Matrix matrix(double white_reference, double temperature, double tint);

// The (temperature, tint) that make the colour neutral with this reference white.
std::pair<double, double> fit_to_neutral(std::array<double, 3> colour, double white_reference);

// Correlated colour temperature in kelvin and the signed distance Δuv from the locus
// (negative below it, towards magenta).
std::pair<double, double> cct_from_xy(double x, double y);

// Chromaticity of the Planckian locus at T kelvin (1667 to 25000 K).
std::pair<double, double> planck_xy(double kelvin);

}  // namespace irisel::white_balance
