/*
 * Runs develop_binned on small synthetic sensors and checks the RGBA floats it returns. The
 * samples come from a callback given to make_input, which maps position and colour to a raw value;
 * where a test thinks in normalised levels, raw_for turns the level into a sample with the help of
 * a tiny probe input. Some tests compare the result with known levels, others compare two runs
 * that must agree, such as different crop starts or orientations. The tests share no state.
 */
#include <gtest/gtest.h>

#include "engine/raw/binning.hpp"
#include "raw_fixtures.hpp"

namespace irisel::raw {
namespace binning_test {

using testing::make_input;
using testing::raw_for;

// Every colour at the same normalised level: grey.
RawInput grey_sensor(SensorLayout layout, std::uint32_t w, std::uint32_t h, float level = 0.25f) {
    // The probe's zero samples do not matter: raw_for needs an input of the same layout before the
    // real one exists.
    RawInput probe = make_input(layout, 2, 2, [](auto, auto, int) { return 0; });
    return make_input(layout, w, h, [&](auto, auto, int c) { return raw_for(probe, c, level); });
}

void expect_grey(const BinnedImage& img, float level, float tolerance) {
    // Four floats per bin, so i / 4 in the message is the bin's number; alpha must be exactly 1.
    for (std::size_t i = 0; i < img.pixels.size(); i += 4) {
        for (int c = 0; c < 3; ++c) ASSERT_NEAR(img.pixels[i + c], level, tolerance) << i / 4;
        ASSERT_EQ(img.pixels[i + 3], 1.0f);
    }
}

TEST(BinningTest, GreySensorsBinToGrey) {
    // With factor 1 a Bayer or X-Trans bin holds a single sample, so two of its three colours must
    // come from outside the bin and still be grey.
    for (auto layout : {SensorLayout::Bayer, SensorLayout::XTrans, SensorLayout::Linear})
        for (std::uint32_t f : {1u, 2u, 3u}) {
            auto img = develop_binned(grey_sensor(layout, 24, 18), f);
            ASSERT_TRUE(img) << img.error().message();
            EXPECT_EQ(img->width, (24 + f - 1) / f);
            expect_grey(*img, 0.25f, 1e-3f);
        }
}

// Each colour at its own level: every bin holds the same means whichever sample the crop starts
// on, so a bin never counts a sample as another colour.
TEST(BinningTest, ColoursKeepTheirPlaceWhereverTheCropStarts) {
    const std::array<float, 3> levels{0.2f, 0.5f, 0.8f};
    for (auto layout : {SensorLayout::Bayer, SensorLayout::XTrans}) {
        RawInput probe = make_input(layout, 2, 2, [](auto, auto, int) { return 0; });
        std::optional<std::array<float, 3>> first;
        for (std::uint32_t cx : {0u, 1u, 3u, 5u})
            for (std::uint32_t cy : {0u, 1u, 4u}) {
                RawInput in = make_input(layout, 40, 30, [&](auto, auto, int c) { return raw_for(probe, c, levels[c]); });
                in.crop = {cx, cy, 30, 24};
                // The bin spans one whole period of the mosaic, so it holds the same number of
                // samples of each colour wherever the crop starts. The 30 × 24 crop divides evenly
                // by 6 and by 2, which leaves no partial bins at the edges.
                const std::uint32_t f = layout == SensorLayout::XTrans ? 6 : 2;
                auto img = develop_binned(in, f);
                ASSERT_TRUE(img) << img.error().message();
                for (std::size_t i = 0; i < img->pixels.size(); i += 4) {
                    // The very first bin of a layout becomes the reference for all its crop
                    // starts; the levels themselves are not checked here.
                    if (!first) first = std::array<float, 3>{img->pixels[0], img->pixels[1], img->pixels[2]};
                    for (int c = 0; c < 3; ++c)
                        ASSERT_NEAR(img->pixels[i + c], (*first)[c], 1e-4f) << cx << "," << cy << " bin " << i / 4;
                }
            }
    }
}

TEST(BinningTest, FactorZeroIsFactorOne) {
    // Samples differ by column, row and colour, so a different grouping would show in the exact
    // comparison below.
    RawInput in = make_input(SensorLayout::Bayer, 10, 6, [](std::uint32_t x, std::uint32_t y, int c) {
        return std::uint16_t(1000 + 37 * x + 91 * y + 200 * c);
    });
    auto a = develop_binned(in, 0), b = develop_binned(in, 1);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->pixels, b->pixels);
}

TEST(BinningTest, SizesAndOrientation) {
    RawInput small = grey_sensor(SensorLayout::Bayer, 9, 7);
    // The crop is 5 wide and 3 high: partial bins at the edges count, so factor 2 gives 3 × 2 and
    // not 2 × 1.
    small.crop = {2, 1, 5, 3};
    auto img = develop_binned(small, 2);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width, 3u);
    EXPECT_EQ(img->height, 2u);

