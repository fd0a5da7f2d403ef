#pragma once
// A curve as a lookup table with a dithered look-up: each entry keeps the curve's value, the
// base of the step it starts and the step's height (delta), so a small random number can spread
// each input value over the step.
#include "brisco/error.hpp"
#include "brisco/pixarray.hpp"

#include <cstdint>
#include <span>
#include <vector>

namespace brisco {

class LookupTable {
public:
    struct Entry {
        std::uint16_t value = 0;
        std::uint16_t base = 0;
        std::uint16_t delta = 0;
        friend bool operator==(const Entry&, const Entry&) = default;
    };

    // One entry per curve value. An empty curve gives an empty table, which every look-up refuses.
    static LookupTable create(std::span<const std::uint16_t> curve);
    // The curve extended to 2^bits values by repeating its last value, when shorter. The
    // extension stops at 65536 entries, one for every 16-bit sample. The curve must not be empty.
    static LookupTable create_with_bits(std::span<const std::uint16_t> curve, std::uint32_t bits);

    std::span<const Entry> entries() const { return entries_; }
    std::uint64_t size() const { return entries_.size(); }

    // Dithered look-up of sample v with the random state r, which it advances. The caller
    // guarantees v < size().
    std::uint16_t dither_unchecked(std::uint16_t v, std::uint32_t& r) const {
        const Entry& e = entries_[v];
        return dither_step(e.base, e.delta, r);
    }
    // The same, failing for a sample outside the table.
    BriscoResult<std::uint16_t> dither(std::uint16_t v, std::uint32_t& r) const;

    // base + (((r & 0x7FF) x delta + 0x400) >> 12), then r advances.
    static std::uint16_t dither_step(std::uint16_t base, std::uint16_t delta, std::uint32_t& r) {
        const std::uint32_t out = base + (((r & 0x7FF) * std::uint32_t(delta) + 0x400) >> 12);
        r = (r & 0xFFFF) * 15700 + (r >> 16);
        return static_cast<std::uint16_t>(out);
    }

private:
    std::vector<Entry> entries_;
};

// The error of a sample that has no table entry.
BriscoError lookup_outside_table(std::uint64_t sample, std::uint64_t table_size);

// Replaces every sample of every row (W >= 2) by its dithered look-up, the state of each row
// seeded from its first two samples; rows run in parallel on the plug-in's pool.
BriscoResult<void> dither_rows(PixU16& image, const LookupTable& table);

}  // namespace brisco
