#pragma once
// Tiled image data of a TIFF directory: the tile grid, an output padded to whole tiles, and
// every tile decoded into its window on the plug-in's pool by one per-tile codec.
#include "brisco/decompressors/deflate.hpp"
#include "brisco/decompressors/jpeg.hpp"
#include "brisco/decompressors/ljpeg.hpp"
#include "brisco/error.hpp"
#include "brisco/formats/tiff/ifd.hpp"
#include "brisco/pixarray.hpp"
#include "brisco/rawsource.hpp"
#include "brisco/tiles.hpp"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace brisco::decoders {

// Whole images (padded or not) above this many samples are refused: compressed data expands,
// so the file's size bounds nothing.
constexpr std::uint64_t MAX_IMAGE_SAMPLES = std::uint64_t(1) << 29;

// A directory's tile grid: image and tile sizes in pixels, samples per pixel, tiles across and
// down.
struct TileGrid {
    std::uint64_t w, h, s, tw, th, across, down;
};
// The grid of a directory with `slices` tiles, refused as the tile decoder refuses it.
BriscoResult<TileGrid> tile_grid(const formats::tiff::Ifd& ifd, std::uint64_t slices);
// Whether tiles of `tile` samples may tile an image of `image` samples: none larger than the
// image, or than 64 MiB of samples `sample_bytes` wide.
inline bool tile_size_allowed(std::uint64_t image, std::uint64_t tile, std::uint64_t sample_bytes) {
    return tile <= std::max<std::uint64_t>(image, (std::uint64_t{64} << 20) / sample_bytes);
}

template <class T>
using TileCodec = std::function<BriscoResult<void>(std::span<const std::uint8_t> tile, const TileWindow<T>& window)>;

// The padded array (A × TileWidth × SamplesPerPixel samples wide, D × TileLength rows). With
// `image_rows_only` the rows below ImageLength may stay zero (windows carry `kept_rows`), for a
// caller that crops them away.
BriscoResult<PixU16> decode_ifd_tiles(const formats::tiff::Ifd& ifd, const RawSource& file,
                                      const TileCodec<std::uint16_t>& codec, bool image_rows_only = false);
BriscoResult<PixF32> decode_ifd_tiles_f32(const formats::tiff::Ifd& ifd, const RawSource& file,
                                          const TileCodec<float>& codec);

// The per-tile codecs.
TileCodec<std::uint16_t> lossy_jpeg_tiles();
TileCodec<std::uint16_t> lossless_jpeg_tiles();
TileCodec<std::uint16_t> jpegxl_tiles(std::uint32_t bits_per_sample);
TileCodec<float> deflate_tiles(decompressors::DeflateDecompressor codec);

// How a lossless JPEG frame fills a strip or tile of `rows` rows of `row_len` samples whose
// first `kept` are wanted: the frame rows to decode. A frame laid out like it takes its rows; one
// laid out otherwise must hold exactly its samples (or exactly the wanted ones) and is decoded
// by whole frame rows. Any other frame is refused before it is decoded, whatever size its own
// header claims.
BriscoResult<std::uint64_t> frame_rows_to_decode(const decompressors::LJPEGDecompressor& d, std::uint64_t row_len,
                                                 std::uint64_t rows, std::uint64_t kept);

// The frame rows above of a lossless JPEG stream, one after another.
BriscoResult<std::vector<std::uint16_t>> decode_frame_samples(const decompressors::LJPEGDecompressor& d,
                                                              std::uint64_t row_len, std::uint64_t rows,
                                                              std::uint64_t kept);

// A lossy frame that holds fewer than the `wanted` samples of its band would leave the rest
// zero, shown as if decoded: it is refused like a lossless one.
BriscoResult<void> lossy_frame_fills(const decompressors::JpegImage& image, std::uint64_t wanted);

// Copies whole decoded rows of the window's row length into its rows, while both remain.
template <class S>
void copy_rows(std::span<const S> decoded, const TileWindow<std::uint16_t>& window) {
    if (window.row_len == 0) return;
    const std::uint64_t n = std::min<std::uint64_t>(window.rows, decoded.size() / window.row_len);
    for (std::uint64_t i = 0; i < n; ++i) {
        auto src = decoded.subspan(i * window.row_len, window.row_len);
        std::copy(src.begin(), src.end(), window.row(i).begin());
    }
}

}  // namespace brisco::decoders