    RawInput big = grey_sensor(SensorLayout::Bayer, 4000, 3000);
    // Orientation 5 swaps the sides: 4000 × 3000 bins to 2000 × 1500 and comes out as 1500 × 2000.
    big.orientation = 5;
    img = develop_binned(big, 2);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width, 1500u);
    EXPECT_EQ(img->height, 2000u);
}

TEST(BinningTest, OrientationMapsBins) {
    // Linear ramp in x: turned 90° clockwise, the ramp runs down the output.
    RawInput in = make_input(SensorLayout::Linear, 4, 2, [](std::uint32_t x, std::uint32_t, int c) {
        return std::uint16_t(1000 + 1000 * x + 0 * c);
    });
    in.wb = {1, 1, 1};
    auto straight = develop_binned(in, 1);
    in.orientation = 5;
    auto turned = develop_binned(in, 1);
    ASSERT_TRUE(straight && turned);
    ASSERT_EQ(turned->width, 2u);
    ASSERT_EQ(turned->height, 4u);
    // Output pixel (0, 3), for example, must equal source pixel (3, 1): green at index 25 of the
    // turned image against index 29 of the straight one.
    for (std::uint32_t dy = 0; dy < 4; ++dy)
        for (std::uint32_t dx = 0; dx < 2; ++dx)
            // sx = dy, sy = 1 − dx
            EXPECT_EQ(turned->pixels[(dy * 2 + dx) * 4 + 1], straight->pixels[((1 - dx) * 4 + dy) * 4 + 1]);
}

TEST(BinningTest, ClippedGreenComesFromTheRatios) {
    // Green brighter than red and blue; inside a patch red and blue rise and green clips.
    RawInput probe = make_input(SensorLayout::Bayer, 2, 2, [](auto, auto, int) { return 0; });
    auto patch = [](std::uint32_t x, std::uint32_t y) { return x >= 100 && x < 140 && y >= 40 && y < 80; };
    RawInput in = make_input(SensorLayout::Bayer, 256, 128, [&](std::uint32_t x, std::uint32_t y, int c) {
        // Green at 0.95 stays just under clipping outside the patch, so its ratio to red and blue,
        // 0.95 / 0.7 or about 1.36, can be measured there. With red and blue at 0.9 inside, that
        // ratio puts green near 1.22.
        if (c == 1) return patch(x, y) ? std::uint16_t(16383) : raw_for(probe, 1, 0.95f);
        return raw_for(probe, c, patch(x, y) ? 0.9f : 0.7f);
    });
    auto img = develop_binned(in, 2);
    ASSERT_TRUE(img);
    const float* centre = &img->pixels[(30 * img->width + 60) * 4];  // bin over (120, 60)
    EXPECT_GT(centre[1], 1.05f);  // above the clipped 1.0, towards 0.9 · 0.95 / 0.7
    EXPECT_LT(centre[1], 1.3f);
    EXPECT_NEAR(centre[0], 0.9f, 0.01f);
    const float* outside = &img->pixels[(10 * img->width + 10) * 4];
    EXPECT_NEAR(outside[1], 0.95f, 0.01f);
}

TEST(BinningTest, SingularMatrixFailsFirst) {
    RawInput in = grey_sensor(SensorLayout::Bayer, 8, 8);
    in.color_matrix[2] = {0, 0, 0};
    auto img = develop_binned(in, 2);
    ASSERT_FALSE(img);
    EXPECT_EQ(img.error().reason(), "colour matrix is not invertible");
    // The matrix is still singular, so the input now has two faults; the sample count must be the
    // one reported, which means it is checked before the matrix.
    in.samples.pop_back();
    EXPECT_EQ(develop_binned(in, 2).error().reason(), "sample count does not match the sensor size");
}

}  // namespace binning_test
}  // namespace irisel::raw
