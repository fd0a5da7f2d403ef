/*
 * Cuts an oriented mosaic photo into padded blocks of raw samples, each with the numbers the
 * shaders need to develop it. The output is split into tiles and these into blocks; each block's
 * corners are mapped back to the sensor to find the area it reads. The samples are then copied in
 * parallel, with positions outside the valid area filled from inside it. The uniforms come last
 * and bring together the block's place, the clip levels, the size and origin of the highlight grid
 * and the camera matrix. Linear input is refused.
 */
#include "engine/raw/develop/prepare.hpp"

#include <algorithm>
#include <chrono>

#include <fmt/chrono.h>
#include <tbb/parallel_for.h>

#include "base/log.hpp"
#include "engine/buffer/input_buffer.hpp"

namespace irisel::raw {
namespace {

// C++ division rounds towards zero, but a block's margin may reach left of or above the sensor: −7
// / 6 gives −1, while the block has to start at −2 sixes.
std::int64_t floor_div(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}
std::int64_t ceil_div(std::int64_t a, std::int64_t b) { return -floor_div(-a, b); }

using Hex = std::array<std::array<std::int32_t, 2>, 8>;
// Rows (g, probe) of the hexagon offsets.
constexpr Hex kHex0Below{{{1, 0}, {-1, 0}, {0, 2}, {0, -1}, {1, 1}, {-1, 1}, {0, 0}, {0, 0}}};
constexpr Hex kHex0Left{{{0, 1}, {0, -1}, {-2, 0}, {1, 0}, {-1, 1}, {-1, -1}, {0, 0}, {0, 0}}};
constexpr Hex kHex0Above{{{-1, 0}, {1, 0}, {0, -2}, {0, 1}, {-1, -1}, {1, -1}, {0, 0}, {0, 0}}};
constexpr Hex kHex0Right{{{0, -1}, {0, 1}, {2, 0}, {-1, 0}, {1, -1}, {1, 1}, {0, 0}, {0, 0}}};
constexpr Hex kHex1Left{{{-1, 0}, {2, 0}, {0, 1}, {0, -2}, {-1, -1}, {1, 1}, {-1, 1}, {2, -2}}};
constexpr Hex kHex1Above{{{-1, 0}, {2, 0}, {0, -1}, {0, 2}, {-1, -1}, {2, 2}, {1, -1}, {-1, 1}}};
constexpr Hex kHex1Right{{{1, 0}, {-2, 0}, {0, -1}, {0, 2}, {1, 1}, {-1, -1}, {1, -1}, {-2, 2}}};
constexpr Hex kHex1Below{{{1, 0}, {-2, 0}, {0, 1}, {0, -2}, {1, 1}, {-2, -2}, {-1, 1}, {1, -1}}};

// Picks the table for a cell (g is 1 for green) by the probe at which its run of non-green
// neighbours got long enough. Probes 0 and 4 look at the same neighbour and so share a table. A
// green cell needs a run of two, which the first probe can't complete, hence no case 0 there.
const Hex* hex_row(int g, int probe) {
    if (g == 0) {
        switch (probe) {
            case 0: case 4: return &kHex0Below;
            case 1: return &kHex0Left;
            case 2: return &kHex0Above;
            case 3: return &kHex0Right;
        }
    } else {
        switch (probe) {
            case 1: return &kHex1Left;
            case 2: return &kHex1Above;
            case 3: return &kHex1Right;
            case 4: return &kHex1Below;
        }
    }
    return nullptr;
}

// A sample outside the valid area: the nearest same-coloured valid sample around its reflection.
// `pattern` is the mosaic's 6 × 6 pattern.
std::uint16_t fill_value(const RawInput& in, const std::array<std::uint8_t, 36>& pattern, std::int64_t x,
                         std::int64_t y) {
    const SensorRect& v = in.valid_area;
    const std::int64_t X = v.x, Y = v.y, right = X + v.width - 1, bottom = Y + v.height - 1;
    auto inside = [&](std::int64_t px, std::int64_t py) { return px >= X && px <= right && py >= Y && py <= bottom; };
    if (inside(x, y)) return in.samples[static_cast<std::size_t>(y) * in.width + static_cast<std::size_t>(x)];
    const int e = pattern[floor_mod(y, 6) * 6 + floor_mod(x, 6)];
    auto reflect = [](std::int64_t p, std::int64_t lo, std::int64_t hi) {
        // Mirrors about the edge sample itself: with lo 10, position 7 becomes 13. The clamp
        // catches areas too small to hold the reflection.
        if (p < lo) p = 2 * lo - p;
        else if (p > hi) p = 2 * hi - p;
        return std::clamp(p, lo, hi);
    };
    const std::int64_t rx = reflect(x, X, right), ry = reflect(y, Y, bottom);
    std::int64_t best = -1;
    std::int64_t best_distance = 0;
    // On a Bayer mosaic mirroring keeps odd and even positions apart, so the reflected sample
    // already has the right colour; an X-Trans pattern may need one up to three away in each
    // direction. Equal distances keep the first one found, and with no match the result is 0.
    for (std::int64_t dy = -3; dy <= 3; ++dy) {
        const std::int64_t py = ry + dy;
        if (py < Y || py > bottom) continue;
        const std::uint8_t* colours = &pattern[static_cast<std::size_t>(py) % 6 * 6];
        for (std::int64_t dx = -3; dx <= 3; ++dx) {
            const std::int64_t px = rx + dx;
            if (px < X || px > right || colours[static_cast<std::size_t>(px) % 6] != e) continue;
            const std::int64_t d = dx * dx + dy * dy;
            if (best < 0 || d < best_distance) {
                best = py * std::int64_t{in.width} + px;
                best_distance = d;
            }
        }
    }
    return best < 0 ? std::uint16_t{0} : in.samples[static_cast<std::size_t>(best)];
}

}  // namespace

// Goes round each cell of the pattern's top-left 3 × 3 part, looking below, left, above, right and
// below again, and counts runs of non-green neighbours. Looking below twice lets a run go on from
// the right neighbour to the one below.
XTransTables xtrans_tables(const std::array<std::uint8_t, 36>& pattern) {
    XTransTables t;
    auto colour = [&](int r, int c) { return pattern[floor_mod(r, 6) * 6 + floor_mod(c, 6)]; };
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            const int g = colour(r, c) == 1 ? 1 : 0;
            const std::array<std::array<int, 2>, 5> probes{{{r + 1, c}, {r, c - 1}, {r - 1, c}, {r, c + 1}, {r + 1, c}}};
            int n = 0;
            for (int p = 0; p < 5; ++p) {
                if (colour(probes[p][0], probes[p][1]) == 1) n = 0;
                else n += 1;
                // A run of four means that none of the direct neighbours is green; the place is
                // kept as column, then row.
                if (n == 4) t.solitary_green = {c, r};
                // The run wanted is 1 for a non-green cell and 2 for a green one, and a later
                // match overwrites an earlier one. The cell at r 1, c 2 fills the eight entries
                // from (1 · 3 + 2) · 8 = 40.
                if (n == g + 1) {
                    if (const Hex* row = hex_row(g, p))
                        for (int k = 0; k < 8; ++k) t.allhex[(r * 3 + c) * 8 + k] = (*row)[k];
                }
            }
        }
    return t;
}

