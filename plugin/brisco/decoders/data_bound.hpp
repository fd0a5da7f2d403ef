#pragma once
// How many samples a directory's strips or tiles can really yield: the distinct bytes of image
// data the file holds times the largest ratio its compression reaches. An image whose header
// claims more is refused before its array is allocated, whatever the file's size.
#include "brisco/error.hpp"
#include "brisco/formats/tiff/ifd.hpp"
#include "brisco/rawsource.hpp"

#include <cstdint>
#include <span>
#include <string_view>

namespace brisco::decoders {

// At most `samples / bytes` decoded samples per byte of encoded data; bytes == 0: no bound known.
struct SampleYield {
    std::uint64_t samples = 0;
    std::uint64_t bytes = 0;
};

// From the directory's Compression and BitsPerSample: uncompressed samples are bits wide, a
// lossless JPEG sample takes at least a 1-bit code, a Deflate stream expands at most 1032 times;
// lossy JPEG gets 4096 samples per byte and JPEG XL 16384, far beyond what a photo's data
// compresses to (a flat JPEG XL tile of 256 x 256 still needs 4 bytes).
SampleYield sample_yield(const formats::tiff::Ifd& ifd);

// The ratios above: a copy of the program's own table (records/image/data_bounds.hpp), which a
// test holds equal.
namespace yield {
inline constexpr std::uint64_t deflate = 1032;
inline constexpr std::uint64_t lossy_jpeg = 4096;
inline constexpr std::uint64_t jpeg_xl = 16384;
}  // namespace yield

// The bytes the slices cover, each byte counted once however many slices share it.
std::uint64_t distinct_bytes(std::span<const formats::tiff::Slice> slices);

// Refuses `samples` (what = "Strip image of W x H pixels…") that the slices can't yield.
BriscoResult<void> check_yield(std::uint64_t samples, std::span<const formats::tiff::Slice> slices, SampleYield yield,
                               std::string_view what);

// check_yield over the directory's strips or tiles (their own errors as they are).
BriscoResult<void> data_can_fill(const formats::tiff::Ifd& ifd, const RawSource& file, formats::tiff::DataMode mode,
                                 std::uint64_t samples, std::string_view what);

}  // namespace brisco::decoders
