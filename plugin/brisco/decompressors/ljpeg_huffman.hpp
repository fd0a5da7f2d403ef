#pragma once
// A DC Huffman table of a lossless JPEG stream with its two look-ups: a full table indexed by
// the longest code length's bits, and a 13-bit fast table that resolves short codes together
// with their extra bits.
#include "brisco/error.hpp"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace brisco::decompressors {

class HuffmanTable {
public:
    static constexpr std::uint32_t FAST_BITS = 13;

    struct Code {
        std::uint8_t len = 0;    // 0: no code starts with this pattern
        std::uint8_t ssss = 0;   // difference size class, 0 to 16
        std::uint8_t shift = 0;  // 0 for tables read from a stream
    };
    // Two bytes, so that a table's fast entries (16 KB) stay in the first-level cache beside
    // another table's: the difference times 16 plus the bits consumed (code and extra bits).
    // 0: go to the full table. Differences of class 12 and up always go there.
    struct Fast {
        std::int16_t packed = 0;
        bool resolved() const { return packed != 0; }
        std::uint32_t bits() const { return std::uint32_t(packed) & 15; }
        std::int32_t diff() const { return packed >> 4; }
    };
    static constexpr std::uint32_t FAST_MAX_CLASS = 11;

    // From the 16 code counts and the symbols of a DHT segment. Fails on symbols above 16 and
    // on counts that no prefix code can have.
    static BriscoResult<HuffmanTable> build_lookup(std::span<const std::uint8_t, 16> counts,
                                                   std::span<const std::uint8_t> symbols, bool dng_bug16);

    std::uint32_t max_len() const { return max_len_; }
    bool dng_bug16() const { return dng_bug16_; }
    const Code& code(std::uint32_t pattern) const { return full_[pattern]; }
    const Fast& fast(std::uint32_t pattern13) const { return fast_[pattern13]; }
    // The whole fast table: 1 << FAST_BITS entries.
    const Fast* fast_table() const { return fast_.data(); }

    // Difference of a size class with its extra bits v (the lossless JPEG sign rule).
    static std::int32_t extend(std::uint32_t v, std::uint32_t ssss, std::uint32_t shift = 0);

private:
    std::uint32_t max_len_ = 0;
    bool dng_bug16_ = false;
    std::vector<Code> full_;
    std::vector<Fast> fast_;
};

}  // namespace brisco::decompressors
