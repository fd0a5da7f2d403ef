/*
 * Produces the decoders' shared error texts and builds black levels, white levels and fallback
 * white balance from plain numbers. The level helpers widen 16-bit inputs to the 32-bit entries
 * that the level types take.
 */
#include "brisco/failures.hpp"

#include "base/log.hpp"

#include <limits>

namespace brisco {

namespace failures {
BriscoError tiles_split() { return BriscoError::decoder_failed("Unable to divide source image into tiles"); }
BriscoError cr2_invalid_model_id() { return BriscoError::decoder_failed("CR2: invalid model id"); }
BriscoError uncompressed_image() { return BriscoError::decoder_failed("Failed to read uncompressed image"); }
BriscoError canon_jpeg(std::string_view e) {
    return BriscoError::decoder_failed(fmt::format("Failed to read JPEG image: {}", e));
}
BriscoError jpeg(std::string_view e) { return BriscoError::decoder_failed(fmt::format("Failed to read JPEG: {}", e)); }
// This function and the two below return bare text, so a caller still has to wrap it, for instance
// with fail().
std::string cr3_raw(std::string_view e) { return fmt::format("Failed to decode raw: {}", e); }
std::string crx_plane_count(std::size_t planes, std::size_t tile) {
    return fmt::format("Invalid plane count {} (expected 4) for tile {}", planes, tile);
}
std::string box_not_found(std::string_view box) { return fmt::format("{} box not found, corrupt file?", box); }
}  // namespace failures

BriscoResult<Blacklevel> arw_black_level(std::size_t cpp, std::size_t width, std::size_t height,
                                         std::array<std::uint16_t, 4> values) {
    // One sample per pixel uses all four values, in the order given.
    if (cpp == 1) {
        const std::array<std::uint32_t, 4> levels{values[0], values[1], values[2], values[3]};
        return Blacklevel::create(levels, width, height, 1);
    }
    if (cpp == 3) {
        // The cast keeps the low 16 bits of the doubled value: 512 gives 1024, but 40000 gives
        // 80000 - 65536 = 14464. The other three values are not used.
        const std::uint32_t level = static_cast<std::uint16_t>(values[0] * 2u);
        const std::array<std::uint32_t, 3> levels{level, level, level};
        // A 1 x 1 pattern with three components, so the same level applies to each sample of every
        // pixel.
        return Blacklevel::create(levels, 1, 1, 3);
    }
    return std::unexpected(BriscoError::decoder_failed(fmt::format("ARW: Unsupported cpp: {}", cpp)));
}

// Returns no error value, so the caller must make sure beforehand that the dimensions fit four
// levels.
Blacklevel black_level_2x2(std::size_t width, std::size_t height, std::array<std::uint16_t, 4> values) {
    const std::array<std::uint32_t, 4> levels{values[0], values[1], values[2], values[3]};
    return Blacklevel::create(levels, width, height, 1);
}

// A count of zero gives an empty list.
WhiteLevel white_level_repeat(std::size_t count, std::uint16_t value) {
    return WhiteLevel{std::vector<std::uint32_t>(count, value)};
}

namespace decoders::cr3 {
std::array<float, 4> wb_coefficients() {
    base::log::warn("brisco::decoders::cr3", "No WB info in CR3 metadata found, fallback to 1.0 coefficients");
    // NaN compares unequal even to itself, so test the fourth coefficient with std::isnan;
    // arithmetic with it gives NaN again.
    return {1.0f, 1.0f, 1.0f, std::numeric_limits<float>::quiet_NaN()};
}
}  // namespace decoders::cr3

}  // namespace brisco
