#include "brisco/cfa.hpp"

#include <algorithm>
#include <bitset>

namespace brisco {
namespace {

// The colour number of a letter, or -1.
int color_of(char letter) {
    switch (letter) {
    case 'R': return 0;
    case 'G': return 1;
    case 'B': return 2;
    case 'C':
    case 'E': return 3;
    case 'M': return 4;
    case 'Y': return 5;
    default: return -1;
    }
}

std::string unknown_color(char letter) { return fmt::format("Unknown CFA color \"{}\"", letter); }

}  // namespace

BriscoResult<Cfa> Cfa::parse(std::string_view text) {
    Cfa cfa;
    switch (text.size()) {
    case 0: return cfa;
    case 4: cfa.width = 2, cfa.height = 2; break;
    case 16: cfa.width = 2, cfa.height = 8; break;
    case 36: cfa.width = 6, cfa.height = 6; break;
    case 144: cfa.width = 12, cfa.height = 12; break;
    default: return std::unexpected(BriscoError::decoder_failed(fmt::format("Unknown CFA size \"{}\"", text)));
    }
    for (std::size_t j = 0; j < text.size(); ++j) {
        const int color = color_of(text[j]);
        if (color < 0)
            return std::unexpected(
                BriscoError::decoder_failed(fmt::format("Invalid CFA pattern: {}", unknown_color(text[j]))));
        cfa.pattern[j / cfa.width][j % cfa.width] = static_cast<std::uint8_t>(color);
    }
    for (std::size_t r = 0; r < TABLE; ++r)
        for (std::size_t c = 0; c < TABLE; ++c) cfa.pattern[r][c] = cfa.pattern[r % cfa.height][c % cfa.width];
    cfa.name = std::string(text);
    return cfa;
}

BriscoResult<Cfa> Cfa::shift(const Cfa& cfa, std::size_t x, std::size_t y) {
    // Every pattern size divides 48, so reducing the offsets by 48 keeps the phase of any size.
    x %= TABLE;
    y %= TABLE;
    Cfa out;
    out.width = cfa.width;
    out.height = cfa.height;
    for (std::size_t r = 0; r < TABLE; ++r)
        for (std::size_t c = 0; c < TABLE; ++c) out.pattern[r][c] = cfa.pattern[(r + y) % TABLE][(c + x) % TABLE];
    static constexpr char letters[] = "RGBCMY";
    for (std::size_t r = 0; r < out.height; ++r)
        for (std::size_t c = 0; c < out.width; ++c) {
            const auto color = out.pattern[r][c];
            if (color > 5)
                return std::unexpected(BriscoError::decoder_failed(fmt::format("Unknown CFA color \"{}\"", color)));
            out.name.push_back(letters[color]);
        }
    return out;
}

std::size_t Cfa::color_count(const Cfa& cfa) {
    std::bitset<256> seen;
    for (const auto& row : cfa.pattern)
        for (auto color : row) seen.set(color);
    return seen.count();
}

BriscoResult<std::vector<std::uint8_t>> Cfa::parse_colors(std::string_view text) {
    std::vector<std::uint8_t> colors;
    colors.reserve(text.size());
    for (char letter : text) {
        const int color = color_of(letter);
        if (color < 0)
            return std::unexpected(
                BriscoError::decoder_failed(fmt::format("Invalid CFA color: {}", unknown_color(letter))));
        colors.push_back(static_cast<std::uint8_t>(color));
    }
    return colors;
}

bool Cfa::is_rgb(std::string_view text) {
    if (text.empty()) return false;
    if (!std::ranges::all_of(text, [](char c) { return c == 'R' || c == 'G' || c == 'B'; })) return false;
    return text.find('R') != text.npos && text.find('G') != text.npos && text.find('B') != text.npos;
}

}  // namespace brisco
