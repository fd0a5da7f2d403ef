/*
 * Feeds synthetic mosaics to prepare and checks the plan it returns: the output size, the blocks
 * that cover it, the padded sensor values each block carries and the hexagon tables. The checks
 * run on the CPU, since prepare returns plain data. A block links two spaces, destination pixels
 * in the output and padded pixels around its part of the sensor, and map_x and map_y lead from the
 * first to the second.
 */
#include <gtest/gtest.h>

#include "engine/raw/develop/prepare.hpp"
#include "raw_fixtures.hpp"

namespace irisel::raw {
namespace prepare_test {

using testing::make_input;

// Keeps every sample in a band that tells its colour: red 1000 to 1899, green 2000 to 2899, blue
// 3000 to 3899. Dividing by 1000 and subtracting 1 gives the colour back, which holds only while
// the modulus stays at or below 1000.
RawInput ramp(SensorLayout layout, std::uint32_t w, std::uint32_t h) {
    return make_input(layout, w, h, [](std::uint32_t x, std::uint32_t y, int c) {
        return std::uint16_t(1000 + (x * 13 + y * 7) % 900 + 1000 * c);
    });
}

TEST(PrepareTest, RefusesLinearAndSingularInput) {
    auto linear = prepare(ramp(SensorLayout::Linear, 8, 8));
    ASSERT_FALSE(linear);
    EXPECT_EQ(linear.error().reason(), "linear RAW data needs no demosaic: develop it with develop_binned");
    RawInput singular = ramp(SensorLayout::Bayer, 8, 8);
    // A zero row makes the determinant zero, so there is no inverse.
    singular.color_matrix[0] = {0, 0, 0};
    EXPECT_EQ(prepare(singular).error().reason(), "colour matrix is not invertible");
}

TEST(PrepareTest, BlocksOfACropAndItsTurn) {
    RawInput in = ramp(SensorLayout::Bayer, 640, 420);
    in.crop = {20, 10, 600, 400};
    auto p = prepare(in);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->width, 600u);
    EXPECT_EQ(p->height, 400u);
    // Blocks reach at most 512 destination pixels along a side, so 600 splits into 512 + 88 while
    // 400 fits in one.
    ASSERT_EQ(p->blocks.size(), 2u);
    EXPECT_EQ(p->blocks[0].dest_width, 512u);
    EXPECT_EQ(p->blocks[1].dest_width, 88u);
    EXPECT_EQ(p->blocks[1].dest_x, 512u);
    EXPECT_EQ(p->blocks[0].dest_height, 400u);

    in.orientation = 5;
    p = prepare(in);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->width, 400u);
    EXPECT_EQ(p->height, 600u);
    // The turn swaps the output sides, so the split now runs down the output and the second block
    // starts at y 512 instead of x 512.
    ASSERT_EQ(p->blocks.size(), 2u);
    EXPECT_EQ(p->blocks[0].dest_height, 512u);
    EXPECT_EQ(p->blocks[1].dest_y, 512u);
    EXPECT_EQ(p->blocks[1].dest_height, 88u);
    EXPECT_EQ(p->blocks[0].dest_width, 400u);
}

TEST(PrepareTest, PaddedBlocksMapEveryDestinationInsideTheMargin) {
    for (std::uint8_t o = 0; o < 8; ++o) {
        RawInput in = ramp(SensorLayout::Bayer, 700, 300);
        in.orientation = o;
        auto p = prepare(in);
        ASSERT_TRUE(p);
        for (const auto& b : p->blocks) {
            // Origins and padded widths in multiples of 6 keep the colour pattern in phase with
            // the block's own coordinates, for the 2-pixel Bayer period as well as the 6-pixel
            // X-Trans one.
            EXPECT_EQ(b.origin_x % 6, 0);
            EXPECT_EQ(b.origin_y % 6, 0);
            EXPECT_EQ(b.padded_width % 6, 0);
            // 512 pixels plus an 18-pixel margin on both sides make 548; moving the origin down to
            // a multiple of 6 adds up to 5, and rounding 553 up gives 558.
            EXPECT_LE(b.padded_width, 558);
            EXPECT_LE(b.padded_height, 558);
            EXPECT_EQ(b.uniform.misc[2], 318096);
            // The map is affine, so its extremes lie at the corners of the block and the four
            // corners stand for all pixels between.
            for (std::uint32_t dy : {0u, b.dest_height - 1})
                for (std::uint32_t dx : {0u, b.dest_width - 1}) {
                    const std::int64_t lx = b.map_x[0] * dx + b.map_x[1] * dy + b.map_x[2];
                    const std::int64_t ly = b.map_y[0] * dx + b.map_y[1] * dy + b.map_y[2];
                    EXPECT_GE(lx, 18);
                    EXPECT_GE(ly, 18);
                    EXPECT_LT(lx, b.padded_width - 18);
                    EXPECT_LT(ly, b.padded_height - 18);
                }
        }
    }
}

