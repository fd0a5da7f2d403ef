#pragma once
// The saturation level of a raw image, one value per sample of a pixel.
#include "brisco/error.hpp"

#include <cstdint>
#include <vector>

namespace brisco {

struct WhiteLevel {
    std::vector<std::uint32_t> levels;

    // 2^bits - 1 for each of the cpp samples; more than 32 bits is a failed read.
    static BriscoResult<WhiteLevel> from_bits(std::uint32_t bits, std::uint32_t cpp);

    friend bool operator==(const WhiteLevel&, const WhiteLevel&) = default;
};

}  // namespace brisco
