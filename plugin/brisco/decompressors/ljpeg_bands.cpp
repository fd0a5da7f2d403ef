/*
 * Decodes a scan of interleaved sample pairs whose bands are separated by markers, so that the
 * bands can be worked on in parallel. A first pass over the bytes finds where the bands start and
 * where the image ends; each band then gets its own bit reader and its own slice of the output.
 * Bands share the read-only scan and Huffman tables, a failure flag and one error slot behind a
 * mutex. LJPEGDecompressor::decode_bands checks the strip count, the tables and the size before it
 * allocates the image, and decode_parallel checks again what its own indexing needs.
 */
#include "brisco/decompressors/ljpeg_bands.hpp"

#include "brisco/decompressors/ljpeg.hpp"
#include "brisco/decompressors/ljpeg_bits.hpp"
#include "brisco/pool.hpp"

#include <fmt/format.h>
#include <tbb/parallel_for.h>

#include <atomic>
#include <mutex>
#include <optional>

namespace brisco::decompressors {
namespace ljpeg {
namespace {

// One band: the first pair from p0, the rest of the first row from the pair to the left, the
// first pair of every later row from the pair above.
bool decode_band(std::span<const std::uint8_t> scan, std::uint64_t offset, std::uint64_t width,
                 const HuffmanTable& t0, const HuffmanTable& t1, std::int32_t p0, std::span<std::uint16_t> band) {
    JpegBitReader bits(scan, offset);
    std::uint16_t* s = band.data();
    // The cast makes the sum wrap modulo 65536. The even sample must be read before the odd one,
    // as both calls take bits from the same reader. An even, non-zero width guarantees that these
    // two samples exist.
    s[0] = std::uint16_t(p0 + bits.difference(t0));
    s[1] = std::uint16_t(p0 + bits.difference(t1));
    const std::uint64_t rows = band.size() / width;
    for (std::uint64_t r = 0; r < rows; ++r) {
        std::uint16_t* row = s + r * width;
        std::uint64_t c = 0;
        if (r == 0) c = 2;
        else {
            const std::uint16_t* up = row - width;
            row[0] = std::uint16_t(up[0] + bits.difference(t0));
            row[1] = std::uint16_t(up[1] + bits.difference(t1));
            c = 2;
        }
        for (; c < width; c += 2) {
            const std::int32_t d0 = bits.difference(t0);
            const std::int32_t d1 = bits.difference(t1);
            row[c] = std::uint16_t(row[c - 2] + d0);
            row[c + 1] = std::uint16_t(row[c - 1] + d1);
        }
    }
    // Running into the marker that closes the band is no failure; only zeros consumed after the
    // real end of the data are.
    return !bits.hit_data_end();
}

}  // namespace

namespace {

// The band offsets and where the scan's end of image is (the scan's size without one).
BriscoResult<std::vector<std::uint64_t>> walk_bands(std::span<const std::uint8_t> scan, std::uint64_t& end) {
    std::vector<std::uint64_t> offsets{0};
    end = scan.size();
    std::uint64_t i = 0;
    while (i < scan.size()) {
        if (scan[i] != 0xFF) {
            ++i;
            continue;
        }
        if (i + 1 >= scan.size()) return fail("MOS: the scan data ends inside a marker");
        const std::uint8_t m = scan[i + 1];
        // FF 00 is a data byte, and in FF FF the second byte may itself open a marker, so the walk
        // moves on by one byte only.
        if (m == 0x00 || m == 0xFF) {
            ++i;
            continue;
        }
        if (m == 0xD9) {
            end = i;
            break;
        }
        // Any marker but the end of image opens a band, whatever its code. The bytes 12 FF D0 34
        // FF D9 give the offsets 0 and 3 and an end of 4.
        offsets.push_back(i + 2);
        i += 2;
    }
    return offsets;
}

}  // namespace

BriscoResult<std::vector<std::uint64_t>> band_offsets(std::span<const std::uint8_t> scan) {
    std::uint64_t end = 0;
    return walk_bands(scan, end);
}

BriscoResult<void> decode_parallel(std::span<const std::uint8_t> scan, std::span<const std::uint64_t> offsets,
                                   std::uint64_t width, const HuffmanTable& t0, const HuffmanTable& t1,
                                   std::int32_t p0, std::span<std::uint16_t> out) {
    if (width == 0 || width % 2 != 0) return fail(fmt::format("MOS: row width {} is not a whole number of pairs", width));
    const std::uint64_t band_len = BAND_ROWS * width;
    // Rounded up for a short last band: 2000 samples in rows of 100 make bands of 800, 800 and
    // 400. Surplus offsets are accepted here, while decode_bands insists on the exact count.
    const std::uint64_t bands = (out.size() + band_len - 1) / band_len;
    if (offsets.size() < bands) return fail(fmt::format("MOS: expecting {} strips found {}", bands, offsets.size()));
    if (out.size() % width != 0) return fail("MOS: output is not a whole number of rows");

    std::atomic<bool> failed{false};
    std::mutex lock;
    std::optional<BriscoError> first;
    for_each_index(out.size(), bands, [&](std::uint64_t k) {
        // Saves work once a band has failed; bands already running still finish. Which band gets
        // reported depends on scheduling, as the first to take the lock keeps the slot.
        if (failed.load(std::memory_order_relaxed)) return;
        const std::uint64_t start = k * band_len;
        const auto band = out.subspan(start, std::min(band_len, out.size() - start));
        if (!decode_band(scan, offsets[k], width, t0, t1, p0, band)) {
            std::lock_guard g(lock);
            if (!first) first = BriscoError::decoder_failed(fmt::format("MOS: band {} is truncated", k));
            failed = true;
        }
    });
    if (first) return std::unexpected(*first);
    return {};
}

}  // namespace ljpeg

BriscoResult<PixU16> LJPEGDecompressor::decode_bands(std::uint64_t width, std::uint64_t height) const {
    std::uint64_t end = 0;
    auto offsets = ljpeg::walk_bands(scan_, end);
    if (!offsets) return std::unexpected(offsets.error());
    const std::uint64_t expected = (height + ljpeg::BAND_ROWS - 1) / ljpeg::BAND_ROWS;
    if (offsets->size() != expected)
        return fail(fmt::format("MOS: expecting {} strips found {}", expected, offsets->size()));
    if (components_.size() < 2) return fail("MOS: expecting two components");
    const HuffmanTable* t0 = table(components_[0].dc_table);
    const HuffmanTable* t1 = table(components_[1].dc_table);
    if (!t0 || !t1) return fail("MOS: Huffman table missing");
    if (width == 0 || height == 0) return fail(fmt::format("MOS: image of {} x {} not supported", width, height));
    std::uint64_t n = 0;
    if (__builtin_mul_overflow(width, height, &n) || n > MAX_SAMPLES)
        return fail(fmt::format("MOS: image of {} x {} is too large", width, height));
    // A sample takes at least a bit of the bands' own bytes: those before the end of image, less
    // the markers between the bands; what follows the scan in the file vouches for nothing.
    const std::uint64_t coded = end - std::min(end, 2 * (offsets->size() - 1));
    // With the end at 1000 and three bands, 996 coded bytes allow at most 7968 samples. The data
    // present thus limits what is allocated below.
    if (n > coded * 8)
        return fail(fmt::format("MOS: {} bytes of scan data can't hold {} x {} samples", coded, width, height));
    // Half the range left after the point transform: 14 bits with a transform of 0 start from
    // 8192.
    const std::int32_t p0 = std::int32_t(1) << (precision_ - point_transform_ - 1);
    PixU16 out = PixU16::create(width, height);
    auto r = ljpeg::decode_parallel(scan_, *offsets, width, *t0, *t1, p0, out.data);
    if (!r) return std::unexpected(r.error());
    return out;
}

}  // namespace brisco::decompressors
