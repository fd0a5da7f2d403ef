/*
 * Puts JPEGs through the two preview decoders and images through orient, and checks sizes, pixels
 * and error texts. The target is the wanted long side in pixels, and 0 gives the smallest scale.
 * decode_jpeg and decode_jpeg_at_least choose from different sets of scales, yet the tests on
 * damaged, padded and shortened files hold both to the same verdict. Those tests repeat each file
 * at several targets, because damage has to be noticed at a reduced scale as well as at full size.
 */
#include "io/preview/decode.hpp"

#include "fixtures/damaged_jpegs.hpp"
#include "preview_fixtures.hpp"

#include <gtest/gtest.h>

#include <string>

namespace preview = vantrel_io::preview;
namespace image = vantrel_core::image;
using fixtures::Bytes;

TEST(PreviewDecode, DctScaleFollowsTheTarget) {
    // The rule of the 6000 × 4000 examples at a tenth of the size.
    const Bytes jpeg = preview_fixtures::encode_jpeg(600, 400, 3);
    // The scales are 1/8, 1/4, 1/2 and 1, which give long sides of 75, 150, 300 and 600. The
    // smallest that reaches the target wins: for 100, 75 is too short and 150 is taken. A target
    // of 601 is beyond the image, which is then decoded at full size and not enlarged.
    struct Case {
        std::uint32_t target, width, height;
    };
    for (const Case c : {Case{25, 75, 50}, Case{100, 150, 100}, Case{200, 300, 200}, Case{400, 600, 400},
                         Case{601, 600, 400}, Case{0, 75, 50}}) {
        const auto got = preview::decode_jpeg(jpeg, c.target);
        ASSERT_TRUE(got) << got.error().message();
        EXPECT_EQ(got->width, c.width) << c.target;
        EXPECT_EQ(got->height, c.height) << c.target;
        EXPECT_EQ(got->layout, image::Layout::Rgba8);
        // Four bytes a pixel with no padding between rows. The width is widened first so that the
        // product is computed as size_t.
        EXPECT_EQ(got->as<std::uint8_t>().size(), std::size_t{c.width} * c.height * 4);
    }
    // Scaled sizes round up.
    const auto odd = preview::decode_jpeg(preview_fixtures::encode_jpeg(601, 401, 3), 0);
    ASSERT_TRUE(odd);
    // 601 / 8 = 75.125 and 401 / 8 = 50.125, so a partial pixel at the edge counts as a whole one.
    EXPECT_EQ(odd->width, 76u);
    EXPECT_EQ(odd->height, 51u);
}

// Scales in eighths: the smallest whose long side still reaches the target.
TEST(PreviewDecode, EighthsScaleReachesTheTarget) {
    const Bytes jpeg = preview_fixtures::encode_jpeg(600, 400, 3);
    // Each eighth adds 75 to the long side. For 200, two eighths give 150 and three give 225; 225
    // is met exactly by three, while 226 needs four.
    struct Case {
        std::uint32_t target, width, height;
    };
    for (const Case c : {Case{200, 225, 150}, Case{225, 225, 150}, Case{226, 300, 200}, Case{601, 600, 400},
                         Case{0, 75, 50}}) {
        const auto got = preview::decode_jpeg_at_least(jpeg, c.target);
        ASSERT_TRUE(got) << got.error().message();
        EXPECT_EQ(got->width, c.width) << c.target;
        EXPECT_EQ(got->height, c.height) << c.target;
        EXPECT_EQ(got->layout, image::Layout::Rgba8);
    }
    // Three eighths of 6000 are 2250, while two give 1500, short of 2048.
    EXPECT_EQ(preview::dct_eighths_for(6000, 2048), 3u);
    // A start marker followed at once by the end marker: there is no frame to scale.
    EXPECT_FALSE(preview::decode_jpeg_at_least(Bytes{0xFF, 0xD8, 0xFF, 0xD9}, 16));
}

