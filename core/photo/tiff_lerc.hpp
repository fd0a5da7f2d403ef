#pragma once
// libtiff's LERC decoder allocates its strip or tile whole, twice with an additional Deflate or
// Zstandard coding, before it reads a byte of the blob: a strile is handed to it only once its
// bytes are shown to hold a whole LERC blob of the strile's own size.
#include <cstdint>
#include <span>

namespace vantrel_core::photo::tiff_lerc {

// Whether `bytes` (the strile's, as the file holds them; under `add_compression`, libtiff's
// LERC_ADD_COMPRESSION_*) hold one whole LERC blob of one band, `cols` × `rows`, of `depth`
// values a pixel (or one fewer, the last an alpha that LERC keeps as its mask). A Deflate or
// Zstandard layer is undone into a buffer that grows with what decodes, never past
// `largest_blob`.
bool blob_fits(std::span<const std::uint8_t> bytes, int add_compression, std::uint32_t cols, std::uint32_t rows,
               std::uint32_t depth, std::uint64_t largest_blob);

}  // namespace vantrel_core::photo::tiff_lerc
