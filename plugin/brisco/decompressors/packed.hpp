#pragma once
// Unpackers of uncompressed samples stored at one fixed size and byte order: 8, 10, 12, 16 and
// 1 to 15 bits into u16, half, 24-bit and single floats into f32. Each comes in three forms:
// strip (consecutive whole rows from a strip's bytes), row (one row out of the whole image's
// bytes) and tile (a window of the image buffer from a tile's bytes). Every call checks its
// input length first and then never reads past it; errors are texts such as
// "unpack_10be(): buffer too short (14 < 15)".
#include "brisco/byte_view.hpp"
#include "brisco/endian.hpp"

#include <cstdint>
#include <expected>
#include <span>
#include <string>

namespace brisco::packed {

struct PackedScheme {
    std::uint32_t bits = 0;
    Endian endian = Endian::Little;
};

using UnpackResult = std::expected<void, std::string>;

// A tile's place in the image buffer: `samples` starts at the tile's first sample and runs to
// the buffer's end; window row first + i is written at (first + i) x stride, row_len samples.
template <class T>
struct TileWindow {
    std::span<T> samples;
    std::uint64_t row_len = 0;
    std::uint64_t first_row = 0;
    std::uint64_t end_row = 0;
    std::uint64_t stride = 0;
};

// Integer data. `out` of the strip form holds whole rows of w samples.
UnpackResult unpack_strip(PackedScheme scheme, std::span<std::uint16_t> out, ByteView input, std::uint64_t w);
UnpackResult unpack_row(PackedScheme scheme, std::span<std::uint16_t> out, ByteView input, std::uint64_t r,
                        std::uint64_t w);
UnpackResult unpack_tile(PackedScheme scheme, const TileWindow<std::uint16_t>& out, ByteView input, std::uint64_t w);

// Floating-point data.
UnpackResult unpack_f32_strip(PackedScheme scheme, std::span<float> out, ByteView input, std::uint64_t w);
UnpackResult unpack_f32_row(PackedScheme scheme, std::span<float> out, ByteView input, std::uint64_t r,
                            std::uint64_t w);
UnpackResult unpack_f32_tile(PackedScheme scheme, const TileWindow<float>& out, ByteView input, std::uint64_t w);

// The strip body of an uncompressed strip image: chunk k (rows of w samples) from strips[k].
UnpackResult unpack_strip_chunk(PackedScheme scheme, std::span<const std::span<const std::uint8_t>> strips,
                                std::uint64_t k, std::span<std::uint16_t> out, std::uint64_t w);
UnpackResult unpack_f32_strip_chunk(PackedScheme scheme, std::span<const std::span<const std::uint8_t>> strips,
                                    std::uint64_t k, std::span<float> out, std::uint64_t w);

// Success when the scheme has an unpacker, else the unpackers' own refusal of it.
UnpackResult check_scheme(PackedScheme scheme);
UnpackResult check_f32_scheme(PackedScheme scheme);

// The exact f32 value of an IEEE half and of a 24-bit float (1 sign, 7 exponent, 16 mantissa bits).
float f16_to_f32(std::uint16_t half);
float f24_to_f32(std::uint32_t bits24);

}  // namespace brisco::packed
