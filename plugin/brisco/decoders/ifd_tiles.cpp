/*
 * Decodes tiled TIFF image data in parallel, and holds the frame checks that the strip decoder
 * shares. decode_tiles derives the grid, turns away sizes the data can't justify, allocates room
 * for whole tiles and lets workers draw windows from one TileBuffer. Each window goes with its
 * slice of the file to a TileCodec, and the factories at the end build those codecs. The buffer
 * and the first error are shared under a lock, and a stop flag lets the remaining workers quit
 * early.
 */
#include "brisco/decoders/ifd_tiles.hpp"

#include "brisco/decoders/data_bound.hpp"

#include "brisco/decompressors/jpeg.hpp"
#include "brisco/decompressors/jpegxl.hpp"
#include "brisco/decompressors/ljpeg.hpp"
#include "brisco/failures.hpp"
#include "brisco/pool.hpp"

#include <fmt/format.h>
#include <tbb/parallel_for.h>

#include <atomic>
#include <mutex>
#include <new>
#include <optional>

namespace brisco::decoders {
namespace {

using formats::tiff::Ifd;

}  // namespace

// Reads the five dimensions and requires the grid they span to have exactly as many tiles as the
// file lists, so that a tile number from the grid can index the slices directly.
BriscoResult<TileGrid> tile_grid(const Ifd& ifd, std::uint64_t slices) {
    struct Tag {
        std::uint16_t tag;
        const char* name;
    };
    constexpr Tag tags[] = {{256, "ImageWidth"}, {257, "ImageLength"}, {277, "SamplesPerPixel"},
                            {322, "TileWidth"},  {323, "TileLength"}};
    std::uint64_t v[5];
    for (int i = 0; i < 5; ++i) {
        const auto* e = ifd.get_entry(tags[i].tag);
        if (!e) return std::unexpected(BriscoError::missing_tag(tags[i].name));
        // The values are read as 32-bit numbers but kept in 64 bits, which leaves room to multiply
        // two of them without wrapping.
        v[i] = e->value.force_u32(0);
    }
    TileGrid g{v[0], v[1], v[2], v[3], v[4], 0, 0};
    if (g.w == 0 || g.h == 0 || g.s == 0 || g.tw == 0 || g.th == 0)
        return fail(fmt::format("Tiled image of {} x {} pixels with {} samples per pixel in tiles of {} x {} can't "
                                "be decoded",
                                g.w, g.h, g.s, g.tw, g.th));
    // Rounds up to whole tiles: a width of 4000 in tiles of 256 gives 3999 / 256 + 1 = 16. The
    // zero check has to come first, or w - 1 would wrap and tw could divide by zero.
    g.across = (g.w - 1) / g.tw + 1;
    g.down = (g.h - 1) / g.th + 1;
    std::uint64_t count = 0;
    if (__builtin_mul_overflow(g.across, g.down, &count) || count != slices)
        return fail(fmt::format("DNG: trying to decode {} tiles from {} offsets", g.across * g.down, slices));
    return g;
}

namespace {

// The result has the padded size of the whole grid; nothing here crops it to the image. With
// image_rows_only, codecs are told how many rows of a tile lie inside the image, so the rows below
// can be left undecoded.
template <class T>
BriscoResult<Pix<T>> decode_tiles(const Ifd& ifd, const RawSource& file, const TileCodec<T>& codec,
                                  bool image_rows_only) {
    auto slices = ifd.tile_data(file);
    if (!slices) return std::unexpected(BriscoError(slices.error()));
    auto g = tile_grid(ifd, slices->size());
    if (!g) return std::unexpected(g.error());

    // A tile larger than the image it tiles (or than a small image's few tiles could need) is
    // refused, and so is an image its tiles' bytes can't fill, before anything is allocated.
    std::uint64_t image = 0, tile = 0;
    // The product of two 32-bit dimensions fits in 64 bits, so only the step that brings in the
    // samples per pixel needs the overflow check.
    if (__builtin_mul_overflow(g->w * g->h, g->s, &image) || __builtin_mul_overflow(g->tw * g->th, g->s, &tile) ||
        !tile_size_allowed(image, tile, sizeof(T)))
        return fail(fmt::format("Tiled image of {} x {} pixels with {} samples per pixel can't have tiles of {} x {}",
                                g->w, g->h, g->s, g->tw, g->th));
    if (auto enough = check_yield(image, *slices, sample_yield(ifd),
                                  fmt::format("Tiled image of {} x {} pixels with {} samples per pixel", g->w, g->h,
                                              g->s));
        !enough)
        return std::unexpected(enough.error());

    // The padded output, in checked 64-bit arithmetic under the absolute cap.
    std::uint64_t width = 0, height = 0, samples = 0;
    // Width is in samples and height in rows. An image of 4000 x 3000 with 1 sample per pixel in
    // tiles of 256 x 256 becomes 4096 x 3072.
    if (__builtin_mul_overflow(g->across, g->tw, &width) || __builtin_mul_overflow(width, g->s, &width) ||
        __builtin_mul_overflow(g->down, g->th, &height) || __builtin_mul_overflow(width, height, &samples) ||
        samples > MAX_IMAGE_SAMPLES)
        return fail(fmt::format("Tiled image of {} x {} pixels with {} samples per pixel is too large", g->w, g->h,
                                g->s));
    // Nor may the padding of a few tiles far larger than their image be the bulk of it: a 16-px
    // image in two tiles of 4 M px each would be 128 MB of zeros.
    if (samples > std::max<std::uint64_t>(4 * image, (std::uint64_t{64} << 20) / sizeof(T)))
        return fail(fmt::format("Tiled image of {} x {} pixels with {} samples per pixel can't have tiles of {} x {}",
                                g->w, g->h, g->s, g->tw, g->th));
    Pix<T> out;
    try {
        out = Pix<T>::create(width, height);
    } catch (const std::bad_alloc&) {
        return fail(fmt::format("Out of memory for a tiled image of {} x {} samples", width, height));
    }
    // The buffer hands out windows onto the memory of out, so out must not be resized or moved
    // until the loop is over. Its width is given in pixels, hence the division.
    auto buffer = TileBuffer<T>::create(std::span<T>(out.data.data(), out.data.size()), width / g->s, g->s, g->tw,
                                        g->th);
    if (!buffer) return std::unexpected(failures::tiles_split());

    // The lock guards both the buffer and first. The stop flag is just a hint to skip work, so a
    // relaxed read is enough: a worker that sees it late merely decodes one more tile.
    std::mutex lock;
    std::atomic<bool> stop{false};
    std::optional<BriscoError> first;
    const std::uint64_t tiles = slices->size();
    // The loop index is ignored. Each call takes the next window from the buffer, and the window's
    // own number picks the slice, so data and place stay matched in whatever order the workers
    // run.
    for_each_index(samples, tiles, [&](std::uint64_t) {
        if (stop.load(std::memory_order_relaxed)) return;
        std::optional<std::pair<std::uint64_t, TileWindow<T>>> next;
        {
            // The guard's name hides the grid g, but only within this block.
            std::lock_guard g(lock);
            next = buffer->place_tiles();
        }
        if (!next) return;
        // Counts the image rows from the tile's top edge down. With 3000 rows, 16 tiles across and
        // a tile height of 256, tile 180 is in tile row 11 and starts at 2816, which leaves 184.
        // Upper tiles get more than their own height, so codecs take the smaller of the two.
        if (image_rows_only) next->second.kept_rows = g->h - std::min(g->h, next->first / g->across * g->th);
        // Runs outside the lock; holding it here would decode the tiles one at a time.
        auto r = codec((*slices)[next->first], next->second);
        if (!r) {
            std::lock_guard g(lock);
            // The first failure to get the lock is the one reported, so with several bad tiles the
            // message can differ between runs.
            if (!first) first = r.error();
            stop = true;
        }
    });
    if (first) return std::unexpected(std::move(*first));
    return out;
}

}  // namespace

BriscoResult<PixU16> decode_ifd_tiles(const Ifd& ifd, const RawSource& file, const TileCodec<std::uint16_t>& codec,
                                      bool image_rows_only) {
    return decode_tiles<std::uint16_t>(ifd, file, codec, image_rows_only);
}

BriscoResult<PixF32> decode_ifd_tiles_f32(const Ifd& ifd, const RawSource& file, const TileCodec<float>& codec) {
    return decode_tiles<float>(ifd, file, codec, false);
}

// Gives the number of frame rows to decode so that the wanted part of a strip or tile is covered,
// or an error if the frame's layout can't fit it. The frame may be shaped differently from the
// band, with longer or shorter rows.
BriscoResult<std::uint64_t> frame_rows_to_decode(const decompressors::LJPEGDecompressor& d, std::uint64_t row_len,
                                                 std::uint64_t rows, std::uint64_t kept) {
    const std::uint64_t row = d.width() * d.components();
    const std::uint64_t frame = row * d.height();
    const std::uint64_t wanted = std::min(rows, kept) * row_len;
    // A frame that codes fewer samples than its band would leave the rest zero, shown as if
    // decoded: it is a damaged stream, like one whose scan ends early.
    if (frame < wanted)
        return fail(fmt::format("ljpeg: a frame of {} x {} pixels with {} components holds fewer than the {} samples "
                                "of its strip or tile",
                                d.width(), d.height(), d.components(), wanted));
    // Rows of equal length map one to one, so the frame may even be taller than the band.
    if (row == row_len) return std::min(rows, kept);
    // Laid out otherwise, its rows run across the band's only if it holds exactly the band's
    // samples (or exactly the wanted ones): any other frame would put samples of one place into
    // another, and a forged one its first few samples of a wide row into a whole tile. Whole
    // frame rows are decoded, so the data must hold each of them.
    if (row == 0 || (frame != rows * row_len && frame != wanted))
        return fail(fmt::format("ljpeg: a frame of {} x {} pixels with {} components doesn't match the {} rows of {} "
                                "samples of its strip or tile",
                                d.width(), d.height(), d.components(), rows, row_len));
    // Rounds up to whole frame rows. A band of 8 rows of 1000 samples with 3 rows kept wants 3000;
    // a frame of 4 rows of 2000 holds the band's 8000, and 2 of its rows cover them.
    return wanted / row + (wanted % row != 0);
}

// Decodes into a buffer laid out as the frame is. It may hold more samples than wanted, since the
// last frame row is decoded whole; the caller copies what its window needs.
BriscoResult<std::vector<std::uint16_t>> decode_frame_samples(const decompressors::LJPEGDecompressor& d,
                                                              std::uint64_t row_len, std::uint64_t rows,
                                                              std::uint64_t kept) {
    auto frame_rows = frame_rows_to_decode(d, row_len, rows, kept);
    if (!frame_rows) return std::unexpected(frame_rows.error());
    const std::uint64_t row = d.width() * d.components();
    std::vector<std::uint16_t> buf;
    try {
        buf.assign(*frame_rows * row, 0);
    } catch (const std::bad_alloc&) {
        return fail("ljpeg: out of memory");
    }
    // When no row is wanted, the decoder isn't called at all.
    if (*frame_rows == 0) return buf;
    auto r = d.decode(buf, 0, row, row, *frame_rows, false);
    if (!r) return std::unexpected(r.error());
    return buf;
}

// A larger frame passes, because only a shortfall would leave part of the band unfilled.
BriscoResult<void> lossy_frame_fills(const decompressors::JpegImage& image, std::uint64_t wanted) {
    if (image.samples.size() >= wanted) return {};
    return fail(fmt::format("Lossy JPEG: a frame of {} x {} pixels with {} components holds fewer than the {} samples "
                            "of its strip or tile",
                            image.width, image.height, image.components, wanted));
}

TileCodec<std::uint16_t> lossy_jpeg_tiles() {
    return [](std::span<const std::uint8_t> tile, const TileWindow<std::uint16_t>& window) -> BriscoResult<void> {
        // Limited to the rows inside the image, so a frame that stops below the image's last row
        // is still accepted.
        const std::uint64_t wanted = std::min(window.rows, window.kept_rows) * window.row_len;
        auto image = decompressors::JpegDecompressor::decode(tile, wanted);
        if (!image) return std::unexpected(image.error());
        if (auto fills = lossy_frame_fills(*image, wanted); !fills) return fills;
        copy_rows<std::uint8_t>(image->samples, window);
        return {};
    };
}

TileCodec<std::uint16_t> lossless_jpeg_tiles() {
    return [](std::span<const std::uint8_t> tile, const TileWindow<std::uint16_t>& window) -> BriscoResult<void> {
        auto d = decompressors::LJPEGDecompressor::create(tile, false, false);
        if (!d) return std::unexpected(d.error());
        // A frame laid out like the window decodes straight into it.
        if (d->width() * d->components() == window.row_len) {
            auto rows = frame_rows_to_decode(*d, window.row_len, window.rows, window.kept_rows);
            if (!rows) return std::unexpected(rows.error());
            // The stride steps over the neighbouring tiles' samples in the output, and no buffer
            // in between is needed.
            return d->decode(window.data, 0, window.stride, window.row_len, *rows, false);
        }
        // A frame of another shape has to be decoded by itself first, then cut into the window's
        // rows.
        auto buf = decode_frame_samples(*d, window.row_len, window.rows, window.kept_rows);
        if (!buf) return std::unexpected(buf.error());
        copy_rows<std::uint16_t>(*buf, window);
        return {};
    };
}

TileCodec<std::uint16_t> jpegxl_tiles(std::uint32_t bits) {
    return [bits](std::span<const std::uint8_t> tile, const TileWindow<std::uint16_t>& window) {
        // The last argument is the full tile's sample count, not cut to the kept rows, just as the
        // strip decoder passes a full strip's.
        return decompressors::decode_jpegxl(tile, window, bits, window.rows * window.row_len);
    };
}

TileCodec<float> deflate_tiles(decompressors::DeflateDecompressor codec) {
    // The codec is captured by value, since the returned function outlives this parameter.
    return [codec](std::span<const std::uint8_t> tile, const TileWindow<float>& window) {
        return codec.decode(tile, window);
    };
}

}  // namespace brisco::decoders
