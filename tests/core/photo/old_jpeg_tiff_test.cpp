// Old-style JPEG TIFFs (compression 6) in the two layouts such files come in: a baseline JPEG as
// one strip that is also its JPEGInterchangeFormat stream, or its scan in strips of 8 rows with
// the tables in tags. Large enough that their decode commits many times their data. They open as
// libjpeg decodes their JPEG (chroma repeated over the pixels it covers, as libtiff hands it to
// its reader), and one whose data breaks off opens with the rows it holds, said incomplete.
#include "core/photo/codecs.hpp"
#include "core/photo/decode_image.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "fixtures/forged_photos.hpp"
#include "fixtures/jpeg_encoder.hpp"
#include "fixtures/old_jpeg_tiff.hpp"
#include "fixtures/tiff_byte_order.hpp"

namespace vantrel_core::photo {
namespace old_jpeg_tiff_test {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t W = 1600, H = 1200;

// The largest difference of any colour sample in rows [from, to).
int largest_difference(const image::Image& decoded, const Bytes& reference, std::uint32_t from, std::uint32_t to) {
    const image::Image rgba = image::to_rgba8(decoded);
    const auto& s = rgba.as<std::uint8_t>();
    int most = 0;
    for (std::size_t i = std::size_t{from} * decoded.width * 4; i < std::size_t{to} * decoded.width * 4; ++i)
        if (i % 4 != 3) most = std::max(most, std::abs(int(s[i]) - int(reference[i])));
    return most;
}

TEST(OldJpegTiff, BothLayoutsOpenAsLibjpegDecodesTheirJpeg) {
    for (const auto& l : old_jpeg_tiff::samples(W, H)) {
        SCOPED_TRACE(l.name);
        auto decoded = decode_image_bytes(l.tiff, ImageFormat::Tiff);
        ASSERT_TRUE(decoded) << decoded.error().full();
        EXPECT_FALSE(decoded->incomplete);
        ASSERT_EQ(decoded->image.width, W);
        ASSERT_EQ(decoded->image.height, H);
        std::uint32_t w = 0, h = 0;
        const Bytes reference = codec_fixtures::libjpeg_rgba(l.jpeg, 1, w, h, false);
        ASSERT_EQ(reference.size(), std::size_t{W} * H * 4);
        EXPECT_LE(largest_difference(decoded->image, reference, 0, H), 1);
    }
}

// Written big-endian, the same strips make the same picture: the decoder reads them in the same
// order whatever the directory's byte order.
TEST(OldJpegTiff, BothByteOrdersOpenAsLibjpegDecodesTheirJpeg) {
    struct Size {
        std::uint32_t width, height;
    };
    for (const Size size : {Size{160, 160}, Size{W, H}, Size{3000, 2000}}) {
        for (const auto& l : old_jpeg_tiff::samples(size.width, size.height)) {
            std::uint32_t w = 0, h = 0;
            const Bytes reference = codec_fixtures::libjpeg_rgba(l.jpeg, 1, w, h, false);
            for (const bool big : {false, true}) {
                SCOPED_TRACE(l.name + (big ? ", big-endian " : ", little-endian ") + std::to_string(size.width));
                const Bytes file = big ? tiff_byte_order::big_endian(l.tiff) : l.tiff;
                auto decoded = decode_image_bytes(file, ImageFormat::Tiff);
                ASSERT_TRUE(decoded) << decoded.error().full();
                EXPECT_FALSE(decoded->incomplete);
                ASSERT_EQ(decoded->image.width, size.width);
                ASSERT_EQ(decoded->image.height, size.height);
                const image::Image rgba = image::to_rgba8(decoded->image);
                const auto& s = rgba.as<std::uint8_t>();
                ASSERT_EQ(s.size(), reference.size());
                int most = 0;
                for (std::size_t i = 0; i < s.size(); ++i)
                    if (i % 4 != 3) most = std::max(most, std::abs(int(s[i]) - int(reference[i])));
                EXPECT_LE(most, 1);
            }
        }
    }
}

// The file cut at a share of its JPEG data (its directory and tables stay whole): a scanner's file
// copied in part. Held to the half rule of every other TIFF: a large one that still holds more
// than half of its rows opens with them, said incomplete, and one that holds fewer needs more
// data than the file holds; a small one opens with whatever rows it holds.
TEST(OldJpegTiff, OneCutShortOpensWithTheRowsItHoldsSaidIncomplete) {
    struct Case {
        std::uint32_t width, height;
        double kept;
        bool opens;
    };
    const Case cases[] = {{W, H, 0.8, true}, {W, H, 0.6, true}, {W, H, 0.4, false}, {W, H, 0.08, false}, {400, 300, 0.4, true}};
    for (const Case& c : cases) for (const auto& l : old_jpeg_tiff::samples(c.width, c.height)) {
        std::uint32_t w = 0, h = 0;
        const Bytes reference = codec_fixtures::libjpeg_rgba(l.jpeg, 1, w, h, false);
        for (const bool big : {false, true}) {
            SCOPED_TRACE(l.name + ", " + std::to_string(c.width) + " × " + std::to_string(c.height) + ", " +
                         std::to_string(c.kept) + (big ? ", big-endian" : ""));
            Bytes cut = big ? tiff_byte_order::big_endian(l.tiff) : l.tiff;
            cut.resize(cut.size() - static_cast<std::size_t>(l.jpeg.size() * (1 - c.kept)));
            auto decoded = decode_image_bytes(cut, ImageFormat::Tiff);
            if (!c.opens) {
                ASSERT_FALSE(decoded);
                EXPECT_EQ(decoded.error().full(), "Could not decode image: a TIFF image of 1600 × 1200 px needs more data than the file holds");
                continue;
            }
            ASSERT_TRUE(decoded) << decoded.error().full();
            EXPECT_TRUE(decoded->incomplete);
            EXPECT_FALSE(decoded->damaged);
            // The rows the data still holds as the whole file has them, nearly to where it ends,
            // the bottom one grey.
            EXPECT_LE(largest_difference(decoded->image, reference, 0, static_cast<std::uint32_t>(c.height * c.kept * 3 / 4)), 1);
            const image::Image rgba = image::to_rgba8(decoded->image);
            const std::uint8_t* last = rgba.as<std::uint8_t>().data() + (std::size_t{c.height} - 1) * c.width * 4;
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(last[k], 128, 1);
        }
    }
}

// Strips of noise under the tables: libjpeg decodes on past each bad code, which must not pass
// for a whole photo.
TEST(OldJpegTiff, StripsOfNoiseAreNeverAWholePhoto) {
    Bytes noisy = old_jpeg_tiff::samples(W, H).at(2).tiff;
    // From the first strip to the end: the tables come before it.
    const std::size_t first = forged_photos::tiff_field(noisy, TIFFTAG_STRIPOFFSETS, 0);
    const Bytes noise = forged_photos::noise(noisy.size() - first, 4);
    std::copy(noise.begin(), noise.end(), noisy.begin() + static_cast<std::ptrdiff_t>(first));
    auto decoded = decode_image_bytes(noisy, ImageFormat::Tiff);
    if (decoded) {
        EXPECT_TRUE(decoded->incomplete);
    }
}

// Strips of noise under real tables decode to no sound row however large the image claims to
// be: refused as damaged, before its image is allocated.
TEST(OldJpegTiff, JunkStripsAreRefusedAsDamaged) {
    struct Case {
        std::uint32_t width, height;
        std::size_t bytes;
        bool one_strip;
    };
    for (const Case& c : {Case{4000, 4000, 100'000, true}, Case{4000, 4000, 100'000, false},
                          Case{6000, 4000, 300'000, true}, Case{6000, 4000, 300'000, false}}) {
        for (const std::uint32_t seed : {1u, 2u, 3u}) {
            SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + (c.one_strip ? ", one strip" : ", strips") +
                         ", seed " + std::to_string(seed));
            const Bytes junk = old_jpeg_tiff::junk(c.width, c.height, c.bytes, c.one_strip, seed);
            bool incomplete = false;
            const auto decoded = codecs::decode_tiff(junk, &incomplete);
            ASSERT_FALSE(decoded) << "shown as a photo, incomplete " << incomplete;
            EXPECT_EQ(decoded.error().error.full(), "the TIFF data is damaged");
        }
    }
}

// A file whose data breaks down within it after more than half of its rows, rows of noise after
// sound ones, is said damaged, not cut short, and shows the rows before the noise; one cut short
// says that it is. One that breaks down before half of its rows is refused, as every other TIFF
// is. Either byte order.
TEST(OldJpegTiff, DataBreakingDownWithinTheFileIsDamaged) {
    for (const auto& l : old_jpeg_tiff::samples(W, H)) for (const bool big : {false, true}) {
        SCOPED_TRACE(l.name + (big ? ", big-endian" : ""));
        const Bytes whole = big ? tiff_byte_order::big_endian(l.tiff) : l.tiff;
        Bytes broken = whole;
        const Bytes noise = forged_photos::noise(l.jpeg.size() / 4, 9);
        Bytes early = whole;
        std::copy(noise.begin(), noise.end(), early.end() - static_cast<std::ptrdiff_t>(l.jpeg.size() * 7 / 8));
        auto decoded = decode_image_bytes(early, ImageFormat::Tiff);
        ASSERT_FALSE(decoded);
        EXPECT_EQ(decoded.error().full(), "Could not decode image: the TIFF data is damaged");
        const std::size_t from = broken.size() - l.jpeg.size() * 3 / 8;
        std::copy(noise.begin(), noise.end(), broken.begin() + static_cast<std::ptrdiff_t>(from));
        decoded = decode_image_bytes(broken, ImageFormat::Tiff);
        ASSERT_TRUE(decoded) << decoded.error().full();
        EXPECT_TRUE(decoded->incomplete);
        EXPECT_TRUE(decoded->damaged);
        // What decodes before the noise is shown as the whole file has it.
        std::uint32_t w = 0, h = 0;
        EXPECT_LE(largest_difference(decoded->image, codec_fixtures::libjpeg_rgba(l.jpeg, 1, w, h, false), 0, H / 2), 1);
        Bytes cut = whole;
        cut.resize(from);
        decoded = decode_image_bytes(cut, ImageFormat::Tiff);
        ASSERT_TRUE(decoded) << decoded.error().full();
        EXPECT_TRUE(decoded->incomplete);
        EXPECT_FALSE(decoded->damaged);
    }
}

// A stream whose byte counts don't say where it ends (none, which libtiff reads to the file's end,
// as scanners of the time wrote them): cut with the file it is cut short, as one whose counts
// reach past the end; broken down within a file that holds its end marker it is damaged. Either
// byte order.
TEST(OldJpegTiff, WithoutByteCountsTheFilesEndTellsCutFromDamaged) {
    struct Case {
        const char* name;
        double kept;          // the share of the JPEG data left, or 1 with noise over its middle
        const char* refused;  // or nothing: opens, said incomplete
        bool damaged;
    };
    const Case cases[] = {
        {"cut to 80 %", 0.8, nullptr, false},
        {"cut to 60 %", 0.6, nullptr, false},
        {"cut to 40 %", 0.4, "Could not decode image: a TIFF image of 1600 × 1200 px needs more data than the file holds", false},
        {"noise past its middle", 1, nullptr, true},
    };
    for (const auto& l : old_jpeg_tiff::samples(W, H)) {
        if (l.name.find("one strip") == std::string::npos) continue;
        for (const Case& c : cases) for (const bool big : {false, true}) {
            SCOPED_TRACE(l.name + ", " + c.name + (big ? ", big-endian" : ""));
            Bytes file = l.tiff;
            forged_photos::set_tiff_field(file, TIFFTAG_STRIPBYTECOUNTS, 0);
            forged_photos::set_tiff_field(file, TIFFTAG_JPEGIFBYTECOUNT, 0);
            if (big) file = tiff_byte_order::big_endian(file);
            if (c.kept < 1) file.resize(file.size() - static_cast<std::size_t>(l.jpeg.size() * (1 - c.kept)));
            else {
                const Bytes noise = forged_photos::noise(l.jpeg.size() / 8, 5);
                std::copy(noise.begin(), noise.end(), file.end() - static_cast<std::ptrdiff_t>(l.jpeg.size() * 3 / 8));
            }
            const auto decoded = decode_image_bytes(file, ImageFormat::Tiff);
            if (c.refused) {
                ASSERT_FALSE(decoded);
                EXPECT_EQ(decoded.error().full(), c.refused);
                continue;
            }
            ASSERT_TRUE(decoded) << decoded.error().full();
            EXPECT_TRUE(decoded->incomplete);
            EXPECT_EQ(decoded->damaged, c.damaged);
        }
    }
}

}  // namespace old_jpeg_tiff_test
}  // namespace vantrel_core::photo