TEST(PreviewDecode, PixelLayouts) {
    const auto colour = preview::decode_jpeg(preview_fixtures::encode_jpeg(16, 16, 3), 16);
    ASSERT_TRUE(colour);
    const auto& c = colour->as<std::uint8_t>();
    // Pixel (5, 2): (25, 65, 105) as encoded, within the JPEG's loss.
    const std::size_t at = (2 * 16 + 5) * 4;
    // Colour is compared with a tolerance because JPEG is lossy; the alpha isn't stored in the
    // file and must be exactly 255.
    EXPECT_NEAR(c[at], 25, 6);
    EXPECT_NEAR(c[at + 1], 65, 6);
    EXPECT_NEAR(c[at + 2], 105, 6);
    EXPECT_EQ(c[at + 3], 255);

    // One component in the file still gives four bytes a pixel, with the grey value repeated in
    // red, green and blue.
    const auto grey = preview::decode_jpeg(preview_fixtures::encode_jpeg(24, 8, 1), 24);
    ASSERT_TRUE(grey);
    const auto& g = grey->as<std::uint8_t>();
    for (std::size_t i = 0; i < g.size(); i += 4) {
        ASSERT_EQ(g[i], g[i + 1]);
        ASSERT_EQ(g[i], g[i + 2]);
        ASSERT_EQ(g[i + 3], 255);
    }

    // Four components are refused with a message that names the pixel format, rather than shown in
    // wrong colours.
    const auto cmyk = preview::decode_jpeg(preview_fixtures::encode_jpeg(8, 8, 4), 8);
    ASSERT_FALSE(cmyk);
    EXPECT_EQ(cmyk.error().message(), "unsupported JPEG pixels CMYK32");
}

TEST(PreviewDecode, DamagedStreams) {
    const Bytes good = preview_fixtures::encode_jpeg(64, 48, 3);
    // Tables only: SOI, the quantisation tables and EOI, without a frame.
    Bytes tables{0xFF, 0xD8, 0xFF, 0xDB, 0x00, 0x43, 0x00};
    // The segment length 0x43 is 67: two bytes for the length itself, one for the table's number
    // and these 64 entries.
    tables.resize(tables.size() + 64, 1);
    tables.push_back(0xFF);
    tables.push_back(0xD9);
    const auto no_frame = preview::decode_jpeg(tables, 10);
    ASSERT_FALSE(no_frame);
    EXPECT_EQ(no_frame.error().message(), "not a JPEG");

    // Nothing at all, bytes without a start marker, and a start marker alone. The wording of the
    // error is left open, but it mustn't be empty.
    for (const Bytes& bad : {Bytes{}, Bytes(100, 0x42), Bytes(good.begin(), good.begin() + 2)}) {
        const auto got = preview::decode_jpeg(bad, 10);
        ASSERT_FALSE(got);
        EXPECT_FALSE(got.error().message().empty());
    }

    // Cut anywhere: an error or an image of the full size, never a crash.
    for (std::size_t cut = 3; cut < good.size(); cut += 7) {
        // Either outcome is accepted here. What counts is that an image, if there is one, has its
        // full 64 × 48 size and buffer.
        const auto got = preview::decode_jpeg(std::span(good).first(cut), 64);
        if (got) {
            EXPECT_EQ(got->width, 64u);
            EXPECT_EQ(got->as<std::uint8_t>().size(), 64u * 48u * 4u);
        }
    }
    // Flipped bytes inside the scan.
    for (std::size_t at = good.size() / 2; at + 1 < good.size(); at += 13) {
        // Each round damages a fresh copy in a single place. The result is dropped, since a
        // changed byte may or may not leave a decodable stream.
        Bytes damaged = good;
        damaged[at] ^= 0x5A;
        (void)preview::decode_jpeg(damaged, 8);
    }
}

TEST(PreviewDecode, HugeFramesAreRefusedBeforeAllocating) {
    Bytes huge = preview_fixtures::encode_jpeg(8, 8, 3);
    // Patch the frame header to 60000 × 60000 (libjpeg itself stops at 65500).
    for (std::size_t i = 2; i + 8 < huge.size(); ++i)
        if (huge[i] == 0xFF && huge[i + 1] == 0xC0) {
            // After the marker come two bytes of length and one of precision, so the height is at
            // i + 5 and the width at i + 7, high byte first. 0xEA60 is 60000.
            huge[i + 5] = huge[i + 7] = 0xEA;
            huge[i + 6] = huge[i + 8] = 0x60;
            // Only the first match is the frame header; the same two bytes further on could be
            // something else.
            break;
        }
    // At four bytes a pixel this image would need 14.4 GB, so the size has to be judged from the
    // header alone.
    const auto got = preview::decode_jpeg(huge, 60000);
    ASSERT_FALSE(got);
    EXPECT_EQ(got.error().message(), "JPEG too large: 60000 × 60000 px");
}

