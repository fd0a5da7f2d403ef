#include "brisco/decoders/jpegxl_proof.hpp"

#include "brisco/decoders/data_bound.hpp"
#include "brisco/decoders/ifd_tiles.hpp"
#include "brisco/decompressors/jpegxl.hpp"
#include "brisco/pool.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>
#include <tuple>
#include <vector>

namespace brisco::decoders {
namespace {

using formats::tiff::DataMode;
using formats::tiff::Slice;

// A slice to decode, the rows of `row_len` samples its frame must hold and the samples it may
// (what decoding it costs).
struct Job {
    Slice bytes;
    std::uint64_t rows, most;
};

std::uint64_t tag(const formats::tiff::Ifd& ifd, std::uint16_t number, std::uint64_t otherwise) {
    const auto* e = ifd.get_entry(number);
    return e ? e->value.force_u64(0) : otherwise;
}

}  // namespace

BriscoResult<void> prove_cheap_jpegxl(const formats::tiff::Ifd& ifd, const RawSource& file, DataMode mode,
                                      std::uint32_t bits) {
    const std::uint64_t width = tag(ifd, 256, 0), height = tag(ifd, 257, 0), spp = tag(ifd, 277, 0);
    std::uint64_t row_len = 0, samples = 0;
    if (__builtin_mul_overflow(width, spp, &row_len) || __builtin_mul_overflow(row_len, height, &samples) ||
        samples == 0)
        return {};  // the decoder itself refuses such a directory
    std::vector<Slice> slices;
    std::vector<Job> jobs;
    if (mode == DataMode::Strips) {
        auto data = ifd.strip_data(file);
        if (!data) return {};
        slices = data->strips;
        // A strip holds no more rows than the image.
        const std::uint64_t rows = std::clamp<std::uint64_t>(tag(ifd, 278, height), 1, height);
        const std::uint64_t most = rows * row_len;
        for (std::uint64_t k = 0; k < slices.size() && k < height / rows + (height % rows != 0); ++k)
            jobs.push_back(Job{slices[k], std::min(rows, height - k * rows), most});
    } else {
        auto data = ifd.tile_data(file);
        if (!data) return {};
        slices = *data;
        // The tile decoder refuses the grids and tiles it can't take, with their messages.
        auto g = tile_grid(ifd, slices.size());
        std::uint64_t tile = 0;
        if (!g || __builtin_mul_overflow(g->tw, spp, &row_len) || __builtin_mul_overflow(row_len, g->th, &tile) ||
            !tile_size_allowed(samples, tile, sizeof(std::uint16_t)))
            return {};
        for (const Slice& s : slices) jobs.push_back(Job{s, g->th, tile});
    }
    // Data a photo could be coded in goes straight to the decoder, and so does data too small
    // even for a flat picture, which it refuses.
    const std::uint64_t have = distinct_bytes(slices);
    if (samples / JPEGXL_PHOTO_YIELD <= have || !check_yield(samples, slices, sample_yield(ifd), "")) return {};

    // Slices that share their bytes and rows are decoded once.
    const auto key = [](const Job& j) { return std::tuple(j.bytes.data(), j.bytes.size(), j.rows, j.most); };
    std::sort(jobs.begin(), jobs.end(), [&](const Job& a, const Job& b) { return key(a) < key(b); });
    jobs.erase(std::unique(jobs.begin(), jobs.end(), [&](const Job& a, const Job& b) { return key(a) == key(b); }),
               jobs.end());

    // Decoding a slice costs its frame's memory, whatever its data: a slice beyond what may be
    // decoded at once is refused rather than decoded to find out (one tile of 16384 x 16384 px
    // over 47 KB of bad data took 3 GB to fail), and no more slices are decoded at once than fit.
    std::uint64_t largest = 1;
    for (const Job& j : jobs) {
        if (j.most > JPEGXL_PROOF_SAMPLES)
            return fail(fmt::format("Failed to read JPEG-XL image: {} x {} pixels in {} bytes are far less data "
                                    "than a photo of its size needs, in strips or tiles too large to check",
                                    width, height, have));
        largest = std::max(largest, j.most);
    }
    const std::uint64_t workers = std::min<std::uint64_t>(jobs.size(), JPEGXL_PROOF_SAMPLES / largest);

    std::atomic<bool> stop{false};
    std::atomic<std::uint64_t> next{0};
    std::mutex lock;
    std::optional<BriscoError> first;
    for_each_index(samples, workers, [&](std::uint64_t) {
        for (std::uint64_t i = next++; i < jobs.size() && !stop.load(std::memory_order_relaxed); i = next++) {
            const Job& j = jobs[i];
            auto r = decompressors::check_jpegxl(j.bytes, bits, j.rows, row_len, j.most);
            if (!r) {
                std::lock_guard g(lock);
                if (!first) first = std::move(r).error();
                stop = true;
            }
        }
    });
    if (first) return std::unexpected(std::move(*first));
    return {};
}

}  // namespace brisco::decoders
