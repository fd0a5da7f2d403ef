#pragma once
// Deflate-compressed floating-point tiles: zlib data, the floating-point predictor undone per
// row, 16-, 24- or 32-bit floats widened to f32.
#include "brisco/error.hpp"
#include "brisco/tiles.hpp"

#include <cstdint>
#include <span>

namespace brisco::decompressors {

class DeflateDecompressor {
public:
    // Predictors 3, 34894 and 34895 (byte differencing over 1, 2 or 4 pixels).
    static BriscoResult<DeflateDecompressor> create(std::uint64_t samples_per_pixel, std::uint32_t predictor,
                                                    std::uint32_t bits_per_sample);

    std::uint64_t stride() const { return stride_; }
    std::uint32_t bits_per_sample() const { return bps_; }

    // Inflates one tile into its window: rows of window.row_len samples.
    BriscoResult<void> decode(std::span<const std::uint8_t> tile, const TileWindow<float>& window) const;

private:
    std::uint64_t stride_ = 0;
    std::uint32_t bps_ = 0;
};

// DNG's 24-bit float: sign, 7 exponent bits (bias 63), 16 mantissa bits.
float fp24_to_f32(std::uint32_t bits);

}  // namespace brisco::decompressors
