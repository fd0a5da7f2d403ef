#pragma once
// Kodak's 65000 compression (DCR files): rows cut into blocks of up to 256 pixels, each block a
// table of 4-bit code lengths followed by the differences, two predictors per block (even and
// odd positions), and the output taken through a curve.
#include "brisco/byte_view.hpp"
#include "brisco/decompressors/lookup_table.hpp"
#include "brisco/error.hpp"
#include "brisco/pixarray.hpp"

#include <cstdint>

namespace brisco::decompressors {

// Decodes width x height samples into `out` (already sized). A block that runs past the input,
// or a predictor outside the curve, fails the decode.
BriscoResult<void> decode_kodak65000(ByteView input, const LookupTable& curve, std::uint64_t width,
                                     std::uint64_t height, PixU16& out);

}  // namespace brisco::decompressors
