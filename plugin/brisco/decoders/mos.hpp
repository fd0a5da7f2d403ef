#pragma once
// Pieces of the Leaf MOS decoder that stand on their own.
#include "brisco/byte_view.hpp"
#include "brisco/error.hpp"
#include "brisco/pixarray.hpp"

#include <array>
#include <cstdint>
#include <span>

namespace brisco::decoders::mos {

// The lossless JPEG image cut into restart bands of eight rows; with `dummy` nothing is decoded.
BriscoResult<PixU16> decode_ljpeg(ByteView data, std::uint64_t width, std::uint64_t height, bool dummy);

// The white balance of the "NeutObj_neutrals" text in the Leaf metadata: four numbers, one per
// line, giving [n0 / n1, n0 / n2, n0 / n3, NaN]; anything else gives four NaN.
std::array<float, 4> neutral_white_balance(std::span<const std::uint8_t> leaf_metadata);

}  // namespace brisco::decoders::mos
