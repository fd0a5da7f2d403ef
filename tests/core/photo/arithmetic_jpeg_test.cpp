// Arithmetic-coded JPEGs, whose decoder reads zeros past its data: a flat or regular picture
// costs its encoder next to nothing at any size and opens as libjpeg decodes it, while rows past
// the data that don't repeat are data missing: shown grey and said incomplete, or refused when
// less than half of the frame came from the data.
#include "core/photo/codecs.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/forged_photos.hpp"
#include "fixtures/jpeg_encoder.hpp"
#include "support/forged_jpeg.hpp"

namespace vantrel_core::photo::codecs {
namespace arithmetic_jpeg_test {

using Bytes = std::vector<std::uint8_t>;

struct Picture {
    const char* name;
    std::uint32_t width, height, components;
    codec_fixtures::JpegOptions options;
    // The samples at (x, y) of component c.
    std::uint8_t (*sample)(std::uint32_t x, std::uint32_t y, std::uint32_t c);
};

Bytes samples_of(const Picture& p) {
    Bytes s(std::size_t{p.width} * p.height * p.components);
    std::size_t i = 0;
    for (std::uint32_t y = 0; y < p.height; ++y)
        for (std::uint32_t x = 0; x < p.width; ++x)
            for (std::uint32_t c = 0; c < p.components; ++c) s[i++] = p.sample(x, y, c);
    return s;
}

codec_fixtures::JpegOptions arithmetic(codec_fixtures::JpegOptions options) {
    options.arithmetic = true;
    return options;
}

std::uint8_t flat(std::uint32_t, std::uint32_t, std::uint32_t c) { return std::uint8_t(60 + 70 * c); }

TEST(ArithmeticJpeg, FlatAndRegularPicturesOpenAtAnySize) {
    const Picture pictures[] = {
        {"flat 4:2:0, 1183 × 1183", 1183, 1183, 3, arithmetic({}), flat},
        {"flat 4:2:0, 6000 × 4000", 6000, 4000, 3, arithmetic({}), flat},
        {"flat grey, 4000 × 4000", 4000, 4000, 1, arithmetic({}), flat},
        {"flat 4:4:4, 3000 × 2000", 3000, 2000, 3, arithmetic({.full_chroma = true}), flat},
        {"flat 4:2:2, 3001 × 1999", 3001, 1999, 3, arithmetic({.half_width_chroma = true}), flat},
        {"flat, a restart every 7 MCUs, 3000 × 2000", 3000, 2000, 3, arithmetic({.restart_interval = 7}), flat},
        {"64 rows of noise, flat below, 3000 × 2000", 3000, 2000, 3, arithmetic({}),
         [](std::uint32_t x, std::uint32_t y, std::uint32_t c) {
             return y < 64 ? std::uint8_t((x * 7919 + y * 104729 + c * 31) % 251) : std::uint8_t(90);
         }},
        {"stripes 4 px wide, grey, 2000 × 2000", 2000, 2000, 1, arithmetic({}),
         [](std::uint32_t x, std::uint32_t, std::uint32_t) { return std::uint8_t(x / 4 % 2 ? 230 : 20); }},
        // Its scans kept whole: their top rows decoded on their own first.
        {"flat progressive 4:2:0, 6000 × 4000", 6000, 4000, 3, arithmetic({.progressive = true}), flat},
        {"flat progressive grey, 3000 × 2000", 3000, 2000, 1, arithmetic({.progressive = true}), flat},
    };
    for (const Picture& p : pictures) {
        SCOPED_TRACE(p.name);
        const Bytes jpeg = codec_fixtures::encode_jpeg(samples_of(p), p.width, p.height, p.components, p.options);
        std::uint32_t width = 0, height = 0;
        const Bytes reference = codec_fixtures::libjpeg_rgba(jpeg, 1, width, height);
        ASSERT_EQ(reference.size(), std::size_t{p.width} * p.height * 4);
        bool incomplete = true;
        auto decoded = decode_jpeg(jpeg, SampleLayout::stored, &incomplete);
        ASSERT_TRUE(decoded) << decoded.error().error.full();
        EXPECT_FALSE(incomplete);
        EXPECT_TRUE(image::to_rgba8(*decoded).as<std::uint8_t>() == reference);
    }
}

TEST(ArithmeticJpeg, AFlatCmykPictureOpens) {
    const Picture p{"flat CMYK, 2000 × 1500", 2000, 1500, 4, arithmetic({}), flat};
    const Bytes jpeg = codec_fixtures::encode_jpeg(samples_of(p), p.width, p.height, p.components, p.options);
    bool incomplete = true;
    auto decoded = decode_jpeg(jpeg, SampleLayout::stored, &incomplete);
    ASSERT_TRUE(decoded) << decoded.error().error.full();
    EXPECT_FALSE(incomplete);
    const auto& s = decoded->as<std::uint8_t>();
    ASSERT_EQ(s.size(), std::size_t{p.width} * p.height * 3);
    for (const std::size_t at : {std::size_t{0}, s.size() / 2, s.size() - 3})
        for (int c = 0; c < 3; ++c) EXPECT_EQ(s[at + c], s[c]) << at;
}

// The first scan's data cut at `share` of it, then the segments given and an EOI.
Bytes cut_scan(const Bytes& jpeg, double share, const Bytes& before_end) {
    std::size_t at = 2;
    while (jpeg[at + 1] != 0xDA) at += 2 + (std::size_t{jpeg[at + 2]} << 8 | jpeg[at + 3]);
    at += 2 + (std::size_t{jpeg[at + 2]} << 8 | jpeg[at + 3]);
    // The scan's data ends at the first marker but a stuffed zero or a restart.
    std::size_t scan_end = at;
    while (!(jpeg[scan_end] == 0xFF && jpeg[scan_end + 1] != 0 && (jpeg[scan_end + 1] & 0xF8) != 0xD0)) ++scan_end;
    std::size_t end = at + static_cast<std::size_t>((scan_end - at) * share);
    while (jpeg[end - 1] == 0xFF) --end;
    Bytes out(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(end));
    out.insert(out.end(), before_end.begin(), before_end.end());
    out.insert(out.end(), {0xFF, 0xD9});
    return out;
}

// Sequential or progressive (whose first scan, the DC terms, is the one cut: the others are lost).
TEST(ArithmeticJpeg, RowsPastTheDataThatDontRepeatAreMissing) {
    constexpr std::uint32_t W = 2048, H = 1024;
    const Bytes noise = forged_photos::noise(std::size_t{W} * H * 3, 4);
    const Bytes comment = {0xFF, 0xFE, 0x00, 0x06, 'p', 'a', 'd', 's'};
    struct Case {
        const char* name;
        bool progressive;
        double share;
        Bytes before_end;
    };
    const Case cases[] = {
        {"three quarters, then the EOI", false, 0.75, {}},
        {"three quarters, then a comment", false, 0.75, comment},
        {"a quarter, then the EOI", false, 0.25, {}},
        {"a quarter, then a comment", false, 0.25, comment},
        {"progressive, three quarters, then the EOI", true, 0.75, {}},
        {"progressive, three quarters, then a comment", true, 0.75, comment},
        {"progressive, a quarter, then the EOI", true, 0.25, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes whole = codec_fixtures::encode_jpeg(noise, W, H, 3, arithmetic({.quality = 90, .progressive = c.progressive}));
        const Bytes cut = cut_scan(whole, c.share, c.before_end);
        std::uint32_t width = 0, height = 0;
        const Bytes reference = codec_fixtures::libjpeg_rgba(cut, 1, width, height);
        bool incomplete = false;
        auto decoded = decode_jpeg(cut, SampleLayout::stored, &incomplete);
        if (c.share < 0.5) {
            ASSERT_FALSE(decoded);
            EXPECT_EQ(decoded.error().error.full(), "a frame of 2048 × 1024 px needs more data than the file holds");
            continue;
        }
        ASSERT_TRUE(decoded) << decoded.error().error.full();
        EXPECT_TRUE(incomplete);
        const Bytes rgba = image::to_rgba8(*decoded).as<std::uint8_t>();
        // The top as libjpeg decodes it, the bottom grey.
        EXPECT_TRUE(std::equal(rgba.begin(), rgba.begin() + std::ptrdiff_t{W} * 4 * 256, reference.begin()));
        for (int k = 0; k < 3; ++k) EXPECT_EQ(rgba[rgba.size() - 4 + k], 128);
    }
}

}  // namespace arithmetic_jpeg_test
}  // namespace vantrel_core::photo::codecs
