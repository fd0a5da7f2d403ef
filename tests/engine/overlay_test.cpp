/*
 * Checks where an overlay's box lands on a photo and how its pixels are mixed into the image.
 * Placement is tested as plain arithmetic, from photo size, aspect and settings to a box in
 * pixels. Blending is tested on tiny images in memory with 8-bit, 16-bit and float samples, where
 * each expected value can be worked out by hand. Colour conversion and the refusal of greyscale
 * targets have tests of their own.
 */
#include <gtest/gtest.h>

#include "base/log.hpp"
#include "engine/overlay/composite.hpp"
#include "engine/overlay/placement.hpp"

namespace irisel::overlay {
namespace overlay_test {

// Anchors count row by row from the top left: column is anchor % 3, row is anchor / 3. Centred, x
// is (6000 − 800) / 2 = 2600; at the right it is 6000 − 800 − 120 = 5080. The inset comes from the
// shorter side on both axes.
TEST(PlacementTest, AnchorsOnALandscapePhoto) {
    struct Case {
        std::uint32_t anchor;
        std::int64_t x, y;
    };
    // 6000 × 4000, size 0.05, inset 0.03: m = 200, t = 120; a 4:1 text is 800 × 200.
    const Case cases[] = {{0, 120, 120}, {1, 2600, 120}, {2, 5080, 120}, {3, 120, 1900}, {4, 2600, 1900},
                          {5, 5080, 1900}, {6, 120, 3680}, {7, 2600, 3680}, {8, 5080, 3680}};
    for (const auto& c : cases) {
        const auto box = place(6000, 4000, 4.0, false, {0.05f, 0.03f, 0.8f, c.anchor});
        EXPECT_EQ(box.x, c.x) << c.anchor;
        EXPECT_EQ(box.y, c.y) << c.anchor;
        EXPECT_EQ(box.width, 800u);
        EXPECT_EQ(box.height, 200u);
    }
}

TEST(PlacementTest, VerticalReducedAndEmpty) {
    // Vertical text of the same box: 200 wide, 800 high.
    auto box = place(6000, 4000, 1.0 / 4.0, true, {0.05f, 0.03f, 0.8f, 8});
    EXPECT_EQ(box.width, 200u);
    EXPECT_EQ(box.height, 800u);
    // Too wide for the margins: reduced to 6000 − 240 wide, keeping 4:1 (never enlarged).
    box = place(6000, 4000, 40.0, false, {0.05f, 0.03f, 0.8f, 0});
    EXPECT_EQ(box.width, 5760u);
    EXPECT_EQ(box.height, 144u);
    // A size of zero gives an empty box.
    box = place(6000, 4000, 4.0, false, {0.0f, 0.03f, 0.8f, 8});
    EXPECT_EQ(box.width, 0u);
}

TEST(CompositeTest, WeightsClippingAndDepths) {
    // Two white pixels, the first with alpha 128 and the second opaque, so one blend shows both a
    // partial and a full alpha.
    RgbaImage8 overlay(2, 1, {255, 255, 255, 128, 255, 255, 255, 255});
    RgbaImage8 target8(2, 1, {0, 0, 0, 77, 0, 0, 0, 77});
    composite::blend(TargetImage::of(target8), overlay, 0, 0, OutputSpace::srgb, 0.8f);
    // Alpha 128 at opacity 0.8: weight 0.4016 → 102.4 → 102.
    EXPECT_EQ(target8.samples[0], 102);
    EXPECT_EQ(target8.samples[3], 77);  // alpha untouched
    // The opaque pixel's weight is the opacity alone: 0.8 · 255 = 204.
    EXPECT_EQ(target8.samples[4], 204);

    // Opacity above 1 blends as 1; white at full weight saturates each depth.
    RgbaImage16 target16(2, 1);
    composite::blend(TargetImage::of(target16), overlay, 0, 0, OutputSpace::srgb, 1.5f);
    EXPECT_EQ(target16.samples[4], 65535);
    EXPECT_EQ(target16.samples[6], 65535);
    RgbaImageF32 targetf(2, 1);
    composite::blend(TargetImage::of(targetf), overlay, 0, 0, OutputSpace::srgb, 1.0f);
    EXPECT_FLOAT_EQ(targetf.samples[4], 1.0f);

    // Pixels left of and above the image are dropped; those inside are blended.
    RgbaImage8 small(1, 1);
    // Shifted left by one, the opaque second pixel lands on the target. The 255 proves that, as
    // the first pixel would leave about 128.
    composite::blend(TargetImage::of(small), overlay, -1, 0, OutputSpace::srgb, 1.0f);
    EXPECT_EQ(small.samples[0], 255);
    RgbaImage8 untouched(1, 1);
    composite::blend(TargetImage::of(untouched), overlay, 0, -1, OutputSpace::srgb, 1.0f);
    EXPECT_EQ(untouched.samples[0], 0);
}

TEST(CompositeTest, DisplayP3ConvertsTheOverlayColour) {
    const float red[3] = {1, 0, 0};
    float p3[3];
    composite::encode_for(OutputSpace::display_p3, red, p3);
    // Pure sRGB red lies inside the P3 gamut, so it gains some green and blue. The matrix works on
    // linear light: 0.8225 becomes 0.9175 once encoded.
    EXPECT_NEAR(p3[0], 0.9175, 1e-4);
    EXPECT_NEAR(p3[1], 0.2003, 1e-4);
    EXPECT_NEAR(p3[2], 0.1386, 1e-4);
    float srgb[3];
    composite::encode_for(OutputSpace::srgb, red, srgb);
    EXPECT_EQ(srgb[0], 1.0f);
    EXPECT_EQ(srgb[1], 0.0f);
}

TEST(CompositeTest, GreyscaleTargetsAreOnlyWarnedAbout) {
    // The capture must exist before the blend for the warning to be caught.
    base::log::Capture capture;
    std::vector<std::uint8_t> grey(4, 9);
    // Opaque white over the whole target, so any blending would change the nines.
    RgbaImage8 overlay(2, 2, std::vector<std::uint8_t>(16, 255));
    composite::blend({2, 2, 1, SampleKind::u8, grey.data()}, overlay, 0, 0, OutputSpace::srgb, 1.0f);
    EXPECT_EQ(grey, std::vector<std::uint8_t>(4, 9));
    EXPECT_TRUE(capture.contains("irisel::overlay::composite", "Overlays aren't composited onto greyscale images"));
}

}  // namespace overlay_test
}  // namespace irisel::overlay
