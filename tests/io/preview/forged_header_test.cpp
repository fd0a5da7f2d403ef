// A preview JPEG whose frame header claims far more than its data could hold (65000 × 65000 px:
// libjpeg itself stops at 65500) is refused before either decoder (the DC-term one at 1/8 or
// libjpeg's) allocates for it. Built in the default build as well as under the sanitizers.
#include "io/preview/decode.hpp"

#include "fixtures/jpeg_encoder.hpp"

#include "support/forged_jpeg.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <string>
#include <utility>
#include <vector>

namespace {

namespace preview = vantrel_io::preview;
using Bytes = std::vector<std::uint8_t>;

std::uint64_t peak_memory() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return std::uint64_t(usage.ru_maxrss) * 1024;
}

TEST(PreviewForgedHeader, FramesLargerThanTheirDataAreRefusedAtEveryScale) {
    Bytes pixels(64 * 64 * 3);
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = std::uint8_t(i * 7 % 251);
    for (const bool progressive : {false, true}) {
        codec_fixtures::JpegOptions options;
        options.progressive = progressive;
        const Bytes honest = codec_fixtures::encode_jpeg(pixels, 64, 64, 3, options);
        ASSERT_TRUE(preview::decode_jpeg(honest, 0));
        const auto before = peak_memory();
        for (const std::uint32_t target : {0u, 1000u, 4000u}) {
            SCOPED_TRACE(testing::Message() << "progressive " << progressive << ", target " << target);
            const Bytes stream = test_support::forged_jpeg_frame(honest, 65000, 65000);
            auto got = preview::decode_jpeg(stream, target);
            ASSERT_FALSE(got);
            EXPECT_EQ(got.error().message(), "JPEG frame of 65000 × 65000 px needs more data than the file holds");
            EXPECT_FALSE(preview::decode_jpeg_at_least(stream, target));
        }
        EXPECT_LT(peak_memory(), before + (64u << 20));
    }
}

// Bytes after the EOI marker are no image data, however many: an arithmetic-coded frame of
// 8000 × 8000 px with 64 KB after its end is refused like the same frame without them.
TEST(PreviewForgedHeader, BytesAfterTheEndOfImageDontCountAsData) {
    Bytes pixels(16 * 16 * 3);
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = std::uint8_t(i * 7 % 251);
    codec_fixtures::JpegOptions options;
    options.arithmetic = true;
    Bytes padded = test_support::forged_jpeg_frame(codec_fixtures::encode_jpeg(pixels, 16, 16, 3, options), 8000, 8000);
    padded.resize(padded.size() + (64 << 10), 0);
    const auto before = peak_memory();
    auto got = preview::decode_jpeg(padded, 0);
    ASSERT_FALSE(got);
    EXPECT_EQ(got.error().message(), "JPEG frame of 8000 × 8000 px needs more data than the file holds");
    EXPECT_FALSE(preview::decode_jpeg_at_least(padded, 1000));
    EXPECT_LT(peak_memory(), before + (64u << 20));
}

