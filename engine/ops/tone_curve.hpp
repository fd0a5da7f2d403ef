#pragma once
// Monotone cubic evaluation of tone-curve points and the table the develop pass samples.
#include <vector>

#include "records/edit/develop_parameters.hpp"

namespace irisel::ops::tone_curve {

inline constexpr int kTableSize = 1024;

// Flat beyond the end points; no points is the identity, one point a constant.
float evaluate(const vantrel_core::edit::CurvePoints& curve, float x);

// 1024 entries of (red(m), green(m), blue(m), 1) with m = master(i / 1023).
std::vector<float> bake_table(const vantrel_core::edit::ToneCurve& curve);

}  // namespace irisel::ops::tone_curve
