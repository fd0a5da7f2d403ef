/*
 * Checks the three colour stops that band_gradient gives for a mixer family and a band index. Hue
 * runs between the neighbouring bands, saturation starts from one grey, and luminance scales the
 * band's own colour down and up.
 */
#include "app/ui/develop/band_gradients.hpp"

#include <gtest/gtest.h>

namespace vantrel::ui::develop {
namespace {

constexpr Rgb red{0xe5, 0x54, 0x4b};
constexpr Rgb orange{0xe8, 0x91, 0x3a};
constexpr Rgb magenta{0xd4, 0x54, 0xb8};

TEST(BandGradients, HueTracksRunAroundTheRing) {
    const auto first = band_gradient(MixerFamily::hue, 0);
    // Band 0 has the last band, magenta, on its left; band 7 has red on its right.
    EXPECT_EQ(first[0].colour, magenta);
    EXPECT_EQ(first[1].colour, red);
    EXPECT_EQ(first[1].position, 0.5);
    EXPECT_EQ(first[2].colour, orange);
    const auto last = band_gradient(MixerFamily::hue, 7);
    EXPECT_EQ(last[0].colour, (Rgb{0x8f, 0x5b, 0xe0}));
    EXPECT_EQ(last[2].colour, red);
}

TEST(BandGradients, SaturationRunsFromGreyToTheBand) {
    const auto stops = band_gradient(MixerFamily::saturation, 6);
    EXPECT_EQ(stops[0].colour, (Rgb{0x8a, 0x8a, 0x8a}));
    EXPECT_EQ(stops[2].colour, (Rgb{0x8f, 0x5b, 0xe0}));
    EXPECT_EQ(stops[2].position, 1);
}

TEST(BandGradients, LuminanceDarkensAndBrightensWithACap) {
    const auto yellow = band_gradient(MixerFamily::luminance, 2);
    // 60 * 1.5 = 90, while 227 and 207 would pass 255 and stop there.
    EXPECT_EQ(yellow[2].colour, (Rgb{255, 255, 90}));
    // 227 / 1.6 = 141.9, 207 / 1.6 = 129.4, 60 / 1.6 = 37.5 (rounded to nearest).
    EXPECT_EQ(yellow[0].colour, (Rgb{142, 129, 38}));
    EXPECT_EQ(band_gradient(MixerFamily::luminance, 4)[2].colour, (Rgb{95, 255, 255}));
}

TEST(BandGradients, UnknownBandFallsBackToTheFirst) {
    // The bands are 0 to 7, so 8 is the first index past the end.
    EXPECT_EQ(band_gradient(MixerFamily::saturation, 8)[2].colour, red);
    EXPECT_EQ(band_gradient(MixerFamily::saturation, -1)[2].colour, red);
}

}  // namespace
}  // namespace vantrel::ui::develop
