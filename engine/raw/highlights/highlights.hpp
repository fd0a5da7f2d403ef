#pragma once
// Clip levels and a coarse grid of colour ratios measured around clipped areas, from which a
// clipped colour is estimated out of the two others.
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/raw/raw_input.hpp"

namespace irisel::raw::highlights {

inline constexpr std::uint32_t kCellSize = 64;

// Shared byte for byte with the shaders' ratio_grid cells.
struct RatioCell {
    std::array<std::array<float, 4>, 3> ratios;   // ratios[c][k]: log2 of c relative to k
    std::array<std::array<float, 4>, 3> weights;  // how much k counts when estimating c
    static RatioCell fresh();
};
static_assert(sizeof(RatioCell) == 96);

struct RatioGrid {
    std::vector<RatioCell> cells;  // row-major
    std::array<std::uint32_t, 2> origin{0, 0};
    std::uint32_t columns = 1;
    std::uint32_t rows = 1;

    // Bilinear (ratio, weight) at a sensor position.
    std::pair<float, float> at(int c, int k, float x, float y) const;
};

using ClipLevels = std::array<float, 3>;

// Per ordered pair (c, k): sum of log2 ratios and count.
struct CellAccumulator {
    std::array<std::array<double, 3>, 3> sum{};
    std::array<std::array<std::uint32_t, 3>, 3> count{};
};

// The raw level from which a sample counts as near its colour's largest, `maxv` (within 0.2 %
// of the range above black).
std::array<std::uint16_t, 3> near_threshold(const RawInput& input, const std::array<float, 3>& maxv);

// The clip levels, normalised (`clip`) and raw (`raw`), from each colour's largest sample in the
// crop, how many samples lie near it and how many there are: a colour that reaches neither 90 % of
// the range nor enough samples near its top clips at white.
struct ClipFacts {
    ClipLevels clip{};
    std::array<float, 3> raw{};
};
ClipFacts clip_levels(const RawInput& input, const std::array<float, 3>& maxv, const std::array<std::uint64_t, 3>& near,
                      const std::array<std::uint64_t, 3>& total);

std::pair<RatioGrid, ClipLevels> build_ratio_grid(const RawInput& input);
RatioGrid fill_grid_cells(std::array<std::uint32_t, 2> origin, std::uint32_t columns, std::uint32_t rows,
                          const std::vector<CellAccumulator>& cells);

}  // namespace irisel::raw::highlights

namespace irisel::raw {

struct Highlights {
    highlights::RatioGrid grid;
    highlights::ClipLevels clip{};

    // The estimated normalised value of the clipped colour c at sensor (x, y).
    float estimate(int c, std::array<float, 3> means, std::array<bool, 3> clipped, float x, float y) const;
};

}  // namespace irisel::raw
