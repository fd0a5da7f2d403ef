// A preview JPEG whose frame header claims far more than its data could hold (65000 × 65000 px:
// libjpeg itself stops at 65500) is refused before either decoder (the DC-term one at 1/8 or
// libjpeg's) allocates for it. Built in the default build as well as under the sanitizers.
#include "io/preview/decode.hpp"

#include "fixtures/jpeg_encoder.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <string>
#include <vector>

namespace {

namespace preview = vantrel_io::preview;
using Bytes = std::vector<std::uint8_t>;

std::uint64_t peak_memory() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return std::uint64_t(usage.ru_maxrss) * 1024;
}

Bytes forged(Bytes jpeg, std::uint16_t rows, std::uint16_t columns) {
    for (std::size_t at = 2; at + 9 < jpeg.size();) {
        const std::uint8_t code = jpeg[at + 1];
        const std::size_t length = std::size_t(jpeg[at + 2]) << 8 | jpeg[at + 3];
        if (code == 0xC0 || code == 0xC2) {
            jpeg[at + 5] = std::uint8_t(rows >> 8), jpeg[at + 6] = std::uint8_t(rows);
            jpeg[at + 7] = std::uint8_t(columns >> 8), jpeg[at + 8] = std::uint8_t(columns);
            return jpeg;
        }
        at += 2 + length;
    }
    ADD_FAILURE() << "no frame header";
    return jpeg;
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
            const Bytes stream = forged(honest, 65000, 65000);
            auto got = preview::decode_jpeg(stream, target);
            ASSERT_FALSE(got);
            EXPECT_EQ(got.error().message(), "JPEG frame of 65000 × 65000 px needs more data than the file holds");
            EXPECT_FALSE(preview::decode_jpeg_at_least(stream, target));
        }
        EXPECT_LT(peak_memory(), before + (64u << 20));
    }
}

}  // namespace