TEST(PrepareTest, OutsideValuesAreSameColouredCopies) {
    for (auto layout : {SensorLayout::Bayer, SensorLayout::XTrans}) {
        RawInput in = ramp(layout, 60, 48);
        in.valid_area = {2, 3, 50, 40};
        in.crop = {6, 6, 40, 30};
        auto p = prepare(in);
        ASSERT_TRUE(p);
        ASSERT_EQ(p->blocks.size(), 1u);
        const auto& b = p->blocks[0];
        // The crop starts at 6 and the margin is 18 wide, so the padding has to begin left of and
        // above the sensor.
        EXPECT_LT(b.origin_x, 0);
        EXPECT_LT(b.origin_y, 0);
        for (std::int32_t j = 0; j < b.padded_height; ++j)
            for (std::int32_t i = 0; i < b.padded_width; ++i) {
                const std::int64_t x = b.origin_x + i, y = b.origin_y + j;
                const std::uint32_t v = b.cfa_data[std::size_t(j) * b.padded_width + i];
                ASSERT_NE(v, 0u);
                // The ramp encodes the colour in the thousands.
                ASSERT_EQ(int(v / 1000) - 1, in.color_at(x, y)) << x << "," << y;
                // Inside the valid area, columns 2 to 51 and rows 3 to 42, the sample itself must
                // arrive unchanged; elsewhere the right colour is enough.
                if (x >= 2 && x < 52 && y >= 3 && y < 43) { ASSERT_EQ(v, in.samples[y * 60 + x]); }
            }
    }
}

TEST(PrepareTest, HexagonTables) {
    auto bayer = prepare(ramp(SensorLayout::Bayer, 30, 30));
    ASSERT_TRUE(bayer);
    for (auto e : bayer->allhex) EXPECT_EQ(e, (std::array<std::int32_t, 2>{0, 0}));
    EXPECT_EQ(bayer->blocks[0].uniform.misc[0], 0);
    EXPECT_EQ(bayer->blocks[0].uniform.misc[1], 0);

    auto tables = xtrans_tables(testing::kXTrans);
    // The green with no green beside it.
    const int sx = tables.solitary_green[0], sy = tables.solitary_green[1];
    // In this pattern (2, 2) is such a green: red lies left and right of it, blue above and below.
    // Adding 6 before the modulo keeps a neighbour at -1 from giving a negative index.
    EXPECT_EQ(testing::kXTrans[sy * 6 + sx], 1);
    for (auto [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}})
        EXPECT_NE(testing::kXTrans[((sy + dy + 6) % 6) * 6 + (sx + dx + 6) % 6], 1);
    // Red and blue positions: the first six entries reach greens.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            if (testing::kXTrans[r * 6 + c] == 1) continue;
            for (int k = 0; k < 6; ++k) {
                // The table holds eight offsets for each place of a 3 by 3 cell. That cell is
                // enough because the greens of the pattern repeat every 3 pixels, with only red
                // and blue trading places.
                auto [dx, dy] = tables.allhex[(r * 3 + c) * 8 + k];
                EXPECT_EQ(testing::kXTrans[((r + dy + 6) % 6) * 6 + (c + dx + 6) % 6], 1) << r << c << k;
            }
        }
}

}  // namespace prepare_test
}  // namespace irisel::raw
