#pragma once
// A rectangle of workgroups in a tile's dispatch grid, and the split of the grid into such a
// rectangle (whose workgroups read only their own tile) and the strips around it.
#include <cstdint>
#include <utility>
#include <vector>

namespace irisel::ops {

struct GridRect {
    std::uint32_t x0, y0, x1, y1;
    bool empty() const { return x0 >= x1 || y0 >= y1; }
};

// The non-empty parts of an nx × ny grid, each with whether it is the inside rectangle: the
// inside first, then the strips above, below, left and right of it; the whole grid as one
// outside part when the inside is empty.
inline std::vector<std::pair<GridRect, bool>> inside_and_ring(GridRect inside, std::uint32_t nx, std::uint32_t ny) {
    std::vector<std::pair<GridRect, bool>> parts;
    auto add = [&](GridRect r, bool is_inside) {
        if (!r.empty()) parts.emplace_back(r, is_inside);
    };
    if (inside.empty()) {
        add({0, 0, nx, ny}, false);
        return parts;
    }
    add(inside, true);
    add({0, 0, nx, inside.y0}, false);
    add({0, inside.y1, nx, ny}, false);
    add({0, inside.y0, inside.x0, inside.y1}, false);
    add({inside.x1, inside.y0, nx, inside.y1}, false);
    return parts;
}

}  // namespace irisel::ops
