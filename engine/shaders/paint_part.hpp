#pragma once
// Parts of the whole paint canvas: a render draws the paint of each block of pixels into a
// canvas of a few texels more than the block reads, so the paint of 16 masks costs that much
// whatever the photo's size. A part's texels are the whole canvas's, shifted.
#include <cstdint>
#include <vector>

namespace irisel::shaders {

// A window of a row of `count` texels: `size` texels from `origin`. A window as large as the row
// (`whole`) is read as the row itself.
struct Window {
    std::uint32_t origin = 0;
    std::uint32_t size = 1;
    bool whole = true;
};

// The window of `side` texels (a power of two) from texel `lo` of the row, moved back so that it
// never leaves the row: where the row ends, the window ends with it, so that reads past the last
// texel clamp to the same texel on both. A row no longer than `side` is its own window.
Window place_window(std::int64_t lo, std::uint32_t count, std::uint32_t side);

// Which texels bilinear sampling of a row of `count` texels reads for the pixel centres of
// pixels [first, end) of a row of `pixels`, one more on each side for rounding, clamped to the row.
struct TexelSpan {
    std::int64_t lo = 0;
    std::int64_t hi = 0;
};
TexelSpan sampled_texels(std::uint32_t first, std::uint32_t end, std::uint32_t pixels, std::uint32_t count);

// A block of pixels of a row of a tile, the window of the paint canvas it reads and the texels
// of the window it reads (sampled_texels).
struct BlockSpan {
    std::uint32_t first = 0;  // pixels from the tile's start
    std::uint32_t end = 0;
    Window window;
    TexelSpan texels;
};
// Pixels [start, start + length) of a row of `pixels`, split into as few equal blocks as keep
// each block's texels of a `count`-texel canvas inside a window of `side`.
std::vector<BlockSpan> split_row(std::uint32_t start, std::uint32_t length, std::uint32_t pixels, std::uint32_t count,
                                 std::uint32_t side);

// The smallest power of two at least `n`.
std::uint32_t power_of_two_at_least(std::uint32_t n);

// Wire format of the shaders' part_uv (part_uv.glsl).
struct PartUv {
    float count[2] = {1, 1};
    float origin[2] = {0, 0};
    float inv_size[2] = {1, 1};
    std::uint32_t whole[2] = {1, 1};
};
static_assert(sizeof(PartUv) == 32);
PartUv part_uv(const Window& x, std::uint32_t count_x, const Window& y, std::uint32_t count_y);

}  // namespace irisel::shaders
