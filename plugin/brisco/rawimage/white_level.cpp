/*
 * Derives a white level from a bit depth, as the largest value that many bits hold.
 */
#include "brisco/rawimage/white_level.hpp"

namespace brisco {

BriscoResult<WhiteLevel> WhiteLevel::from_bits(std::uint32_t bits, std::uint32_t cpp) {
    if (bits > 32)
        return std::unexpected(BriscoError::decoder_failed(
            fmt::format("Whitelevel can only be calculated for max. 32 bits, but {} bits given", bits)));
    // Shifting in 64 bits keeps 32 valid: it gives 4294967295, and 12 gives 4095.
    const std::uint32_t level = static_cast<std::uint32_t>((std::uint64_t(1) << bits) - 1);
    return WhiteLevel{std::vector<std::uint32_t>(cpp, level)};
}

}  // namespace brisco
