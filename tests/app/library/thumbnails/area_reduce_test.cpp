// The area reduction against the plain definition: every output pixel is the mean of the source
// area it covers, each source pixel weighted by the part of it that lies inside.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "app/library/thumbnails/area_reduce.hpp"

namespace vantrel::library::thumbnails {
namespace {

// The mean over the covered rectangle, integrated pixel by pixel in two dimensions.
template <class T>
double covered_mean(const irisel::RgbaImage<T>& in, std::uint32_t w, std::uint32_t h, std::uint32_t x, std::uint32_t y,
                    int c) {
    // Source pixels per output pixel. From 3 wide to 2 it is 1.5, so output 0 covers 0 to 1.5 and
    // output 1 covers 1.5 to 3.
    const double sx = static_cast<double>(in.width) / w, sy = static_cast<double>(in.height) / h;
    const double x0 = x * sx, x1 = (x + 1) * sx, y0 = y * sy, y1 = (y + 1) * sy;
    double sum = 0, area = 0;
    const auto first = [](double v) { return static_cast<std::uint32_t>(std::floor(v)); };
    // One pixel more than needed, clamped to the image, so rounding can't lose the last one; a
    // pixel outside the area gets weight 0 below.
    const auto end = [](double v, std::uint32_t n) { return std::min(static_cast<std::uint32_t>(std::ceil(v)) + 1, n); };
    for (std::uint32_t j = first(y0); j < end(y1, in.height); ++j)
        for (std::uint32_t i = first(x0); i < end(x1, in.width); ++i) {
            // Overlap of the source pixel with the covered rectangle, width times height, with
            // negative overlaps set to 0. From 3 to 2, pixel 1 counts half for each output.
            const double a = std::max(0.0, std::min<double>(i + 1, x1) - std::max<double>(i, x0)) *
                             std::max(0.0, std::min<double>(j + 1, y1) - std::max<double>(j, y0));
            sum += a * in.samples[(std::size_t{j} * in.width + i) * 4 + c];
            area += a;
        }
    // Dividing by the weights actually summed makes them add up to one, whatever the rounding of
    // the edges did.
    return sum / area;
}

// Scrambles the sample index into values from 0 to top. Neighbours differ strongly, so a wrong
// weight shows, and the same values come back on each run.
template <class T>
irisel::RgbaImage<T> pattern(std::uint32_t w, std::uint32_t h, std::uint32_t top) {
    irisel::RgbaImage<T> image(w, h);
    for (std::size_t k = 0; k < image.samples.size(); ++k)
        image.samples[k] = static_cast<T>((k * 2654435761u >> 7) % (top + 1));
    return image;
}

struct Sizes {
    std::uint32_t from_w, from_h, to_w, to_h;
};

class AreaReduce : public ::testing::TestWithParam<Sizes> {};

TEST_P(AreaReduce, EachPixelIsTheMeanOfItsArea) {
    const auto [fw, fh, tw, th] = GetParam();
    const auto in8 = pattern<std::uint8_t>(fw, fh, 255);
    const auto out8 = area_reduce(in8, tw, th);
    const auto in16 = pattern<std::uint16_t>(fw, fh, 65535);
    const auto out16 = area_reduce(in16, tw, th);
    ASSERT_EQ(out8.width, tw);
    ASSERT_EQ(out8.height, th);
    ASSERT_EQ(out16.width, tw);
    for (std::uint32_t y = 0; y < th; ++y)
        for (std::uint32_t x = 0; x < tw; ++x)
            for (int c = 0; c < 4; ++c) {
                const std::size_t at = (std::size_t{y} * tw + x) * 4 + c;
                // Rounding to a whole number may be off by 0.5, and 0.01 is left for floating
                // point. The 16-bit check adds 1e-5 of full scale, about 0.66, making 1.17 in all.
                EXPECT_NEAR(out8.samples[at], covered_mean(in8, tw, th, x, y, c), 0.51) << x << "," << y << "," << c;
                EXPECT_NEAR(out16.samples[at], covered_mean(in16, tw, th, x, y, c), 0.51 + 1e-5 * 65535)
                    << x << "," << y << "," << c;
            }
}

INSTANTIATE_TEST_SUITE_P(Sizes, AreaReduce,
                         ::testing::Values(Sizes{8, 4, 4, 2},      // whole pixels per output
                                           Sizes{3, 1, 2, 1},      // the middle pixel split in half
                                           Sizes{7, 5, 3, 2},      // uneven on both axes
                                           Sizes{750, 500, 384, 256},  // an eighth of 24 MP to a thumbnail
                                           Sizes{31, 17, 1, 1},    // everything into one pixel
                                           Sizes{5, 9, 5, 4}));    // one axis untouched

// 9 x 7 to 4 x 3 splits pixels on both axes. Full white must come out as exactly 65535: weights
// summing to slightly less would darken it, and slightly more could overflow the type.
TEST(AreaReduceEdges, ExtremesStayAndNothingGrows) {
    irisel::RgbaImage16 white(9, 7);
    std::fill(white.samples.begin(), white.samples.end(), std::uint16_t{65535});
    const auto reduced = area_reduce(white, 4, 3);
    EXPECT_TRUE(std::all_of(reduced.samples.begin(), reduced.samples.end(), [](auto v) { return v == 65535; }));

    const auto small = pattern<std::uint8_t>(5, 3, 255);
    const auto same = area_reduce(small, 10, 6);  // asked larger: kept as it is
    EXPECT_EQ(same.width, 5u);
    EXPECT_EQ(same.samples, small.samples);

    irisel::RgbaImageF32 linear(4, 2);
    for (std::size_t k = 0; k < linear.samples.size(); ++k) linear.samples[k] = 0.25f * static_cast<float>(k % 5);
    const auto half = area_reduce(linear, 2, 1);
    // The first output pixel averages samples 0, 4, 16 and 20, which are 0, 1, 0.25 and 0: 0.3125.
    EXPECT_FLOAT_EQ(half.samples[0], covered_mean(linear, 2, 1, 0, 0, 0));
}

// The short side is scaled along: 4000 * 2048 / 6000 = 1365.3 gives 1365. For 10000 x 3 it would
// be 0.1, which is raised to 1 so that the image keeps a row.
TEST(FittedSize, LongSideToTheBoundNeverEnlarged) {
    EXPECT_EQ(fitted_size(6000, 4000, 384), (std::pair<std::uint32_t, std::uint32_t>{384, 256}));
    EXPECT_EQ(fitted_size(4000, 6000, 2048), (std::pair<std::uint32_t, std::uint32_t>{1365, 2048}));
    EXPECT_EQ(fitted_size(300, 200, 384), (std::pair<std::uint32_t, std::uint32_t>{300, 200}));
    EXPECT_EQ(fitted_size(10000, 3, 384), (std::pair<std::uint32_t, std::uint32_t>{384, 1}));
}

}  // namespace
}  // namespace vantrel::library::thumbnails
