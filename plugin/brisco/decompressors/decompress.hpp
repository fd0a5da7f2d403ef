#pragma once
// The makers' packings of uncompressed samples (10, 12, 14 and 16 bits in their byte and bit
// orders, padded rows, control bytes, skipped lines, two interlaced fields, an 8-bit curve) into
// W x H 16-bit samples. Each entry checks the input against its minimum length first
// ("decompress_12le(): buffer too short (N < M)", with its own name); with `dummy` it returns an
// array with room for the samples but none decoded. Extra input bytes are ignored.
#include "brisco/byte_view.hpp"
#include "brisco/decompressors/lookup_table.hpp"
#include "brisco/error.hpp"
#include "brisco/pixarray.hpp"

#include <cstdint>

namespace brisco {

using Dim = std::uint64_t;

// Row by row on the pool.
BriscoResult<PixU16> decompress_12le(ByteView input, Dim w, Dim h, bool dummy);
BriscoResult<PixU16> decompress_12le_padded(ByteView input, Dim w, Dim h, Dim stride, bool dummy);
BriscoResult<PixU16> decompress_12le_16bitaligned(ByteView input, Dim w, Dim h, bool dummy);
BriscoResult<PixU16> decompress_12le_wcontrol(ByteView input, Dim w, Dim h, bool dummy);
BriscoResult<PixU16> decompress_12be_wcontrol(ByteView input, Dim w, Dim h, bool dummy);
BriscoResult<PixU16> decompress_12be_interlaced(ByteView input, Dim w, Dim h, bool dummy);
BriscoResult<PixU16> decompress_12be_interlaced_unaligned(ByteView input, Dim w, Dim h, bool dummy);
BriscoResult<PixU16> decompress_10le_lsb16(ByteView input, Dim w, Dim h, bool dummy);
BriscoResult<PixU16> decompress_14le_padded(ByteView input, Dim w, Dim h, Dim stride, bool dummy);
BriscoResult<PixU16> decompress_12be_unpacked(ByteView input, Dim w, Dim h, bool dummy);
BriscoResult<PixU16> decompress_12le_unpacked(ByteView input, Dim w, Dim h, bool dummy);
BriscoResult<PixU16> decompress_14be_unpacked(ByteView input, Dim w, Dim h, bool dummy);
BriscoResult<PixU16> decompress_14le_unpacked(ByteView input, Dim w, Dim h, bool dummy);
BriscoResult<PixU16> decompress_12be_unpacked_left_aligned(ByteView input, Dim w, Dim h, bool dummy);
BriscoResult<PixU16> decompress_12le_unpacked_left_aligned(ByteView input, Dim w, Dim h, bool dummy);
BriscoResult<PixU16> decompress_16le_skiplines(ByteView input, Dim w, Dim h, bool dummy);
// Each byte through the table's dithered curve; each row seeds its dither from its first four
// bytes, so a row must have four bytes from its start and every byte must index the table.
BriscoResult<PixU16> decompress_8bit_wtable(ByteView input, const LookupTable& table, Dim w, Dim h, bool dummy);

// Through the 16- and 12-bit unpackers, row by row.
BriscoResult<PixU16> decompress_16be(ByteView input, Dim w, Dim h, bool dummy);
BriscoResult<PixU16> decompress_16le(ByteView input, Dim w, Dim h, bool dummy);
BriscoResult<PixU16> decompress_12be(ByteView input, Dim w, Dim h, bool dummy);

// One sequential pass: 12 or 14 bits read most significant bit first from 16- or 32-bit
// little-endian words.
BriscoResult<PixU16> decompress_12be_msb16(ByteView input, Dim w, Dim h, bool dummy);
BriscoResult<PixU16> decompress_12be_msb32(ByteView input, Dim w, Dim h, bool dummy);
BriscoResult<PixU16> decompress_14be_msb32(ByteView input, Dim w, Dim h, bool dummy);

}  // namespace brisco
