/*
 * Checks how the level of a clipped colour is rebuilt from the others. build_ratio_grid measures
 * log2 ratios between colours and a clip level per colour; fill_grid_cells turns per-cell sums and
 * counts into ratios and weights; RatioGrid::at interpolates between cells; Highlights::estimate
 * combines a grid with clip levels. In ratios[a][b] the value is log2 of colour a over colour b,
 * so 1 means a is twice b. The tests take these steps one at a time on hand-made grids, and the
 * last goes from samples to an estimate.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/raw/highlights/highlights.hpp"
#include "raw_fixtures.hpp"

namespace irisel::raw::highlights {
namespace highlights_test {

using testing::make_input;

TEST(HighlightsTest, NoClippedSampleGivesOneNeutralCell) {
    RawInput in = make_input(SensorLayout::Bayer, 100, 80, [](auto, auto, int) { return 3000; });
    auto [grid, clip] = build_ratio_grid(in);
    EXPECT_EQ(grid.columns, 1u);
    EXPECT_EQ(grid.rows, 1u);
    ASSERT_EQ(grid.cells.size(), 1u);
    EXPECT_EQ(grid.cells[0].ratios[1][0], 0.0f);
    EXPECT_EQ(grid.cells[0].weights[2][1], 0.001f);
    // Far below 90 %: clip at the normalised white times 0.987.
    for (int c = 0; c < 3; ++c) EXPECT_FLOAT_EQ(clip[c], 0.987f * in.wb[c]);
    Highlights hl{grid, clip};
    // Asks for green, the one colour flagged as clipped. Its own reading of 0.9 plays no part:
    // with neutral ratios the answer is the geometric mean of red and blue.
    const float est = hl.estimate(1, {0.5f, 0.9f, 2.0f}, {false, true, false}, 40, 40);
    EXPECT_NEAR(est, 1.0f, 1e-5f);  // 2^((log2 0.5 + log2 2) / 2)
}

TEST(HighlightsTest, SaturationNeedsEnoughSamplesNearTheMaximum) {
    // 1000 × 1000 linear pixels: a million samples of each colour.
    for (auto [near, at_max] : {std::pair{15, false}, std::pair{19, false}, std::pair{20, true}}) {
        RawInput in = make_input(SensorLayout::Linear, 1000, 1000, [near](std::uint32_t x, std::uint32_t y, int c) {
            return std::uint16_t(c == 1 && y == 500 && x < std::uint32_t(near) ? 15000 : 3000);
        });
        auto [grid, clip] = build_ratio_grid(in);
        const float at_white = 0.987f * in.wb[1];
        // 15000 normalises to 14488 / 15871, about 0.913, which is above the 90 % below which a
        // maximum is not taken for saturation.
        const float at_15000 = in.wb[1] * 0.987f * (15000 - 512) / (16383 - 512);
        EXPECT_FLOAT_EQ(clip[1], at_max ? at_15000 : at_white) << near;
        // Red has no such samples, so its clip stays at white: each colour is judged by itself.
        EXPECT_FLOAT_EQ(clip[0], 0.987f * in.wb[0]);
    }
}

std::vector<CellAccumulator> measurements(std::uint32_t columns, std::uint32_t rows) {
    // Elements are value-initialised; a test fills in just the pairs it needs. Cells run row by
    // row.
    return std::vector<CellAccumulator>(std::size_t{columns} * rows);
}

TEST(HighlightsTest, CellsNeedThirtyTwoMeasurementsOfTheirOwn) {
    auto cells = measurements(3, 1);
    // The sum is written as count times mean. One measurement short of 32, the cell's own mean of
    // 0.5 is dropped.
    cells[0].sum[1][0] = 31 * 0.5, cells[0].count[1][0] = 31;
    cells[1].sum[1][0] = 32 * 2.0, cells[1].count[1][0] = 32;
    auto grid = fill_grid_cells({0, 0}, 3, 1, cells);
    EXPECT_FLOAT_EQ(grid.cells[0].ratios[1][0], 2.0f);  // from its filled neighbour
    EXPECT_FLOAT_EQ(grid.cells[1].ratios[1][0], 2.0f);
    EXPECT_FLOAT_EQ(grid.cells[2].ratios[1][0], 2.0f);
    // A borrowed ratio gets the full weight too. The opposite direction, [0][1], is not derived
    // from [1][0] and stays neutral.
    EXPECT_EQ(grid.cells[0].weights[1][0], 1.0f);
    EXPECT_EQ(grid.cells[0].weights[0][1], 0.001f);  // never measured
    EXPECT_EQ(grid.cells[0].ratios[0][1], 0.0f);

    // With the 32nd measurement the cell keeps its own mean, while cell 2 still takes that of its
    // neighbour, cell 1.
    cells[0].count[1][0] = 32, cells[0].sum[1][0] = 32 * 0.5;
    grid = fill_grid_cells({0, 0}, 3, 1, cells);
    EXPECT_FLOAT_EQ(grid.cells[0].ratios[1][0], 0.5f);
    EXPECT_FLOAT_EQ(grid.cells[2].ratios[1][0], 2.0f);
}

TEST(HighlightsTest, OneFilledCellSpreadsOverTheGrid) {
    auto cells = measurements(5, 4);
    // Cell 7 is column 2 of row 1, so the bottom corners lie two steps away both ways: filling has
    // to go on beyond the direct neighbours.
    cells[7].sum[2][1] = 40 * -0.75, cells[7].count[2][1] = 40;
    cells[0].sum[2][1] = 3.0, cells[0].count[2][1] = 3;  // too few to count on its own
    auto grid = fill_grid_cells({0, 0}, 5, 4, cells);
    for (const auto& cell : grid.cells) EXPECT_FLOAT_EQ(cell.ratios[2][1], -0.75f);
    // No cell filled at all: the global mean.
    auto sparse = measurements(2, 2);
    // The mean is over all measurements, (10 + 20) / (10 + 10) = 1.5. Their total of 20 is itself
    // below 32, so that limit does not apply to the global mean.
    sparse[0].sum[0][2] = 10.0, sparse[0].count[0][2] = 10;
    sparse[3].sum[0][2] = 20.0, sparse[3].count[0][2] = 10;
    for (const auto& cell : fill_grid_cells({0, 0}, 2, 2, sparse).cells) EXPECT_FLOAT_EQ(cell.ratios[0][2], 1.5f);
}

TEST(HighlightsTest, LookupIsBilinearBetweenCellCentres) {
    RatioGrid grid;
    // Cells are 64 samples wide, so the first centre lies 32 past the origin, at (132, 232), and
    // the last at (196, 296). Positions outside the centres are clamped to them.
    grid.origin = {100, 200};
    grid.columns = 2;
    grid.rows = 2;
    grid.cells.assign(4, RatioCell::fresh());
    for (int i = 0; i < 4; ++i) grid.cells[i].ratios[1][0] = float(i), grid.cells[i].weights[1][0] = 1;
    EXPECT_FLOAT_EQ(grid.at(1, 0, 0, 0).first, 0.0f);          // before the first centre
    EXPECT_FLOAT_EQ(grid.at(1, 0, 132, 232).first, 0.0f);      // first centre
    EXPECT_FLOAT_EQ(grid.at(1, 0, 164, 232).first, 0.5f);      // half-way along x
    EXPECT_FLOAT_EQ(grid.at(1, 0, 196, 296).first, 3.0f);      // last centre
    EXPECT_FLOAT_EQ(grid.at(1, 0, 1000, 1000).first, 3.0f);    // beyond it
    EXPECT_FLOAT_EQ(grid.at(1, 0, 164, 264).first, 1.5f);
    EXPECT_FLOAT_EQ(grid.at(1, 0, 164, 264).second, 1.0f);
}

// With all colours clipped, the colour's own clip level comes back. With only blue usable, green
// follows blue alone: 0.7, and not the 0.8 that red at 0.4 would give. In the last case red
// predicts 1.0 and blue 0.5, a full step apart, so the ratios are given up.
TEST(HighlightsTest, EstimateCases) {
    RatioGrid grid;
    grid.cells.assign(1, RatioCell::fresh());
    grid.cells[0].ratios[1][0] = 1.0f, grid.cells[0].weights[1][0] = 1.0f;  // green = 2 × red
    grid.cells[0].ratios[1][2] = 0.0f, grid.cells[0].weights[1][2] = 1.0f;  // green = blue
    Highlights hl{grid, {0.9f, 1.2f, 1.0f}};
    EXPECT_FLOAT_EQ(hl.estimate(1, {1, 1, 1}, {true, true, true}, 0, 0), 1.2f);
    EXPECT_FLOAT_EQ(hl.estimate(1, {0.4f, 1, 0.7f}, {true, true, false}, 0, 0), 0.7f);
    // Red and blue relate as measured (blue = 2 × red): the ratios hold fully.
    EXPECT_NEAR(hl.estimate(1, {0.5f, 0, 1.0f}, {false, true, false}, 0, 0), 1.0f, 1e-6f);
    // Off by 0.5 or more in log2: fit 0, trust 0, the neutral mean.
    EXPECT_NEAR(hl.estimate(1, {0.5f, 0, 0.5f}, {false, true, false}, 0, 0), 0.5f, 1e-6f);
}

TEST(HighlightsTest, RatiosAreMeasuredAroundClippedAreas) {
    // Green is twice red and blue everywhere; a patch where green clips.
    RawInput in = make_input(SensorLayout::Linear, 256, 128, [](std::uint32_t x, std::uint32_t y, int c) {
        const bool patch = x >= 100 && x < 140 && y >= 40 && y < 80;
        const float base = 0.35f;  // normalised red and blue
        RawInput ref;
        // Level 4 is far beyond white, so the samples in the patch end at 16383 after the min
        // below.
        const float level = c == 1 ? (patch ? 4.0f : 2 * base) : base;
        const float wb = c == 0 ? 2.0f : c == 1 ? 1.0f : 1.5f;
        return std::uint16_t(std::min(16383.0f, 512 + level / wb * (16383 - 512) + 0.5f));
    });
    auto [grid, clip] = build_ratio_grid(in);
    // Once something clips, the grid covers the frame in cells of 64: 256 / 64 by 128 / 64.
    EXPECT_EQ(grid.columns, 4u);
    EXPECT_EQ(grid.rows, 2u);
    // Inside the patch the ratio must still be log2(0.7 / 0.35) = 1. Clipped green counted at
    // white would pull it towards log2(1 / 0.35), about 1.5.
    auto [ratio, weight] = grid.at(1, 0, 120, 60);
    EXPECT_NEAR(ratio, 1.0f, 0.01f);
    EXPECT_EQ(weight, 1.0f);
    Highlights hl{grid, clip};
    EXPECT_NEAR(hl.estimate(1, {0.35f, 1.0f, 0.35f}, {false, true, false}, 120, 60), 0.7f, 0.01f);
}

}  // namespace highlights_test
}  // namespace irisel::raw::highlights