std::expected<PreparedRaw, RawError> prepare(const RawInput& in) {
    if (auto ok = in.validate(); !ok) return std::unexpected(ok.error());
    if (in.layout == SensorLayout::Linear)
        return std::unexpected(
            RawError::invalid_frame("linear RAW data needs no demosaic: develop it with develop_binned"));
    const auto start = std::chrono::steady_clock::now();
    const auto rgb_cam = in.rgb_cam();
    if (!rgb_cam) return std::unexpected(RawError::invalid_frame("colour matrix is not invertible"));

    PreparedRaw out;
    out.layout = in.layout;
    out.cfa = in.cfa;
    XTransTables tables;
    if (in.layout == SensorLayout::XTrans) tables = xtrans_tables(in.cfa);
    out.allhex = tables.allhex;

    std::tie(out.width, out.height) = oriented_size(in.orientation, in.crop.width, in.crop.height);
    const OrientationMap map = orientation_map(in.orientation, in.crop);
    const auto tiles = buffer::tile_rects(out.width, out.height);
    for (std::size_t t = 0; t < tiles.size(); ++t) {
        const auto& tile = tiles[t];
        for (std::uint32_t by = 0; by < tile.height; by += kBlockSize)
            for (std::uint32_t bx = 0; bx < tile.width; bx += kBlockSize) {
                PreparedBlock b;
                b.tile = t;
                b.dest_x = bx;
                b.dest_y = by;
                b.dest_width = std::min(tile.width - bx, kBlockSize);
                b.dest_height = std::min(tile.height - by, kBlockSize);
                const std::int64_t ox = std::int64_t{tile.x} + bx, oy = std::int64_t{tile.y} + by;
                std::int64_t min_x = INT64_MAX, max_x = INT64_MIN, min_y = INT64_MAX, max_y = INT64_MIN;
                // The orientation may swap or mirror the axes, so it isn't known beforehand which
                // corner gives the smallest sensor position; the extremes are taken over all four.
                for (std::int64_t cy : {oy, oy + b.dest_height - 1})
                    for (std::int64_t cx : {ox, ox + b.dest_width - 1}) {
                        auto [sx, sy] = map.apply(cx, cy);
                        min_x = std::min(min_x, sx), max_x = std::max(max_x, sx);
                        min_y = std::min(min_y, sy), max_y = std::max(max_y, sy);
                    }
                // Both ends move outwards to multiples of 6, so a position inside the block has
                // the same pattern colour as on the sensor. If min_x less the margin is −5 the
                // origin is −6; if the end past the right margin is 100 it becomes 102, and the
                // width 108.
                b.origin_x = 6 * floor_div(min_x - kBlockMargin, 6);
                b.padded_width = static_cast<std::int32_t>(6 * ceil_div(max_x + kBlockMargin + 1, 6) - b.origin_x);
                b.origin_y = 6 * floor_div(min_y - kBlockMargin, 6);
                b.padded_height = static_cast<std::int32_t>(6 * ceil_div(max_y + kBlockMargin + 1, 6) - b.origin_y);
                auto [sx0, sy0] = map.apply(ox, oy);
                // The orientation's factors for x and y, then the place of the block's first pixel
                // relative to the padded origin: enough to get from a pixel of the block to its
                // sample without the sensor position.
                b.map_x = {static_cast<std::int32_t>(map.a), static_cast<std::int32_t>(map.b),
                           static_cast<std::int32_t>(sx0 - b.origin_x)};
                b.map_y = {static_cast<std::int32_t>(map.d), static_cast<std::int32_t>(map.e),
                           static_cast<std::int32_t>(sy0 - b.origin_y)};
                out.blocks.push_back(std::move(b));
            }
    }

    auto [grid, clip] = highlights::build_ratio_grid(in);
    out.ratio_grid = std::move(grid);
    const Matrix3& m = *rgb_cam;
    const auto pattern = pattern_6x6(in);
    const SensorRect& valid = in.valid_area;
    const std::int64_t valid_left = valid.x, valid_right = std::int64_t{valid.x} + valid.width;
    const std::int64_t valid_top = valid.y, valid_bottom = std::int64_t{valid.y} + valid.height;
    tbb::parallel_for(std::size_t{0}, out.blocks.size(), [&](std::size_t k) {
        PreparedBlock& b = out.blocks[k];
        b.cfa_data.resize(static_cast<std::size_t>(b.padded_width) * static_cast<std::size_t>(b.padded_height));
        tbb::parallel_for(std::int32_t{0}, b.padded_height, [&](std::int32_t j) {
            std::uint16_t* row = b.cfa_data.data() + static_cast<std::size_t>(j) * b.padded_width;
            const std::int64_t y = b.origin_y + j;
            // Inside the valid area a sample is its own value; only the margins are searched.
            std::int64_t begin = b.padded_width, end = b.padded_width;
            // For a row above or below the valid area begin and end both stay at padded_width, and
            // the first loop fills it all. Otherwise, with origin −6 and valid_left 10, the first
            // 16 samples are filled and copying starts at index 16.
            if (y >= valid_top && y < valid_bottom) {
                begin = std::clamp<std::int64_t>(valid_left - b.origin_x, 0, b.padded_width);
                end = std::clamp<std::int64_t>(valid_right - b.origin_x, begin, b.padded_width);
            }
            for (std::int64_t i = 0; i < begin; ++i) row[i] = fill_value(in, pattern, b.origin_x + i, y);
            const std::uint16_t* source = in.samples.data() + static_cast<std::size_t>(y) * in.width;
            for (std::int64_t i = begin; i < end; ++i) row[i] = source[b.origin_x + i];
            for (std::int64_t i = end; i < b.padded_width; ++i) row[i] = fill_value(in, pattern, b.origin_x + i, y);
        });
    });
    // Copies photo-wide values such as black levels, white balance and the matrix into every
    // block, so that each uniform is complete on its own. The matrix goes row by row, each padded
    // with a 0 to four components.
    for (auto& b : out.blocks) {
        Block& u = b.uniform;
        // The 2 × 2 colours of a Bayer pattern, a byte each (x + 2 y), for the shaders' colour test.
        const std::int32_t bayer_colours =
            in.layout == SensorLayout::Bayer ? pattern[0] | (pattern[1] << 8) | (pattern[6] << 16) | (pattern[7] << 24) : 0;
        // The colours word is 0 for X-Trans, whose whole pattern travels in out.cfa.
        u.size = {b.padded_width, b.padded_height, bayer_colours, 0};
        u.dest = {static_cast<std::int32_t>(b.dest_x), static_cast<std::int32_t>(b.dest_y),
                  static_cast<std::int32_t>(b.dest_width), static_cast<std::int32_t>(b.dest_height)};
        u.map_x = {b.map_x[0], b.map_x[1], b.map_x[2], 0};
        u.map_y = {b.map_y[0], b.map_y[1], b.map_y[2], 0};
        u.black = {in.black[0], in.black[1], in.black[2], 0};
        u.wb = {in.wb[0], in.wb[1], in.wb[2], 0};
        u.levels = {in.white, 0, 0, 0};
        u.clip = {clip[0], clip[1], clip[2], 0};
        u.place = {static_cast<std::int32_t>(b.origin_x), static_cast<std::int32_t>(b.origin_y),
                   static_cast<std::int32_t>(out.ratio_grid.columns), static_cast<std::int32_t>(out.ratio_grid.rows)};
        u.grid = {static_cast<float>(out.ratio_grid.origin[0]), static_cast<float>(out.ratio_grid.origin[1]), 64.0f, 0};
        u.rgb_cam0 = {m[0][0], m[0][1], m[0][2], 0};
        u.rgb_cam1 = {m[1][0], m[1][1], m[1][2], 0};
        u.rgb_cam2 = {m[2][0], m[2][1], m[2][2], 0};
        u.misc = {tables.solitary_green[0], tables.solitary_green[1], kPlaneElements, 0};
    }
    base::log::debug("irisel::raw::develop::prepare", "Prepared {} RAW blocks in {}", out.blocks.size(),
                     std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start));
    return out;
}

}  // namespace irisel::raw
