#pragma once
#include <cstddef>
#include <cstdint>

namespace irisel::buffer {

// IEEE binary16 with round-to-nearest-even, the same bits as base::float_to_half (NaN stays a
// NaN); uses the CPU's conversion instructions when it has them.
void floats_to_halves(const float* in, std::uint16_t* out, std::size_t count);

}  // namespace irisel::buffer
