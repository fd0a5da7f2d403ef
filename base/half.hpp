#pragma once
// IEEE 754 binary16 conversion, rounding to nearest even (as the GPU's own conversion does).
#include <cstdint>

namespace base {

std::uint16_t float_to_half(float value);
float half_to_float(std::uint16_t bits);

}  // namespace base
