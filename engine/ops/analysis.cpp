/*
 * Lays a coarse grid of sample points over the full image and works out which of them each tile
 * holds. A power-of-two scale brings the longer side down towards the target, and the step
 * converts grid indices into pixels of the input, which may itself be smaller than the full image.
 * Tiles and step share those input pixels.
 */
#include "engine/ops/analysis.hpp"

#include "engine/gpu/gpu_debug.hpp"

#include <algorithm>
#include <cmath>

namespace irisel::ops {
namespace {

// Saturating float to u32: negative and NaN give 0.
std::uint32_t to_u32(float v) {
    // Written as a negation so that NaN, which fails every comparison, lands here too.
    if (!(v > 0.0f)) return 0;
    if (v >= 4294967295.0f) return 4294967295u;
    return static_cast<std::uint32_t>(v);
}

std::uint32_t ceil_div(std::uint32_t a, std::uint32_t b) {
    // The sum is 64-bit so it can't wrap; b must not be 0.
    return static_cast<std::uint32_t>((std::uint64_t{a} + b - 1) / b);
}

}  // namespace

AnalysisTile AnalysisGrid::whole(std::uint32_t direction) const {
    AnalysisTile t;
    t.count[0] = low[0];
    t.count[1] = low[1];
    t.step = step;
    t.direction = direction;
    return t;
}

AnalysisGrid tile_grid(const buffer::InputBuffer& input, std::uint32_t target) {
    std::vector<buffer::TileRect> rects;
    for (const auto& t : input.tiles) rects.push_back({t.origin[0], t.origin[1], t.width(), t.height()});
    return tile_grid(input.size, input.full_size, rects, target);
}

AnalysisGrid tile_grid(buffer::ImageSize size, buffer::ImageSize full_size, const std::vector<buffer::TileRect>& tiles,
                       std::uint32_t target) {
    AnalysisGrid grid;
    const std::uint32_t W = full_size.width, H = full_size.height;
    grid.full_size = {W, H};
    // No pixels gives a target of 0 for some callers: nothing divides by it.
    const std::uint32_t n = target == 0 ? 1 : ceil_div(std::max(W, H), target);
    // For 6000 x 4000 and a target of 1024, n is 6, the scale 8 and the grid 750 x 500. The scale
    // stops at 2048, so a huge image can stay above the target.
    std::uint32_t scale = 1;
    while (scale < n && scale < 2048) scale *= 2;
    grid.full_scale = scale;
    // An input 3000 wide for a full width of 6000 halves the step, from 8 to 4.
    grid.step = static_cast<float>(size.width) / static_cast<float>(std::max(W, 1u)) * static_cast<float>(scale);
    grid.low = {std::max(1u, ceil_div(W, scale)), std::max(1u, ceil_div(H, scale)), 1};
    for (const auto& tile : tiles) {
        AnalysisTile t;
        const std::uint32_t origin[2] = {tile.x, tile.y};
        const std::uint32_t extent[2] = {tile.width, tile.height};
        for (int a = 0; a < 2; ++a) {
            const float o = static_cast<float>(origin[a]);
            const float e = static_cast<float>(origin[a] + extent[a]);
            t.origin[a] = origin[a];
            // Both ends round up, so neighbours share no point and skip none: at step 8, a tile
            // over 0 to 500 takes indices 0 to 62 and the next starts at 63.
            t.first[a] = std::min(to_u32(std::ceil(o / grid.step)), grid.low[a]);
            const std::uint32_t end = std::min(to_u32(std::ceil(e / grid.step)), grid.low[a]);
            // Gives 0 instead of wrapping if end lies below first.
            t.count[a] = end - std::min(end, t.first[a]);
        }
        t.step = grid.step;
        grid.tiles.push_back(t);
    }
    return grid;
}

void debug(vantrel_core::edit::DebugOut& out, const AnalysisTile& t) {
    vantrel_core::edit::DebugRecord(out, "AnalysisTile")
        .field("origin", std::array{t.origin[0], t.origin[1]})
        .field("first", std::array{t.first[0], t.first[1]})
        .field("count", std::array{t.count[0], t.count[1]})
        .field("step", t.step)
        .field("direction", t.direction)
        .finish();
}

void debug(vantrel_core::edit::DebugOut& out, const AnalysisGrid& g) {
    vantrel_core::edit::DebugRecord(out, "AnalysisGrid")
        .field("low", g.low)
        .field("full_scale", g.full_scale)
        .field("step", g.step)
        .field("tiles", g.tiles)
        .field("full_size", g.full_size)
        .finish();
}

}  // namespace irisel::ops
