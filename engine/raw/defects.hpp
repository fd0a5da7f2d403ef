#pragma once
// Hot and dead sensor pixels, found against the photo's own noise and replaced by the median of
// their same-coloured neighbours.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/raw/raw_input.hpp"

namespace irisel::raw::defects {

struct PixelDefect {
    std::uint64_t index = 0;  // y · width + x
    std::uint16_t value = 0;  // the replacement
    bool hot = false;
    friend bool operator==(const PixelDefect&, const PixelDefect&) = default;
};

struct PixelDefects {
    std::vector<PixelDefect> defects;  // rows from the top, left to right
    std::uint32_t hot = 0;
    std::uint32_t dead = 0;
};

PixelDefects detect(const RawInput& input);
void repair(std::span<std::uint16_t> samples, const PixelDefects& defects);
// Element ⌊n / 2⌋ in ascending order, by partial selection in place.
std::optional<std::uint16_t> median(std::span<std::uint16_t> values);

// Same-coloured neighbour offsets of each 6 × 6 pattern position (exposed for tests).
std::vector<std::vector<std::pair<int, int>>> neighbour_offsets(const std::array<std::uint8_t, 36>& pattern);

}  // namespace irisel::raw::defects
