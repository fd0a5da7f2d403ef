/*
 * Turns the code counts and symbols of a Huffman table into two arrays that the bit reader indexes
 * with its upcoming bits. Codes are numbered in canonical order and spread over the full table,
 * and those short enough also over the fast table, with the difference already worked out by
 * extend(). The reader tries the fast entry first and falls back to the full one.
 */
#include "brisco/decompressors/ljpeg_huffman.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace brisco::decompressors {

std::int32_t HuffmanTable::extend(std::uint32_t v, std::uint32_t ssss, std::uint32_t shift) {
    if (ssss == 0) return 0;
    if (ssss == 16) return -32768;
    std::int32_t x = static_cast<std::int32_t>(((2 * v + 1) << shift) / 2);
    // A clear top bit marks a negative difference. In class 3 without shift, 5 stays 5, while 2
    // becomes 2 - 8 + 1 = -5.
    if (((x >> (ssss + shift - 1)) & 1) == 0) {
        x -= std::int32_t(1) << (ssss + shift);
        if (shift == 0) x += 1;
    }
    return x;
}

BriscoResult<HuffmanTable> HuffmanTable::build_lookup(std::span<const std::uint8_t, 16> counts,
                                                      std::span<const std::uint8_t> symbols, bool dng_bug16) {
    auto fail = [](std::string text) { return std::unexpected(BriscoError::decoder_failed(std::move(text))); };
    std::size_t total = 0;
    std::uint32_t max_len = 0;
    for (std::uint32_t i = 0; i < 16; ++i) {
        total += counts[i];
        if (counts[i]) max_len = i + 1;
    }
    if (total == 0) return fail("ljpeg: empty Huffman table");
    if (total > symbols.size()) return fail("ljpeg: Huffman table is truncated");
    for (std::size_t i = 0; i < total; ++i)
        if (symbols[i] > 16) return fail(fmt::format("ljpeg: invalid difference class {}", symbols[i]));

    HuffmanTable t;
    t.max_len_ = max_len;
    t.dng_bug16_ = dng_bug16;
    t.full_.assign(std::size_t(1) << max_len, Code{});
    t.fast_.assign(std::size_t(1) << FAST_BITS, Fast{});

    // Canonical codes, shortest first.
    std::uint32_t code = 0;
    std::size_t k = 0;
    for (std::uint32_t len = 1; len <= 16; ++len) {
        for (std::uint32_t n = 0; n < counts[len - 1]; ++n, ++k, ++code) {
            // More codes than the length has patterns; without this stop the fills below would run
            // past the tables.
            if (code >= (std::uint32_t(1) << len)) return fail("ljpeg: invalid Huffman table");
            const std::uint8_t ssss = symbols[k];
            // Every pattern that begins with the code gets the entry: code 10 with a longest
            // length of 4 fills 8 to 11. Patterns no code claims keep length 0.
            const std::uint32_t first = code << (max_len - len);
            const std::uint32_t span = std::uint32_t(1) << (max_len - len);
            for (std::uint32_t i = 0; i < span; ++i) t.full_[first + i] = Code{std::uint8_t(len), ssss, 0};

            // Fast entries: the code plus its extra bits within 13 bits.
            if (len > FAST_BITS || ssss > FAST_MAX_CLASS) continue;
            const std::uint32_t total_bits = len + ssss;
            if (total_bits > FAST_BITS) continue;
            for (std::uint32_t v = 0; v < (std::uint32_t(1) << ssss); ++v) {
                const std::uint32_t prefix = (code << ssss) | v;
                const std::uint32_t f0 = prefix << (FAST_BITS - total_bits);
                // Class 11 reaches 2047 x 16 + 13 = 32765, which still fits 16 bits. The bit count
                // is 1 to 13, so a filled entry is never 0. Code 10 with extra bits 101 packs to 5
                // x 16 + 5 = 85.
                const Fast entry{std::int16_t(extend(v, ssss) * 16 + std::int32_t(total_bits))};
                std::fill_n(t.fast_.begin() + f0, std::size_t(1) << (FAST_BITS - total_bits), entry);
            }
        }
        code <<= 1;
    }
    return t;
}

}  // namespace brisco::decompressors
