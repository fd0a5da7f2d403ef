#pragma once
// The sRGB transfer function undone, for a channel byte, in f32.
#include <cstdint>

namespace vantrel_core::look {

float linear_from_byte(std::uint8_t byte);

}  // namespace vantrel_core::look
