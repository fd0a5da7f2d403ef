#pragma once
// Samples of 9 to 15 bits widened to the full 16-bit range.
#include <cstdint>
#include <span>
#include <vector>

namespace brisco::decoders {

// v / (2^bits − 1) × 65535 in single precision, clamped and truncated; one output per input.
std::vector<std::uint16_t> scale_to_16bit(std::span<const std::uint16_t> samples, std::uint32_t bits);

}  // namespace brisco::decoders
