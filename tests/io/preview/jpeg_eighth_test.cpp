// Decoding at 1/8 from the DC terms alone, held against libjpeg's own decode at 1/8.
#include "io/preview/decode.hpp"

#include "fixtures/jpeg_encoder.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace preview = vantrel_io::preview;
using Bytes = std::vector<std::uint8_t>;

namespace {

// A photo-like picture: gradients, a wave and a little grain, so that blocks carry AC terms of
// every size without edges sharper than a camera's.
Bytes picture(std::uint32_t w, std::uint32_t h, std::uint32_t components) {
    Bytes samples(std::size_t{w} * h * components);
    std::uint32_t noise = 12345;
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x) {
            noise ^= noise << 13, noise ^= noise >> 17, noise ^= noise << 5;
            const double wave = 30 * std::sin(x * 0.07) * std::cos(y * 0.05);
            for (std::uint32_t c = 0; c < components; ++c) {
                const double v = 40 + 150.0 * (c == 1 ? y : x) / (c == 1 ? h : w) + wave * (c == 2 ? -1 : 1) +
                                 static_cast<int>(noise >> (c * 4) & 15) - 8;
                samples[(std::size_t{y} * w + x) * components + c] = static_cast<std::uint8_t>(std::clamp(v, 0.0, 255.0));
            }
        }
    return samples;
}

struct Case {
    const char* name;
    std::uint32_t width, height, components;
    codec_fixtures::JpegOptions options;
    int largest_difference;  // 0: libjpeg's pixels exactly
    double mean_difference;
    std::size_t least_size = 0;  // bytes the stream must reach to take the path meant
};

}  // namespace

TEST(PreviewEighth, MatchesLibjpegAtOneEighth) {
    const Case cases[] = {
        {"4:4:4", 600, 400, 3, {.quality = 90, .full_chroma = true}, 0, 0},
        {"4:4:4, sides no multiple of 8", 603, 397, 3, {.quality = 90, .full_chroma = true}, 0, 0},
        {"4:4:4 with restart markers", 601, 403, 3, {.quality = 90, .full_chroma = true, .restart_interval = 7}, 0, 0},
        {"grey", 330, 250, 1, {.quality = 85}, 0, 0},
        {"grey with restart markers", 330, 250, 1, {.quality = 85, .restart_interval = 3}, 0, 0},
        {"tiny", 5, 3, 3, {.quality = 90, .full_chroma = true}, 0, 0},
        // Subsampled chroma: each chroma block's mean where libjpeg's reduced inverse DCT resolves
        // it into 2 × 2 or 2 × 1 samples.
        {"4:2:0", 640, 480, 3, {.quality = 90}, 24, 3},
        {"4:2:0, odd sides, restart markers", 641, 479, 3, {.quality = 90, .restart_interval = 5}, 24, 3},
        {"4:2:2", 500, 333, 3, {.quality = 90, .half_width_chroma = true}, 24, 3},
        // Several megabytes without restart markers: stretches decoded side by side, then joined.
        {"4:4:4, large", 1800, 1400, 3, {.quality = 100, .full_chroma = true}, 0, 0, 2u << 20},
        {"4:2:0, large", 2600, 1900, 3, {.quality = 100}, 24, 3, 2u << 20},
        // Left to libjpeg: the same pixels by definition.
        {"progressive", 320, 240, 3, {.quality = 90, .progressive = true}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes jpeg = codec_fixtures::encode_jpeg(picture(c.width, c.height, c.components), c.width, c.height,
                                                       c.components, c.options);
        ASSERT_GE(jpeg.size(), c.least_size);
        std::uint32_t w = 0, h = 0;
        const Bytes expected = codec_fixtures::libjpeg_rgba(jpeg, 8, w, h);
        ASSERT_FALSE(expected.empty());
        const auto got = preview::decode_jpeg(jpeg, 0);
        ASSERT_TRUE(got) << got.error().message();
        ASSERT_EQ(got->width, w);
        ASSERT_EQ(got->height, h);
        const auto& pixels = got->as<std::uint8_t>();
        ASSERT_EQ(pixels.size(), expected.size());
        int largest = 0;
        double total = 0;
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            const int d = std::abs(int{pixels[i]} - int{expected[i]});
            largest = std::max(largest, d);
            total += d;
        }
        EXPECT_LE(largest, c.largest_difference);
        EXPECT_LE(total / static_cast<double>(pixels.size()), c.mean_difference);
    }
}

TEST(PreviewEighth, DamagedScansNeverReadOutside) {
    const Bytes good = codec_fixtures::encode_jpeg(picture(200, 120, 3), 200, 120, 3,
                                                   {.quality = 90, .full_chroma = true, .restart_interval = 4});
    // Cut anywhere, and bytes flipped or made markers inside the scan: an error or an image of
    // the 1/8 size, never a crash (the sanitizer build watches the reads).
    for (std::size_t cut = 3; cut < good.size(); cut += 5) {
        const auto got = preview::decode_jpeg(std::span(good).first(cut), 0);
        if (got) { EXPECT_EQ(got->as<std::uint8_t>().size(), 25u * 15u * 4u); }
    }
    for (const std::uint8_t change : {std::uint8_t{0x5A}, std::uint8_t{0xFF}}) {
        for (std::size_t at = good.size() / 3; at + 1 < good.size(); at += 11) {
            Bytes damaged = good;
            damaged[at] = change == 0xFF ? 0xFF : damaged[at] ^ change;
            const auto got = preview::decode_jpeg(damaged, 0);
            if (got) { EXPECT_EQ(got->as<std::uint8_t>().size(), 25u * 15u * 4u); }
        }
    }
    // The same in a stream long enough to be decoded in stretches, cut or damaged inside one.
    const Bytes large = codec_fixtures::encode_jpeg(picture(1800, 1400, 3), 1800, 1400, 3, {.quality = 100, .full_chroma = true});
    ASSERT_GE(large.size(), 2u << 20);
    for (const std::size_t at : {large.size() / 5, large.size() / 2, large.size() - 4000}) {
        Bytes damaged = large;
        for (std::size_t k = 0; k < 40; k += 3) damaged[at + k] ^= 0x3C;
        for (const auto& bytes : {damaged, Bytes(large.begin(), large.begin() + static_cast<std::ptrdiff_t>(at))}) {
            const auto got = preview::decode_jpeg(bytes, 0);
            if (got) { EXPECT_EQ(got->as<std::uint8_t>().size(), 225u * 175u * 4u); }
        }
    }
}