TEST(PreviewOrient, EveryOrientation) {
    // A 3 × 2 image whose pixel (x, y) has red 10 × y + x.
    std::vector<std::uint8_t> px;
    for (std::uint8_t y = 0; y < 2; ++y)
        for (std::uint8_t x = 0; x < 3; ++x) px.insert(px.end(), {static_cast<std::uint8_t>(10 * y + x), 0, 0, 255});
    // Each red value occurs once, so the order of the reds shows where every pixel went.
    const image::Image src = image::Image::rgba8(3, 2, px);
    struct Case {
        std::uint16_t orientation;
        std::uint32_t width, height;
        std::vector<std::uint8_t> reds;  // row by row
    };
    // Values outside 1 to 8, here 0 and 9, leave the image as it is. From 5 on, width and height
    // change places. Orientation 6 is a quarter turn clockwise: the left column read upwards, 10
    // then 0, becomes the first row.
    const Case cases[] = {
        {1, 3, 2, {0, 1, 2, 10, 11, 12}},      {0, 3, 2, {0, 1, 2, 10, 11, 12}},
        {9, 3, 2, {0, 1, 2, 10, 11, 12}},      {2, 3, 2, {2, 1, 0, 12, 11, 10}},
        {3, 3, 2, {12, 11, 10, 2, 1, 0}},      {4, 3, 2, {10, 11, 12, 0, 1, 2}},
        {5, 2, 3, {0, 10, 1, 11, 2, 12}},      {6, 2, 3, {10, 0, 11, 1, 12, 2}},
        {7, 2, 3, {12, 2, 11, 1, 10, 0}},      {8, 2, 3, {2, 12, 1, 11, 0, 10}},
    };
    for (const Case& c : cases) {
        const image::Image out = preview::orient(src, c.orientation);
        EXPECT_EQ(out.width, c.width) << c.orientation;
        EXPECT_EQ(out.height, c.height) << c.orientation;
        std::vector<std::uint8_t> reds;
        // Red is the first of the four bytes of a pixel.
        for (std::size_t i = 0; i < out.as<std::uint8_t>().size(); i += 4) reds.push_back(out.as<std::uint8_t>()[i]);
        EXPECT_EQ(reds, c.reds) << c.orientation;
    }
}

// A whole file whose scan leaves bytes before its end marker (zeros where a failed copy stopped,
// bytes changed mid-scan) is no preview either; junk between header segments leaves a sound one.
TEST(PreviewDecode, AScanThatLeavesBytesBeforeItsEndIsNoPreview) {
    const Bytes dense = damaged_jpegs::photo(true), camera = damaged_jpegs::photo(false);
    for (const Bytes& damaged : {damaged_jpegs::zero_tail(dense, 0.31), damaged_jpegs::changed_mid_scan(camera, 21, 0)})
        for (const std::uint32_t target : {0u, 100u, 640u}) {
            SCOPED_TRACE(target);
            EXPECT_FALSE(preview::decode_jpeg(damaged, target));
            EXPECT_FALSE(preview::decode_jpeg_at_least(damaged, target));
        }
    // The junk lies ahead of the tables and not in the scan, so no image data is lost and both
    // decoders must give a preview.
    for (const std::uint32_t target : {0u, 100u, 640u}) {
        SCOPED_TRACE(target);
        EXPECT_TRUE(preview::decode_jpeg(damaged_jpegs::junk_before_tables(camera, 40), target));
        EXPECT_TRUE(preview::decode_jpeg_at_least(damaged_jpegs::junk_before_tables(camera, 40), target));
    }
}

