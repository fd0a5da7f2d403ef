/*
 * Checks the measurements behind automatic adjustment on small images built in memory: exposure,
 * tone suggestion, neutral average and the colour picker. Each test paints a TestImage, passes its
 * view to the function and compares the result with numbers worked out from the same pixels.
 * Several images carry a transparent pixel, which must not change the result. Colours come back as
 * linear ratios to red, so their first channel is expected to be 1.
 */
#include "core/look/auto.hpp"
#include "core/look/color_picker.hpp"
#include "core/look/srgb_linear.hpp"

#include <gtest/gtest.h>

#include <cmath>

using namespace vantrel_core::look;

namespace {

struct Rgba {
    // The default alpha makes a colour written with three values opaque; only clear is given an
    // alpha of 0.
    std::uint8_t r, g, b, a = 255;
};

// A width × height image filled with `fill`; `paint` may change pixels by index.
struct TestImage {
    std::uint32_t width, height;
    std::vector<std::uint8_t> bytes;

    // Widened to size_t before multiplying, so the byte count isn't computed in 32 bits. Four
    // bytes per pixel, row by row.
    TestImage(std::uint32_t w, std::uint32_t h, Rgba fill) : width(w), height(h), bytes(std::size_t{w} * h * 4) {
        for (std::size_t i = 0; i < std::size_t{w} * h; ++i) set(i, fill);
    }
    void set(std::size_t i, Rgba p) {
        bytes[i * 4] = p.r;
        bytes[i * 4 + 1] = p.g;
        bytes[i * 4 + 2] = p.b;
        bytes[i * 4 + 3] = p.a;
    }
    void set(std::uint32_t x, std::uint32_t y, Rgba p) { set(std::size_t{y} * width + x, p); }
    // Refers to bytes without owning them as far as callers are concerned: keep the image alive
    // while the view is in use.
    RgbaView view() const { return {bytes, width, height}; }
};

Rgba grey(std::uint8_t v) { return {v, v, v}; }
constexpr Rgba clear{0, 0, 0, 0};

void expect_colour(const std::optional<auto_::Colour>& got, auto_::Colour want) {
    // ASSERT leaves only this helper, not the calling test, but that is enough to keep the loop
    // from reading an empty optional.
    ASSERT_TRUE(got);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR((*got)[c], want[c], 1e-6) << "channel " << c;
}

}  // namespace

TEST(AutoAdjust, TransparentAndEmptyImagesMeasureNothing) {
    for (const auto& image : {TestImage(4, 3, clear), TestImage(0, 0, grey(128))}) {
        EXPECT_TRUE(auto_::luma_histogram(image.view()).empty());
        EXPECT_EQ(auto_::exposure(image.view()), std::nullopt);
        // With nothing to measure, the exposure passed in comes back unchanged and the contrast is
        // a neutral 1, not the 1.3 that a uniform opaque image gets.
        EXPECT_EQ(auto_::suggest(image.view(), 0.35f), (auto_::AutoTone{0.35f, 1, 0, 0}));
        EXPECT_EQ(auto_::neutral_average(image.view()), std::nullopt);
        EXPECT_EQ(color_picker::sample(image.view(), 0.5f, 0.5f, 2), std::nullopt);
    }
    // Bytes that fall short of the claimed size read as no pixels at all.
    const TestImage small(2, 2, grey(128));
    EXPECT_EQ(auto_::exposure(RgbaView{small.bytes, 3, 2}), std::nullopt);
}

// For a uniform fill the expected value is log2(0.18 / linear value). White is 1.0, which gives
// about -2.47; black would run towards infinity and is held at 3.
TEST(AutoAdjust, ExposureBringsTheLogAverageToMidGrey) {
    struct Case {
        Rgba fill;
        float ev;
    } cases[] = {
        {grey(0), 3.0f},                      // the floor keeps the logarithm finite; clamped
        {grey(255), std::log2(0.18f)},        // high key: about −2.47 EV
        {grey(118), std::log2(0.18f / linear_from_byte(118))},  // nearly mid grey already
    };
    for (const auto& c : cases) {
        TestImage image(3, 2, c.fill);
        // Its colour is black, so counting it would drag the average down and raise the exposure
        // of the white and grey cases.
        image.set(0, clear);  // transparent pixels don't count
        const auto ev = auto_::exposure(image.view());
        ASSERT_TRUE(ev);
        EXPECT_NEAR(*ev, c.ev, 1e-4);
    }
    // A check that doesn't rest on the formula: byte 118 is about 0.181 in linear light, so the
    // result is about -0.01.
    EXPECT_NEAR(*auto_::exposure(TestImage(2, 2, grey(118)).view()), 0.0f, 0.02f);
}

