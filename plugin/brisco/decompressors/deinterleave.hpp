#pragma once
// Rebuilds an image stored as four sub-images (even/odd rows x even/odd columns), the layout of
// DNG images interleaved by 2 in both directions.
#include "brisco/error.hpp"
#include "brisco/pixarray.hpp"

namespace brisco {

// Sub-image A (even rows, even columns) starts at sample 0, B (even rows, odd columns) at W / 2,
// C (odd rows, even columns) at L / 2 and D at W / 2 + L / 2, all with a row stride of W.
// An uninitialised array comes back as a copy; an array too small for the four offsets fails.
BriscoResult<PixU16> deinterleave_2x2(const PixU16& array);

}  // namespace brisco