// Padding after a whole scan (zeros, fill, junk before the end marker or the next scan) leaves a
// sound preview at every scale, the one the file without it gives; a frame whose scans never
// sent some of it (a progressive one's later scans, a component) is none.
TEST(PreviewDecode, PaddingAfterAWholeScanLeavesASoundPreviewAndMissingScansNone) {
    const Bytes camera = damaged_jpegs::photo(false), progressive = damaged_jpegs::progressive_photo(400, 300);
    // Each scan carries the coefficients 0 to 63 of one component, so the colours are complete
    // only after the third.
    const std::vector<codec_fixtures::JpegScan> apart = {{{0}, 0, 63, 0, 0}, {{1}, 0, 63, 0, 0}, {{2}, 0, 63, 0, 0}};
    const Bytes sequential = damaged_jpegs::progressive_photo(400, 300, apart);
    struct Case {
        const char* name;
        Bytes file;
        // The sound file whose preview the damaged one must match, or null when no preview is
        // expected. It points to a local above, which has to outlive the cases.
        const Bytes* twin;
    };
    const Case cases[] = {
        {"16 zero bytes before the end marker", damaged_jpegs::padded(camera, 16, 0), &camera},
        {"4096 bytes of 0x20", damaged_jpegs::padded(camera, 4096, 0x20), &camera},
        {"600 KB of junk", damaged_jpegs::junk_before_end(camera, 600'000), &camera},
        {"16 zero bytes before a progressive frame's second scan", damaged_jpegs::padded(progressive, 16, 0, 1), &progressive},
        {"a progressive frame's first scan only", damaged_jpegs::first_scans(progressive, 1), nullptr},
        {"five of its ten scans", damaged_jpegs::first_scans(progressive, 5), nullptr},
        {"a sequential frame in a scan a component", sequential, &sequential},
        {"two of its three scans", damaged_jpegs::first_scans(sequential, 2), nullptr},
    };
    for (const Case& c : cases)
        for (const std::uint32_t target : {0u, 100u, 640u}) {
            SCOPED_TRACE(std::string(c.name) + ", target " + std::to_string(target));
            for (const bool at_least : {false, true}) {
                const auto got = at_least ? preview::decode_jpeg_at_least(c.file, target) : preview::decode_jpeg(c.file, target);
                ASSERT_EQ(got.has_value(), c.twin != nullptr);
                // A refusal was expected and has been confirmed, so there is nothing to compare.
                if (!c.twin) continue;
                const auto sound = at_least ? preview::decode_jpeg_at_least(*c.twin, target) : preview::decode_jpeg(*c.twin, target);
                ASSERT_TRUE(sound);
                // Exact equality, with no allowance for loss: both files hold the same image data,
                // and padding mustn't change a single sample.
                EXPECT_TRUE(got->samples == sound->samples);
            }
        }
}

// A preview whose data ends before its image, or whose arithmetic-coded scan meets its end
// early, is no preview at any scale: the photo's own decode says what it holds.
TEST(PreviewDecode, AJpegCutShortIsNoPreview) {
    constexpr std::uint32_t W = 600, H = 400;
    Bytes samples(std::size_t{W} * H * 3);
    // Neighbouring values lie far apart (0, 138, 25), which compresses badly. The scan therefore
    // makes up most of the file, and a cut by share falls inside it.
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::uint8_t>(i * 7919 % 251);
    const auto cut = [](Bytes jpeg, double share, bool end_marker) {
        // The JPEG is taken by value, so the whole one stays intact. A 0xFF left at the cut is
        // dropped afterwards, because it would be half a marker, or a fill byte in front of the
        // added end marker.
        jpeg.resize(static_cast<std::size_t>(jpeg.size() * share));
        while (jpeg.back() == 0xFF) jpeg.pop_back();
        // With an end marker the file looks complete from outside, and the loss can be seen only
        // while decoding the scan.
        if (end_marker) jpeg.insert(jpeg.end(), {0xFF, 0xD9});
        return jpeg;
    };
    struct Case {
        const char* name;
        codec_fixtures::JpegOptions options;
        double share;
        bool end_marker;
    };
    const Case cases[] = {
        {"baseline, cut at 60 %", {.quality = 90}, 0.6, false},
        {"baseline, cut at 60 %, then the EOI", {.quality = 90}, 0.6, true},
        {"baseline in restart intervals, cut at 90 %", {.quality = 90, .restart_interval = 4}, 0.9, false},
        {"progressive, cut at 60 %", {.quality = 90, .progressive = true}, 0.6, false},
        {"progressive, cut at 95 %, then the EOI", {.quality = 90, .progressive = true}, 0.95, true},
        {"arithmetic, cut at 60 %, then the EOI", {.quality = 90, .arithmetic = true}, 0.6, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes whole = codec_fixtures::encode_jpeg(samples, W, H, 3, c.options);
        // The uncut file must decode, so that the refusals below are due to the cut and not to the
        // encoding options.
        ASSERT_TRUE(preview::decode_jpeg(whole, 0));
        const Bytes damaged = cut(whole, c.share, c.end_marker);
        for (const std::uint32_t target : {0u, 100u, 600u}) {
            SCOPED_TRACE(target);
            const auto scaled = preview::decode_jpeg(damaged, target);
            ASSERT_FALSE(scaled);
            // The same text at each scale and for each way of coding.
            EXPECT_EQ(scaled.error().message(), "the JPEG data ends before its image or is damaged");
            EXPECT_FALSE(preview::decode_jpeg_at_least(damaged, target));
        }
    }
}
