// Splitting a tile into blocks whose paint fits a window of the whole canvas.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/shaders/paint_part.hpp"

namespace irisel::shaders {
namespace paint_part_test {

TEST(PaintBlocks, EachBlockReadsOnlyItsWindow) {
    struct Case {
        std::uint32_t start, length, pixels, count, side, blocks;
    };
    const Case cases[] = {
        {0, 2048, 6000, 4096, 1024, 2},     // a 24 MP photo's first tile: about 1400 texels across
        {4096, 1904, 6000, 4096, 1024, 2},  // its last, which ends with the canvas
        {0, 2048, 4096, 4096, 1024, 3},     // a texel a pixel: 1024 pixels and the margins don't fit
        {0, 300, 300, 300, 1024, 1},        // the canvas fits a window: read whole
        {128, 128, 300, 300, 64, 3},
        {2048, 1, 2049, 2049, 64, 1},
        {0, 5000, 5000, 4096, 256, 0},      // as many as it takes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " + " << c.length << " of " << c.pixels << " px, " << c.count
                                        << " texels, window " << c.side);
        const auto blocks = split_row(c.start, c.length, c.pixels, c.count, c.side);
        if (c.blocks) {
            EXPECT_EQ(blocks.size(), c.blocks);
        }
        // No more blocks than the texels the tile reads need windows.
        const double texels = std::ceil(static_cast<double>(c.length) * c.count / c.pixels) + 4;
        EXPECT_LE(blocks.size(), std::ceil(texels / (c.side - 4)));
        std::uint32_t next = 0;
        for (const auto& b : blocks) {
            EXPECT_EQ(b.first, next);
            EXPECT_LT(b.first, b.end);
            next = b.end;
            const auto& w = b.window;
            EXPECT_EQ(w.size, w.whole ? c.count : c.side);
            EXPECT_LE(w.origin + w.size, c.count);
            // The texels bilinear reads for the block's pixels, a texel either side, lie in the window.
            const double scale = static_cast<double>(c.count) / c.pixels;
            const auto lo = static_cast<std::int64_t>(std::floor((c.start + b.first + 0.5) * scale - 0.5)) - 1;
            const auto hi = static_cast<std::int64_t>(std::floor((c.start + b.end - 0.5) * scale - 0.5)) + 2;
            EXPECT_LE(w.origin, std::max<std::int64_t>(lo, 0));
            EXPECT_GE(std::int64_t{w.origin} + w.size, std::min<std::int64_t>(hi + 1, c.count));
        }
        EXPECT_EQ(next, c.length);
    }
}

TEST(PaintBlocks, WindowsStayOnTheRow) {
    EXPECT_EQ(place_window(100, 4096, 1024).origin, 100u);
    EXPECT_EQ(place_window(-3, 4096, 1024).origin, 0u);
    EXPECT_EQ(place_window(3500, 4096, 1024).origin, 3072u);  // ends with the row
    const Window whole = place_window(50, 700, 1024);
    EXPECT_TRUE(whole.whole);
    EXPECT_EQ(whole.origin, 0u);
    EXPECT_EQ(whole.size, 700u);
    EXPECT_EQ(power_of_two_at_least(1025), 2048u);
    EXPECT_EQ(power_of_two_at_least(1024), 1024u);
}

}  // namespace paint_part_test
}  // namespace irisel::shaders
