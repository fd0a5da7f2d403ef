#pragma once
// Where a run of string text that needs no escape ends: the first byte that is a quote, a
// backslash, a control character or not ASCII. Eight bytes are looked at a step, which makes
// the long texts of records (Base64 of points and PNGs) quick to cross.
#include <cstdint>
#include <cstring>
#include <string_view>

namespace vantrel_core::json {

inline bool ends_plain_run(unsigned char c) { return c == '"' || c == '\\' || c < 0x20 || c >= 0x80; }

inline std::size_t plain_run_end(std::string_view text, std::size_t from) {
    constexpr std::uint64_t ones = 0x0101010101010101u;
    constexpr std::uint64_t highs = 0x8080808080808080u;
    const auto has_zero = [](std::uint64_t v) { return (v - ones) & ~v & highs; };
    std::size_t at = from;
    while (at + 8 <= text.size()) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + at, 8);
        // A byte of 0x80 or more, one below 0x20, a quote or a backslash.
        const std::uint64_t stop = (word & highs) | ((word - ones * 0x20) & ~word & highs) |
                                   has_zero(word ^ (ones * '"')) | has_zero(word ^ (ones * '\\'));
        if (stop != 0) break;
        at += 8;
    }
    while (at < text.size() && !ends_plain_run(static_cast<unsigned char>(text[at]))) ++at;
    return at;
}

}  // namespace vantrel_core::json
