#pragma once
// The largest ratio of decoded to coded bytes each codec reaches on the worst input its encoder
// is given (a blank or flat image, a document), with a margin: a header that claims more than its
// data can fill at that ratio is refused before its image is allocated (codecs::refuse_unfillable).
// bench/photo_file_probe measures each against the encoders and prints it beside these.
#include <cstdint>

namespace vantrel_core::photo::ratios {

// Samples as stored per byte of coded data.
inline constexpr std::uint64_t packbits = 64;   // 128 bytes from a run's two: a bound
inline constexpr std::uint64_t lzw = 1366;      // 3838 codes, each one byte longer, before the table is full: a bound
inline constexpr std::uint64_t deflate = 1032;  // 258 bytes from a length-distance pair: a bound
inline constexpr std::uint64_t tiff_jpeg = 512; // two bits per block of 64 samples; progressive scans spend less
inline constexpr std::uint64_t thunderscan = 32; // a byte codes a run of up to 63 4-bit pixels: a bound
inline constexpr std::uint64_t pixarlog = 2 * deflate; // Deflate of 16-bit codes, 32-bit floats out: a bound
inline constexpr std::uint64_t sgilog = 256;    // runs of 129 bytes in two, 4 bytes a pixel as 12 out: a bound
inline constexpr std::uint64_t sgilog24 = 8;    // 3 bytes a pixel as 12 out: a bound
// NeXT: a row costs a byte a 63 pixels, or a 5-byte empty span: rows, not bytes.
inline constexpr std::uint64_t next_span_bytes = 5;
inline constexpr std::uint64_t next_run_pixels = 63;
// LZMA, Zstandard, WebP, JPEG XL and LERC code a flat image in next to nothing at any size: no
// ratio bounds them, the rows their data really decodes are counted instead.
inline constexpr std::uint64_t unbounded = std::uint64_t{1} << 40;
// A decode that would commit more than this many bytes per byte of image data in the file first
// counts the rows that the data really decodes, each strip or tile decoded alone.
inline constexpr std::uint64_t committed_per_data_byte = 8;
// Bilevel codecs: a blank row takes one bit (Group 4) or a fifth of one (JBIG) whatever its
// width, so they are held to rows, not bytes: rows per bit of data. What the rows really hold
// is learnt before the image is allocated.
inline constexpr std::uint64_t bilevel_rows_per_bit = 16;

// RGB(A) bytes per byte of the WebP chunks: documents and flat images reach 50 K and more
// losslessly, under 2 K lossy.
inline constexpr std::uint64_t webp_lossless = 131072;
inline constexpr std::uint64_t webp_lossy = 4096;

// RGB bytes per byte of BMP RLE data: a run of 255 pixels in two bytes is 382.5.
inline constexpr std::uint64_t bmp_rle = 384;

}  // namespace vantrel_core::photo::ratios
