#pragma once
// One JPEG XL stream (a strip or a tile) through libjxl: the colour samples of its first frame,
// taken in stream order and cut into the output's rows.
#include "brisco/error.hpp"
#include "brisco/tiles.hpp"

#include <cstdint>
#include <span>

namespace brisco::decompressors {

constexpr std::uint64_t JXL_MAX_SAMPLES = std::uint64_t(1) << 29;

// bits: the directory's BitsPerSample: 8 widens bytes to 16 bits, 9 to 16 takes 16-bit values
// unchanged. Fills every row of `out`. `most_samples`: what the strip or tile may hold (a whole
// strip of RowsPerStrip rows, a whole tile); a frame that declares more is refused.
BriscoResult<void> decode_jpegxl(std::span<const std::uint8_t> bytes, const TileWindow<std::uint16_t>& out,
                                 std::uint32_t bits, std::uint64_t most_samples = UINT64_MAX);

// Decodes the stream as decode_jpegxl would into `rows` rows of `row_len` samples and throws
// its samples away: decode_jpegxl's error, if any.
BriscoResult<void> check_jpegxl(std::span<const std::uint8_t> bytes, std::uint32_t bits, std::uint64_t rows,
                                std::uint64_t row_len, std::uint64_t most_samples = UINT64_MAX);

}  // namespace brisco::decompressors
