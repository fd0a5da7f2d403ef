/*
 * Pins how an image is cut into tiles, listed row by row from the top left with the remainder in
 * the last column and row, and how readback rows are padded. The work is plain arithmetic and
 * needs no GPU.
 */
#include <gtest/gtest.h>

#include "engine/buffer/input_buffer.hpp"
#include "engine/readback/readback.hpp"

namespace irisel::buffer {
namespace tile_rects_test {

TEST(TileRects, SplitsRowByRowWithNarrowLastColumnAndRow) {
    EXPECT_EQ(tile_rects(2049, 1), (std::vector<TileRect>{{0, 0, 2048, 1}, {2048, 0, 1, 1}}));
    EXPECT_EQ(tile_rects(4096, 4096), (std::vector<TileRect>{{0, 0, 2048, 2048},
                                                            {2048, 0, 2048, 2048},
                                                            {0, 2048, 2048, 2048},
                                                            {2048, 2048, 2048, 2048}}));
    // 6000 is 2048 + 2048 + 1904 and 4000 is 2048 + 1952, so there are three columns and two rows.
    // Index 2 ends the first row and index 5 is the corner tile.
    auto rects = tile_rects(6000, 4000);
    ASSERT_EQ(rects.size(), 6u);
    EXPECT_EQ(rects[2], (TileRect{4096, 0, 1904, 2048}));
    EXPECT_EQ(rects[5], (TileRect{4096, 2048, 1904, 1952}));
}

TEST(TileRects, EmptyImageHasNoTiles) {
    EXPECT_TRUE(tile_rects(0, 10).empty());
    EXPECT_TRUE(tile_rects(10, 0).empty());
}

TEST(TileRects, NearTheTopOfTheRangeDoesNotWrap) {
    // The last tile starts at 4294965248 and is 2047 wide. One more step of 2048 from there
    // reaches 2^32, which would wrap to 0 in 32 bits and restart the walk.
    auto rects = tile_rects(4294967295u, 1, 2048);
    ASSERT_FALSE(rects.empty());
    EXPECT_EQ(rects.back().x + rects.back().width, 4294967295u);
}

TEST(Readback, PadsRowsTo256Bytes) {
    EXPECT_EQ(readback::padded_row_size(64 * 4), 256u);
    EXPECT_EQ(readback::padded_row_size(1 * 4), 256u);
    // 65 pixels take 260 bytes, which rounds up to 512, while an exact 256 gets no padding.
    EXPECT_EQ(readback::padded_row_size(65 * 4), 512u);
}

}  // namespace tile_rects_test
}  // namespace irisel::buffer
