/*
 * Plants extreme samples in an almost flat sensor and checks which ones detect reports, what value
 * it proposes for them and what repair writes back. The expected value is worked out separately by
 * sorting the neighbours that neighbour_offsets lists for the sample's place in the 6 × 6 pattern.
 * Further tests cover the cases where nothing may be reported, and median on its own. Detection
 * only reads the input; the samples change when repair is given the result.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "base/log.hpp"
#include "engine/raw/defects.hpp"
#include "raw_fixtures.hpp"

namespace irisel::raw::defects {
namespace defects_test {

using testing::make_input;

// A flat Bayer sensor with a little deterministic noise.
RawInput flat(std::uint16_t level, std::uint32_t w = 40, std::uint32_t h = 30) {
    // The pattern adds 0 to 4 to the level, the same in every run.
    return make_input(SensorLayout::Bayer, w, h,
                      [level](std::uint32_t x, std::uint32_t y, int) { return std::uint16_t(level + (x * 7 + y * 3) % 5); });
}

// Does no bounds check, so x and y must be far enough from the border for every offset to stay
// inside the sensor. With an even count it takes the upper middle, index 4 of 8.
std::uint16_t expected_median(const RawInput& in, std::uint32_t x, std::uint32_t y) {
    auto offsets = neighbour_offsets(pattern_6x6(in))[(y % 6) * 6 + x % 6];
    std::vector<std::uint16_t> v;
    for (auto [dx, dy] : offsets) v.push_back(in.samples[(y + dy) * in.width + x + dx]);
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

TEST(DefectsTest, NeighbourListsOfBayerAndXTrans) {
    auto bayer = neighbour_offsets(pattern_6x6(flat(600)));
    // Index is row * 6 + column, so 7 is the blue sample at (1, 1). The counts are those of a 5 ×
    // 5 window without its centre: 9 − 1 for red and blue, 13 − 1 for green.
    EXPECT_EQ(bayer[0].size(), 8u);   // red
    EXPECT_EQ(bayer[1].size(), 12u);  // green
    EXPECT_EQ(bayer[7].size(), 8u);   // blue
    auto xtrans = neighbour_offsets(testing::kXTrans);
    for (const auto& list : xtrans) EXPECT_GE(list.size(), 4u);
}

TEST(DefectsTest, HotPixelsInDarkAreaAreFoundAndRepaired) {
    for (auto [x, y] : {std::pair{20u, 14u}, std::pair{21u, 14u}, std::pair{21u, 15u}}) {  // red, green, blue
        RawInput in = flat(600);
        in.samples[y * in.width + x] = 16383;
        auto found = detect(in);
        ASSERT_EQ(found.defects.size(), 1u) << x << "," << y;
        EXPECT_EQ(found.hot, 1u);
        EXPECT_EQ(found.dead, 0u);
        EXPECT_EQ(found.defects[0].index, std::uint64_t{y} * in.width + x);
        EXPECT_TRUE(found.defects[0].hot);
        // The proposed value is already the median. The sample is not in its own neighbour list,
        // so the expected value is the same before and after the repair.
        EXPECT_EQ(found.defects[0].value, expected_median(in, x, y));
        repair(in.samples, found);
        EXPECT_EQ(in.samples[y * in.width + x], expected_median(in, x, y));
        // A repaired sample must not be reported again.
        EXPECT_TRUE(detect(in).defects.empty());
    }
}

TEST(DefectsTest, DeadPixelInBrightAreaButNotInADimOne) {
    RawInput bright = flat(9000);
    // 512 is the black level, far below the surrounding 9000.
    bright.samples[12 * bright.width + 13] = 512;
    auto found = detect(bright);
    ASSERT_EQ(found.defects.size(), 1u);
    EXPECT_FALSE(found.defects[0].hot);
    EXPECT_EQ(found.dead, 1u);

    // Normalised level about 0.004 ≤ 2 · margin: not dead.
    RawInput dim = flat(560);
    dim.samples[12 * dim.width + 13] = 512;
    EXPECT_TRUE(detect(dim).defects.empty());
}

TEST(DefectsTest, NeighbouringHotPixelsHideEachOther) {
    // The pairs are red with green and red with blue, so neither sample is in the other's
    // same-colour list. Each would be found alone, as the test above shows; a bright sample right
    // beside it must be enough to hold detection back.
    for (auto [dx, dy] : {std::pair{1, 0}, std::pair{1, 1}}) {
        RawInput in = flat(600);
        in.samples[14 * in.width + 20] = 16383;
        in.samples[(14 + dy) * in.width + 20 + dx] = 16383;
        EXPECT_TRUE(detect(in).defects.empty());
    }
}

TEST(DefectsTest, NarrowValidAreasAndLinearInput) {
    RawInput strip = flat(600);
    strip.valid_area = {10, 0, 1, 30};  // one column: at most 2 neighbours inside
    strip.samples[14 * strip.width + 10] = 16383;
    EXPECT_TRUE(detect(strip).defects.empty());

    RawInput narrow = flat(600);
    // Columns 10 to 15 are valid, so the sample at column 12 keeps its full window, columns 10 to
    // 14, and is still judged.
    narrow.valid_area = {10, 0, 6, 30};  // no noise sample points; margin 0.004
    narrow.samples[14 * narrow.width + 12] = 16383;
    EXPECT_EQ(detect(narrow).hot, 1u);

    // Starts before detect, so that a summary line logged for linear input would be caught.
    base::log::Capture capture;
    RawInput linear = make_input(SensorLayout::Linear, 8, 8, [](auto, auto, int) { return 600; });
    linear.samples[3] = 16383;
    auto none = detect(linear);
    EXPECT_TRUE(none.defects.empty());
    EXPECT_EQ(none.hot + none.dead, 0u);
    EXPECT_FALSE(capture.contains("irisel::raw::defects", "Pixel defects"));
}

TEST(DefectsTest, MedianTakesUpperMiddle) {
    std::vector<std::uint16_t> even{4, 1, 3, 2};
    EXPECT_EQ(median(even), 3);
    std::vector<std::uint16_t> odd{9, 1, 5};
    EXPECT_EQ(median(odd), 5);
    std::vector<std::uint16_t> empty;
    EXPECT_FALSE(median(empty));
}

TEST(DefectsTest, MedianOfEveryListLengthMatchesSorting) {
    // Short lists take a sorting network, long ones selection: both give the sorted list's element.
    std::uint32_t h = 12345;
    for (std::size_t n = 1; n <= 24; ++n)
        for (int trial = 0; trial < 200; ++trial) {
            std::vector<std::uint16_t> v(n);
            for (auto& x : v) {
                // A xorshift step: the sequence is the same in every run, and the seed must not be
                // zero, since zero would stay zero.
                h ^= h << 13, h ^= h >> 17, h ^= h << 5;
                x = static_cast<std::uint16_t>(trial % 2 ? h % 8 : h);  // with and without ties
            }
            // Copied before median gets v, so the expected value holds even if median reorders its
            // argument.
            auto sorted = v;
            std::sort(sorted.begin(), sorted.end());
            ASSERT_EQ(median(v), sorted[n / 2]) << n << " " << trial;
        }
}

}  // namespace defects_test
}  // namespace irisel::raw::defects
