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
    struct Fast {
        std::uint8_t resolved = 0;  // 0: go to the full table
        std::uint8_t bits = 0;      // code and extra bits consumed
        std::int32_t diff = 0;
    };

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