// Padding in marker segments between the scans or after them is no image data either: the same
// frames with it are refused, in each coding.
TEST(PreviewForgedHeader, PaddingInMarkerSegmentsDoesntCountAsData) {
    using test_support::JpegPlace;
    Bytes pixels(16 * 16 * 3);
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = std::uint8_t(i * 7 % 251);
    codec_fixtures::JpegOptions baseline, progressive, arithmetic;
    progressive.progressive = true;
    arithmetic.arithmetic = true;
    struct Case {
        const char* name;
        const codec_fixtures::JpegOptions* coding;
        JpegPlace place;
        std::uint8_t marker;
        std::size_t bytes;
    };
    const Case cases[] = {
        {"baseline, COM after the scan", &baseline, JpegPlace::after_scans, 0xFE, 400 << 10},
        {"baseline, APP1 after the scan", &baseline, JpegPlace::after_scans, 0xE1, 400 << 10},
        {"progressive, COM between scans", &progressive, JpegPlace::between_scans, 0xFE, 200 << 10},
        {"progressive, APP2 after the scans", &progressive, JpegPlace::after_scans, 0xE2, 200 << 10},
        {"arithmetic, COM after the scan", &arithmetic, JpegPlace::after_scans, 0xFE, 8 << 10},
        {"arithmetic, APP15 after the scan", &arithmetic, JpegPlace::after_scans, 0xEF, 8 << 10},
    };
    const auto before = peak_memory();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes honest = codec_fixtures::encode_jpeg(pixels, 16, 16, 3, *c.coding);
        ASSERT_TRUE(preview::decode_jpeg(honest, 0));
        const Bytes padded = test_support::padded_jpeg(test_support::forged_jpeg_frame(honest, 8000, 8000), c.place, c.marker, c.bytes);
        for (const std::uint32_t target : {0u, 1000u}) {
            auto got = preview::decode_jpeg(padded, target);
            ASSERT_FALSE(got);
            EXPECT_EQ(got.error().message(), "JPEG frame of 8000 × 8000 px needs more data than the file holds");
        }
        EXPECT_FALSE(preview::decode_jpeg_at_least(padded, 1000));
    }
    EXPECT_LT(peak_memory(), before + (64u << 20));
}

// Several arithmetic-coded scans of noise whose data is enough for 64 blocks a bit, under a frame
// of 8000 × 8000 px: libjpeg would keep the whole frame's coefficients before its first row, and
// their rows past the data come from zeros. Left to the full decoder, at every scale.
TEST(PreviewForgedHeader, SeveralArithmeticScansAreLeftToTheFullDecoder) {
    Bytes pixels(64 * 64 * 3);
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = std::uint8_t(i * 7919 % 251);
    codec_fixtures::JpegOptions options;
    options.progressive = options.arithmetic = true;
    const Bytes forged = test_support::forged_jpeg_frame(codec_fixtures::encode_jpeg(pixels, 64, 64, 3, options), 8000, 8000);
    const auto before = peak_memory();
    for (const std::uint32_t target : {0u, 1000u, 8000u}) {
        SCOPED_TRACE(target);
        auto got = preview::decode_jpeg(forged, target);
        ASSERT_FALSE(got);
        EXPECT_EQ(got.error().message(), "JPEGs of several arithmetic-coded scans are left to the full decoder");
        EXPECT_FALSE(preview::decode_jpeg_at_least(forged, target));
    }
    EXPECT_LT(peak_memory(), before + (64u << 20));
}

// An arithmetic-coded frame of 3000 × 2000 px whose data (16 × 16 px of noise) its old ratio let
// through: its decoder meets the end of the data in the first rows and reads zeros for the rest.
// No preview, and none of the rest decoded.
TEST(PreviewForgedHeader, AnArithmeticScanThatEndsEarlyIsNoPreview) {
    Bytes pixels(16 * 16 * 3);
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = std::uint8_t(i * 7919 % 251);
    codec_fixtures::JpegOptions options;
    options.arithmetic = true;
    const Bytes honest = codec_fixtures::encode_jpeg(pixels, 16, 16, 3, options);
    ASSERT_TRUE(preview::decode_jpeg(honest, 0));
    for (const std::size_t padding : {std::size_t{0}, std::size_t{4} << 10}) {
        Bytes forged = test_support::forged_jpeg_frame(honest, 2000, 3000);
        if (padding) forged = test_support::padded_jpeg(forged, test_support::JpegPlace::after_scans, 0xFE, padding);
        for (const std::uint32_t target : {0u, 1000u, 3000u}) {
            SCOPED_TRACE(testing::Message() << padding << " bytes of COM, target " << target);
            auto got = preview::decode_jpeg(forged, target);
            ASSERT_FALSE(got);
            EXPECT_EQ(got.error().message(), "the JPEG data ends before its image or is damaged");
            EXPECT_FALSE(preview::decode_jpeg_at_least(forged, target));
        }
    }
}

}  // namespace
