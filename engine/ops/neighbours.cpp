/*
 * Places the tiles of an input on a grid and picks the nine textures a pass binds to read across
 * tile borders. create() finds the top left corner first, because index_of() measures from it, and
 * then records each tile with its grid index. entries() looks tiles up by that index and falls
 * back to the dummy.
 */
#include "engine/ops/neighbours.hpp"

#include <algorithm>
#include <limits>

namespace irisel::ops {

NeighbourTiles neighbours::create(const gpu::Device& device, const buffer::InputBuffer& input) {
    NeighbourTiles n;
    n.dummy = device.create_texture({"neighbour_dummy",
                                     {1, 1, 1},
                                     1,
                                     1,
                                     gpu::TextureDimension::d2,
                                     gpu::TextureFormat::rgba16float,
                                     gpu::TextureUsage::texture_binding});
    n.dummy_view = n.dummy.create_view();
    // At least 1, because index_of() divides by it.
    n.tile_size = std::max(input.tile_size, 1u);
    // With no tiles the corner keeps its default of (0, 0) instead of the largest value used to
    // start the search for the minimum.
    if (!input.tiles.empty()) {
        n.corner = {std::numeric_limits<std::uint32_t>::max(), std::numeric_limits<std::uint32_t>::max()};
        for (const auto& t : input.tiles) {
            n.corner[0] = std::min(n.corner[0], t.origin[0]);
            n.corner[1] = std::min(n.corner[1], t.origin[1]);
        }
    }
    for (const auto& t : input.tiles) n.views.push_back({n.index_of(t.origin), t.origin, t.texture.create_view(), t.texture});
    return n;
}

// The origin must not lie left of or above corner, since the subtraction is unsigned. The division
// rounds down, so any position inside a tile gives that tile's index: with corner 64 and tile size
// 256, 400 gives 336 / 256 = 1.
std::array<std::uint32_t, 2> NeighbourTiles::index_of(std::array<std::uint32_t, 2> origin) const {
    return {(origin[0] - corner[0]) / tile_size, (origin[1] - corner[1]) / tile_size};
}

std::vector<gpu::BindGroupEntry> NeighbourTiles::entries(std::uint32_t ix, std::uint32_t iy) const {
    std::vector<gpu::BindGroupEntry> out;
    for (std::uint32_t k = 0; k < 9; ++k) {
        // Signed 64-bit, so that index 0 has a left neighbour of -1, which matches no tile and
        // leaves the dummy. k = 5 gives x = ix + 1 and y = iy, the tile to the right.
        const std::int64_t x = std::int64_t{ix} + static_cast<std::int64_t>(k % 3) - 1;
        const std::int64_t y = std::int64_t{iy} + static_cast<std::int64_t>(k / 3) - 1;
        gpu::TextureView chosen = dummy_view;
        for (const auto& v : views) {
            if (v.index[0] == x && v.index[1] == y) {
                chosen = v.view;
                break;
            }
        }
        out.push_back({k, chosen});
    }
    return out;
}

// Uses the real texture sizes, so a smaller last tile ends the area where its pixels end. Without
// tiles the box is empty, with both corners at corner.
std::array<float, 4> NeighbourTiles::bounds() const {
    std::array<float, 4> b{static_cast<float>(corner[0]), static_cast<float>(corner[1]), static_cast<float>(corner[0]),
                           static_cast<float>(corner[1])};
    for (const auto& v : views) {
        b[2] = std::max(b[2], static_cast<float>(v.origin[0] + v.texture.width()));
        b[3] = std::max(b[3], static_cast<float>(v.origin[1] + v.texture.height()));
    }
    return b;
}

}  // namespace irisel::ops
