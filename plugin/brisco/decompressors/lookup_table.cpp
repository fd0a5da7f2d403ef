/*
 * Builds curve tables for a dithered look-up and applies them to whole images. An entry is derived
 * from a curve value and its two neighbours, and the look-up adds a random share of the step to
 * the entry's base. The random state belongs to one row and is seeded from that row, so the result
 * doesn't depend on the order in which rows run.
 */
#include "brisco/decompressors/lookup_table.hpp"

#include "brisco/contract.hpp"
#include "brisco/decompressors/parallel.hpp"

#include <algorithm>
#include <atomic>

#include <tbb/parallel_for.h>

namespace brisco {

LookupTable LookupTable::create(std::span<const std::uint16_t> curve) {
    LookupTable t;
    const std::size_t n = curve.size();
    t.entries_.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint16_t value = curve[i];
        const std::uint16_t next = i + 1 < n ? curve[i + 1] : value;
        const std::uint16_t previous = i > 0 ? curve[i - 1] : value;
        // The step spans both neighbours; at either end of the curve the value stands in for the
        // missing one.
        const auto delta = static_cast<std::uint16_t>(next - previous);
        // The base lies a rounded quarter step below the value, and dithering adds up to about
        // half a step. For the curve 100, 140, 180 the middle entry has delta 80 and base 120, so
        // results run from 120 to 160. A value of 0 keeps base 0, as subtracting would wrap.
        const auto base =
            value == 0 ? std::uint16_t(0) : static_cast<std::uint16_t>(value - ((delta + 2) & 0xFFFF) / 4);
        t.entries_[i] = Entry{value, base, delta};
    }
    return t;
}

LookupTable LookupTable::create_with_bits(std::span<const std::uint16_t> curve, std::uint32_t bits) {
    if (curve.empty()) contract_violation("LookupTable::create_with_bits(): empty curve");
    // The cap keeps the shift and the allocation in range. A curve already longer than this is
    // used whole, not cut.
    const std::uint64_t want = std::uint64_t(1) << std::min<std::uint32_t>(bits, 16);
    if (curve.size() >= want) return create(curve);
    std::vector<std::uint16_t> extended(curve.begin(), curve.end());
    extended.resize(want, curve.back());
    return create(extended);
}

BriscoError lookup_outside_table(std::uint64_t sample, std::uint64_t table_size) {
    return BriscoError::decoder_failed(
        fmt::format("sample {} is outside the lookup table of {} entries", sample, table_size));
}

BriscoResult<std::uint16_t> LookupTable::dither(std::uint16_t v, std::uint32_t& r) const {
    // Checked before the look-up, so a refused sample leaves the random state as it was.
    if (v >= entries_.size()) return std::unexpected(lookup_outside_table(v, entries_.size()));
    return dither_unchecked(v, r);
}

BriscoResult<void> dither_rows(PixU16& image, const LookupTable& table) {
    if (!image.initialized) return {};
    const std::uint64_t w = image.width;
    if (image.height == 0) return {};
    if (w < 2)
        return std::unexpected(BriscoError::decoder_failed(
            fmt::format("dithered look-up needs rows of at least 2 samples, not {}", w)));
    const std::uint64_t size = table.size();
    std::atomic<bool> outside{false};
    std::atomic<std::uint64_t> bad_sample{0};
    std::uint16_t* base = image.data.data();
    const std::uint64_t rows = std::min<std::uint64_t>(image.height, image.data.size() / w);
    for_each_index(image.data.size(), rows, [&](std::uint64_t y) {
        std::uint16_t* row = base + y * w;
        // The seed must be taken before the loop overwrites these two samples.
        std::uint32_t r = std::uint32_t(row[0]) * 65536 + row[1];
        // A table of 65536 entries covers every 16-bit sample, so no search for bad ones is
        // needed.
        if (size >= 65536) {
            for (std::uint64_t x = 0; x < w; ++x) row[x] = table.dither_unchecked(row[x], r);
            return;
        }
        // Check the whole row first so that a failing row is left as it was.
        const auto* bad = std::find_if(row, row + w, [&](std::uint16_t v) { return v >= size; });
        // Other rows may already be converted when one fails, so after an error the image can be a
        // mix of both. With several bad rows, the sample reported may come from any of them.
        if (bad != row + w) {
            bad_sample.store(*bad, std::memory_order_relaxed);
            outside.store(true, std::memory_order_relaxed);
            return;
        }
        for (std::uint64_t x = 0; x < w; ++x) row[x] = table.dither_unchecked(row[x], r);
    });
    if (outside.load()) return std::unexpected(lookup_outside_table(bad_sample.load(), size));
    return {};
}

}  // namespace brisco
