#pragma once
// libtiff's WebP decoder allocates its strip or tile whole before it reads a byte of the WebP
// data, whenever it is asked for fewer rows than the strile has, as the rows are counted: a strile
// is handed to it only once its bytes open as a WebP of the strile's own size, which they can fill.
#include <cstdint>
#include <span>

namespace vantrel_core::photo::tiff_webp {

// Whether `bytes` (the strile's, as the file holds them) begin a WebP of `cols` × `rows` px that
// they can fill at the WebP bound of its coding: `segment_bytes` of samples.
bool stream_fits(std::span<const std::uint8_t> bytes, std::uint32_t cols, std::uint32_t rows, std::uint64_t segment_bytes);

}  // namespace vantrel_core::photo::tiff_webp
