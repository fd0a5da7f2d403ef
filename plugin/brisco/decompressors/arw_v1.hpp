#pragma once
// The oldest compressed layout of Sony ARW files: the sensor column by column (right to left),
// even rows then odd rows, as one running sum of prefix-coded differences.
#include "brisco/byte_view.hpp"
#include "brisco/error.hpp"
#include "brisco/pixarray.hpp"

#include <cstdint>

namespace brisco::arw {

// Fails with "Can't refill bitpump, buffer exhausted" when the stream ends inside a code.
BriscoResult<PixU16> decompress_v1(ByteView input, std::uint64_t w, std::uint64_t h, bool dummy);

}  // namespace brisco::arw
