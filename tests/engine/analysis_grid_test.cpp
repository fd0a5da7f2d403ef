/*
 * Checks arithmetic that needs no GPU: how an image is reduced to a coarse analysis grid with one
 * part per tile, and how read-backs are sized, padded and converted to 16 bits. The tests share no
 * state and compare with fixed numbers, so a changed rounding or limit shows at once.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/ops/analysis.hpp"
#include "engine/readback/readback.hpp"

namespace irisel::ops {
namespace analysis_grid_test {

using buffer::ImageSize;
using buffer::tile_rects;

TEST(AnalysisGrid, SixThousandByFourThousand) {
    const ImageSize full{6000, 4000};
    auto grid = tile_grid(full, full, tile_rects(6000, 4000), 1024);
    // 6000 / 4 = 1500 is over the limit of 1024 and 6000 / 8 = 750 is under it, so the scale is 8.
    EXPECT_EQ(grid.full_scale, 8u);
    EXPECT_EQ(grid.step, 8.0f);
    EXPECT_EQ(grid.low[0], 750u);
    EXPECT_EQ(grid.low[1], 500u);
    ASSERT_EQ(grid.tiles.size(), 6u);
    EXPECT_EQ(grid.tiles[1].first[0], 256u);
    EXPECT_EQ(grid.tiles[1].count[0], 256u);
    // The last column and row of tiles get only what is left of the 750 x 500 grid: 238 x 244.
    EXPECT_EQ(grid.tiles[5].count[0], 750u - 512u);
    EXPECT_EQ(grid.tiles[5].count[1], 500u - 256u);

    auto reduced = tile_grid({1500, 1000}, full, tile_rects(1500, 1000), 1024);
    // The step counts pixels of the image passed in. This one is already 4 times smaller than the
    // full size, so 8 / 4 = 2 reaches the same grid.
    EXPECT_EQ(reduced.step, 2.0f);
    EXPECT_EQ(reduced.low, grid.low);
    EXPECT_EQ(tile_grid(full, full, tile_rects(6000, 4000), 800).full_scale, 8u);
    auto fine = tile_grid(full, full, tile_rects(6000, 4000), 1500);
    // The limit is inclusive: 6000 / 4 is exactly 1500.
    EXPECT_EQ(fine.full_scale, 4u);
    EXPECT_EQ(fine.low[0], 1500u);
    EXPECT_EQ(fine.low[1], 1000u);
}

TEST(AnalysisGrid, SmallAndEmptyImages) {
    auto small = tile_grid({1000, 700}, {1000, 700}, tile_rects(1000, 700), 1024);
    EXPECT_EQ(small.full_scale, 1u);
    EXPECT_EQ(small.step, 1.0f);
    EXPECT_EQ(small.low[0], 1000u);
    auto flat = tile_grid({0, 0}, {0, 5}, {}, 1024);
    // A side of 0 still gives a grid one cell wide.
    EXPECT_EQ(flat.low[0], 1u);
    EXPECT_TRUE(flat.tiles.empty());
    auto none = tile_grid({0, 0}, {0, 0}, {}, 0);
    EXPECT_EQ(none.full_scale, 1u);
}

TEST(Fitting, SizesOfFittedReadBacks) {
    auto big = readback::fit_within(6000, 4000, 512, 512);
    EXPECT_EQ(big.scale, 11.71875f);
    EXPECT_EQ(big.width, 512u);
    // 4000 / 11.71875 is 341.33, rounded down.
    EXPECT_EQ(big.height, 341u);
    auto small = readback::fit_within(300, 200, 512, 512);
    EXPECT_EQ(small.scale, 1.0f);
    EXPECT_EQ(small.width, 300u);
    EXPECT_EQ(small.height, 200u);
    auto zero = readback::fit_within(300, 200, 0, 0);
    EXPECT_EQ(zero.width, 1u);
    EXPECT_EQ(zero.height, 1u);
}

TEST(Fitting, PaddedRowsAndSixteenBitSamples) {
    EXPECT_EQ(readback::padded_row_size(64 * 4), 256u);
    EXPECT_EQ(readback::padded_row_size(1 * 4), 256u);
    EXPECT_EQ(readback::padded_row_size(65 * 4), 512u);
    // 0.5 x 65535 = 32767.5 rounds up.
    EXPECT_EQ(readback::unit_to_u16(0.5f), 32768);
    EXPECT_EQ(readback::unit_to_u16(1.2f), 65535);
    EXPECT_EQ(readback::unit_to_u16(-0.1f), 0);
    EXPECT_EQ(readback::unit_to_u16(std::numeric_limits<float>::quiet_NaN()), 0);
}

}  // namespace analysis_grid_test
}  // namespace irisel::ops