// The expected contrast is the square root of 0.8 over the luma gap between dark and bright. Black
// to grey 128 is a gap of 0.502 and gives about 1.26; black to white is a gap of 1 and gives about
// 0.89. A single level has no gap and gets 1.3.
TEST(AutoAdjust, ToneSuggestion) {
    struct Case {
        const char* name;
        int bright, dark, mid;  // pixel counts of white, black and mid grey
        float contrast, highlights, shadows;
    } cases[] = {
        {"single pixel", 0, 0, 1, 1.3f, 0, 0},
        {"uniform grey", 0, 0, 100, 1.3f, 0, 0},
        {"2% clipped", 2, 0, 98, 1.3f, -0.5f, 0},
        {"3% clipped", 3, 0, 97, 1.3f, -0.7f, 0},
        {"10% dark", 0, 10, 90, std::sqrt(0.8f / (128 / 255.0f)), 0, 0.25f},
        {"20% dark", 0, 20, 80, std::sqrt(0.8f / (128 / 255.0f)), 0, 0.5f},
        {"black and white", 50, 50, 0, std::sqrt(0.8f), -0.7f, 0.5f},
    };
    for (const auto& c : cases) {
        // Apart from the single pixel, the three counts add up to 100, so they are percentages.
        // The extra transparent pixel would upset them if it were counted: 3 of 101 is less than
        // 3%.
        TestImage image(std::uint32_t(c.bright + c.dark + c.mid + 1), 1, clear);
        std::size_t i = 1;  // pixel 0 stays transparent
        for (int n = 0; n < c.dark; ++n) image.set(i++, grey(0));
        for (int n = 0; n < c.mid; ++n) image.set(i++, grey(128));
        for (int n = 0; n < c.bright; ++n) image.set(i++, grey(255));
        const auto tone = auto_::suggest(image.view(), -0.5f);
        // The exposure given to suggest is passed through, not measured again.
        EXPECT_EQ(tone.exposure, -0.5f) << c.name;
        EXPECT_NEAR(tone.contrast, c.contrast, 1e-5) << c.name;
        EXPECT_FLOAT_EQ(tone.highlights, c.highlights) << c.name;
        EXPECT_FLOAT_EQ(tone.shadows, c.shadows) << c.name;
    }
}

TEST(AutoAdjust, HighKeyImage) {
    // Mostly near-white with some light grey: every clipped-looking pixel pulls highlights down.
    TestImage image(10, 10, grey(250));
    for (std::size_t i = 0; i < 10; ++i) image.set(i, grey(200));
    const auto ev = auto_::exposure(image.view());
    ASSERT_TRUE(ev);
    // The log average of 90 pixels at 250 and 10 at 200 puts the exposure near -2.34.
    EXPECT_LT(*ev, -2.0f);
    const auto tone = auto_::suggest(image.view(), *ev);
    // The gap from 200 to 250 would ask for a contrast of about 2.02, so this also shows the limit
    // of 1.3.
    EXPECT_EQ(tone, (auto_::AutoTone{*ev, 1.3f, -0.7f, 0}));
}

TEST(AutoAdjust, NeutralAverageWeighsGreysAndSkipsClippedOrDarkPixels) {
    const float r140 = linear_from_byte(140), g128 = linear_from_byte(128), b120 = linear_from_byte(120);
    struct Case {
        const char* name;
        std::vector<Rgba> pixels;
        std::optional<auto_::Colour> want;
    } cases[] = {
        {"grey", {grey(128), grey(60)}, auto_::Colour{1, 1, 1}},
        {"pure colours weigh nothing", {grey(128), {200, 0, 0}, {0, 0, 90}}, auto_::Colour{1, 1, 1}},
        {"warm grey", {{140, 128, 120}}, auto_::Colour{1, g128 / r140, b120 / r140}},
        {"clipped", {{245, 240, 240}, grey(250)}, std::nullopt},
        {"too dark", {grey(5)}, std::nullopt},
        {"only colours", {{200, 0, 0}}, std::nullopt},
    };
    for (const auto& c : cases) {
        TestImage image(std::uint32_t(c.pixels.size() + 1), 1, clear);
        for (std::size_t i = 0; i < c.pixels.size(); ++i) image.set(i + 1, c.pixels[i]);
        SCOPED_TRACE(c.name);
        if (c.want) expect_colour(auto_::neutral_average(image.view()), *c.want);
        else EXPECT_EQ(auto_::neutral_average(image.view()), std::nullopt);
    }
}

// A position is scaled by the image size to a centre pixel, and the window reaches the given
// radius to each side. On this 4 × 4 image 0.999 lands on 3, so radius 1 covers 2 to 4 and is cut
// to 2 and 3, just the brown block.
TEST(AutoAdjust, ColourPickerWindowIsCutAtTheEdges) {
    TestImage image(4, 4, {0, 255, 0});  // green: clipped, never measured
    for (std::uint32_t y = 2; y < 4; ++y)
        for (std::uint32_t x = 2; x < 4; ++x) image.set(x, y, {100, 50, 25});
    image.set(0, 0, {80, 80, 80});
    const auto v = image.view();
    const float l100 = linear_from_byte(100);
    const auto_::Colour brown{1, linear_from_byte(50) / l100, linear_from_byte(25) / l100};

    expect_colour(color_picker::sample(v, 0.999f, 0.999f, 1), brown);  // last row and column
    expect_colour(color_picker::sample(v, 1.0f, 1.0f, 1), brown);      // window rows 3..5, cut to 3
    expect_colour(color_picker::sample(v, NAN, -2.0f, 1), {1, 1, 1});  // NaN and negatives: (0, 0)
    EXPECT_EQ(color_picker::sample(v, 2.0f, 0.5f, 1), std::nullopt);   // window outside the image
    EXPECT_EQ(color_picker::sample(v, 0.5f, 0.1f, 0), std::nullopt);   // a clipped pixel only
    EXPECT_EQ(color_picker::sample(TestImage(4, 4, grey(0)).view(), 0.5f, 0.5f, 2), std::nullopt);  // black
    // The whole image: the grey and the brown pixels, the clipped green left out.
    const float grey80 = linear_from_byte(80);
    // Centre 2 with radius 4 spans -2 to 6 and so takes in everything. Channels are summed before
    // dividing by red, and the brown pixels count in full, whereas neutral_average gives strong
    // colours little or no weight.
    const auto whole = color_picker::sample(v, 0.5f, 0.5f, 4);
    const float red = grey80 + 4 * l100;
    expect_colour(whole, {1, (grey80 + 4 * linear_from_byte(50)) / red, (grey80 + 4 * linear_from_byte(25)) / red});
}
