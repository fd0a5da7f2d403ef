#pragma once
// Lossless JPEG scans of two interleaved components cut by restart markers into bands of eight
// rows, each band decoded on its own from where its bits begin.
#include "brisco/decompressors/ljpeg_huffman.hpp"
#include "brisco/error.hpp"

#include <cstdint>
#include <span>
#include <vector>

namespace brisco::decompressors::ljpeg {

constexpr std::uint64_t BAND_ROWS = 8;

// Where each band's bits begin: 0, then the position after every marker up to the end of
// image. A last byte 0xFF (a marker cut in half) is an error.
BriscoResult<std::vector<std::uint64_t>> band_offsets(std::span<const std::uint8_t> scan);

// Decodes band k of `out` (rows of `width` samples, bands of eight rows) from offsets[k], in
// parallel on the plug-in's pool. Components alternate along a row: even positions take t0, odd
// ones t1. Bits past a marker read as zeros; a band that needs bits beyond the end of the data
// fails, and so does an odd or zero width.
BriscoResult<void> decode_parallel(std::span<const std::uint8_t> scan, std::span<const std::uint64_t> offsets,
                                   std::uint64_t width, const HuffmanTable& t0, const HuffmanTable& t1,
                                   std::int32_t p0, std::span<std::uint16_t> out);

}  // namespace brisco::decompressors::ljpeg
