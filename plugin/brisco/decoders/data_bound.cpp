/*
 * Compares the samples an image claims with what its stored bytes could yield at best.
 * data_can_fill gathers the strips or tiles, sample_yield turns the compression into a ratio, and
 * check_yield applies it to the bytes counted by distinct_bytes.
 */
#include "brisco/decoders/data_bound.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace brisco::decoders {

SampleYield sample_yield(const formats::tiff::Ifd& ifd) {
    const auto* c = ifd.get_entry(259);
    const auto* b = ifd.get_entry(258);
    const std::uint64_t compression = c ? c->value.force_u64(0) : 1;
    // At least 1, because zero bits would give a ratio with bytes == 0, which check_yield takes as
    // no bound.
    const std::uint64_t bits = std::max<std::uint64_t>(b ? b->value.force_u64(0) : 1, 1);
    switch (compression) {
    case 1: return {8, bits};
    case 7: return bits == 8 ? SampleYield{yield::lossy_jpeg, 1} : SampleYield{8, 1};  // 8-bit data may be baseline JPEG
    case 8: return {yield::deflate * 8, bits};
    case 34892: return {yield::lossy_jpeg, 1};
    case 52546: return {yield::jpeg_xl, 1};
    // Other compressions get no bound, so check_yield accepts any claim for them.
    default: return {};
    }
}

std::uint64_t distinct_bytes(std::span<const formats::tiff::Slice> slices) {
    std::vector<std::pair<std::uintptr_t, std::uintptr_t>> ranges;
    ranges.reserve(slices.size());
    for (const auto& s : slices) {
        if (s.empty()) continue;
        const auto at = reinterpret_cast<std::uintptr_t>(s.data());
        ranges.emplace_back(at, at + s.size());
    }
    // Sorting by start lets one pass count overlaps once: 100-200 and 150-250 add 100 and then 50
    // bytes.
    std::sort(ranges.begin(), ranges.end());
    std::uint64_t total = 0;
    std::uintptr_t covered = 0;
    for (const auto& [begin, end] : ranges) {
        const std::uintptr_t from = std::max(begin, covered);
        if (end > from) total += end - from;
        covered = std::max(covered, end);
    }
    return total;
}

BriscoResult<void> check_yield(std::uint64_t samples, std::span<const formats::tiff::Slice> slices, SampleYield yield,
                               std::string_view what) {
    if (yield.bytes == 0) return {};
    const std::uint64_t have = distinct_bytes(slices);
    const auto most = static_cast<unsigned __int128>(have) * yield.samples;
    // Cross-multiplied in 128 bits, so nothing is rounded or overflows. For uncompressed 12-bit
    // data, 300 bytes allow 300 * 8 / 12 = 200 samples; 201 are refused.
    if (static_cast<unsigned __int128>(samples) * yield.bytes <= most) return {};
    return std::unexpected(BriscoError::decoder_failed(
        fmt::format("{} can't be decoded from the {} bytes of image data the file holds", what, have)));
}

BriscoResult<void> data_can_fill(const formats::tiff::Ifd& ifd, const RawSource& file, formats::tiff::DataMode mode,
                                 std::uint64_t samples, std::string_view what) {
    if (mode == formats::tiff::DataMode::Strips) {
        auto data = ifd.strip_data(file);
        if (!data) return std::unexpected(BriscoError(data.error()));
        return check_yield(samples, data->strips, sample_yield(ifd), what);
    }
    auto tiles = ifd.tile_data(file);
    if (!tiles) return std::unexpected(BriscoError(tiles.error()));
    return check_yield(samples, *tiles, sample_yield(ifd), what);
}

}  // namespace brisco::decoders
