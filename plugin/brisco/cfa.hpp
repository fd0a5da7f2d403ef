#pragma once
// Colour filter arrays: the pattern text of a sensor turned into a colour table that gives the
// colour at any pixel position, and the layout a raw image carries.
#include "brisco/error.hpp"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brisco {

// Colour numbers: 0 red, 1 green, 2 blue, 3 cyan (also emerald), 4 magenta, 5 yellow.
struct Cfa {
    // 48 is a common multiple of every supported pattern size (2, 6, 8 and 12).
    static constexpr std::size_t TABLE = 48;

    std::string name;
    std::size_t width = 0;
    std::size_t height = 0;
    std::array<std::array<std::uint8_t, TABLE>, TABLE> pattern{};

    // A text of 0, 4 (2 x 2), 16 (2 columns x 8 rows), 36 (6 x 6) or 144 (12 x 12) letters.
    static BriscoResult<Cfa> parse(std::string_view text);
    // The pattern as seen from origin (x, y) of this one: pixel (r, c) of the result is pixel
    // (r + y, c + x) here.
    static BriscoResult<Cfa> shift(const Cfa& cfa, std::size_t x, std::size_t y);
    // Distinct colour numbers of the table.
    static std::size_t color_count(const Cfa& cfa);
    static BriscoResult<std::vector<std::uint8_t>> parse_colors(std::string_view text);
    // Made of red, green and blue only, each at least once.
    static bool is_rgb(std::string_view text);

    std::uint8_t color_at(std::size_t row, std::size_t col) const { return pattern[row % TABLE][col % TABLE]; }
    bool is_empty() const { return width == 0 || height == 0; }

    friend bool operator==(const Cfa&, const Cfa&) = default;
};

struct CfaConfig {
    Cfa cfa;
    std::vector<std::uint8_t> colors;
    bool xtrans = false;

    friend bool operator==(const CfaConfig&, const CfaConfig&) = default;
};

}  // namespace brisco
