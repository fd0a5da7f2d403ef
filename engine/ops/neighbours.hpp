#pragma once
// Reading across tile borders: a pass over one output tile binds the input tile at the same place
// and its eight neighbours (bindings 0 to 8) and reads them by image position.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/buffer/input_buffer.hpp"
#include "engine/gpu/gpu.hpp"

namespace irisel::ops {

struct NeighbourView {
    std::array<std::uint32_t, 2> index{0, 0};
    std::array<std::uint32_t, 2> origin{0, 0};
    gpu::TextureView view;
    gpu::Texture texture;
};

struct NeighbourTiles {
    std::vector<NeighbourView> views;
    gpu::Texture dummy;  // "neighbour_dummy", never written
    gpu::TextureView dummy_view;
    std::uint32_t tile_size = buffer::kTileSize;
    std::array<std::uint32_t, 2> corner{0, 0};

    // The grid index of a tile at this origin.
    std::array<std::uint32_t, 2> index_of(std::array<std::uint32_t, 2> origin) const;
    // Bindings 0 to 8 of the output tile at grid index (ix, iy): row by row from the top left,
    // the tile itself at 4, the dummy where there is no neighbour.
    std::vector<gpu::BindGroupEntry> entries(std::uint32_t ix, std::uint32_t iy) const;
    // (x0, y0, x1, y1): the area the input holds, for neighbour_fetch.
    std::array<float, 4> bounds() const;
};

namespace neighbours {
NeighbourTiles create(const gpu::Device& device, const buffer::InputBuffer& input);
}

}  // namespace irisel::ops
