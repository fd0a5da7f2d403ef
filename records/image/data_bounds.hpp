#pragma once
// How much picture a byte of coded data can make, for every format the program decodes: the
// largest ratio of decoded to coded bytes each codec reaches on the worst input its encoder is
// given (a blank or flat image, a document), with a margin, and the size below which a picture is
// decoded whatever its file holds. A header that claims more than the data really in its file can
// fill at that ratio is refused before its image is allocated. One table for the image decoders,
// the previews and the watermark; the RAW plug-in, a library of its own, keeps a copy that a test
// holds equal. bench/photo_file_probe measures each against the encoders and prints it beside
// these.
#include <cstdint>
#include <utility>
#include <vector>

namespace vantrel_core::image::data_bounds {

// Pictures whose decode allocates up to this many bytes are decoded whatever their data: a forged
// header commits no more than this before its data fails to decode.
inline constexpr std::uint64_t always_fillable_bytes = std::uint64_t{4} << 20;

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
// Bilevel codings: a blank row takes one bit (Group 4) or a fifth of one (JBIG) whatever its
// width, so they are held to rows, not bytes: rows per bit of data. What the rows really hold
// is learnt before the image is allocated.
inline constexpr std::uint64_t bilevel_rows_per_bit = 16;

// RGB(A) bytes per byte of the WebP chunks: documents and flat images reach 50 K and more
// losslessly, under 2 K lossy.
inline constexpr std::uint64_t webp_lossless = 131072;
inline constexpr std::uint64_t webp_lossy = 4096;

// RGB bytes per byte of BMP RLE data: a run of 255 pixels in two bytes is 382.5.
inline constexpr std::uint64_t bmp_rle = 384;

// JPEG: blocks an arithmetic-coded frame may hold per bit of its scan data (Huffman coding has a
// floor of its own: a bit or two a block).
inline constexpr std::uint64_t jpeg_arithmetic_blocks_per_bit = 64;
// JPEG: the scans a frame may have. Cameras write one, encoders ten for a progressive colour
// frame and 18 at most (CMYK); each scan is another pass over the whole frame, so a small file
// repeating one thousands of times costs minutes.
inline constexpr std::uint32_t jpeg_scans = 100;

// The RAW plug-in's TIFF codings, in samples per byte of data: lossy JPEG (DNG's 34892) and
// 8-bit baseline JPEG; JPEG XL; Deflate (per byte of samples as stored).
inline constexpr std::uint64_t raw_lossy_jpeg_samples = 4096;
inline constexpr std::uint64_t raw_jpeg_xl_samples = 16384;

// The bytes really there: of the spans [begin, end) given (a file's strips, tiles, chunks), the
// bytes inside at least one, each counted once however many spans share or overlap it.
std::uint64_t distinct_bytes(std::vector<std::pair<std::uint64_t, std::uint64_t>> spans);

}  // namespace vantrel_core::image::data_bounds
