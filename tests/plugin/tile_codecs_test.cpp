// Lossy JPEG, JPEG XL and deflate tile codecs, and the tile buffer's windows.
#include "brisco/decompressors/deflate.hpp"
#include "brisco/decompressors/jpeg.hpp"
#include "brisco/decompressors/jpegxl.hpp"
#include "brisco/tiles.hpp"
#include "fixtures/codec_fixtures.hpp"
#include "support/forged_jpeg.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

namespace tile_codecs_test {

using namespace brisco;
using namespace brisco::decompressors;

// Gives the bare text for a decoder failure and the full message for other kinds, so an unexpected
// error still prints something useful.
std::string text(const BriscoError& e) { return e.decoder_failed_value() ? e.decoder_failed_value()->text : e.message(); }

// A pixel is 40 + 2 * column + row, the same in each of its channels. With w = 24 and c = 3, index
// 75 is row 1, column 1 and gives 43. The largest picture used here, 64 x 64, reaches 229, so no
// value wraps at 255.
std::vector<std::uint8_t> gradient(std::uint32_t w, std::uint32_t h, std::uint32_t c) {
    std::vector<std::uint8_t> v(std::size_t(w) * h * c);
    for (std::size_t i = 0; i < v.size(); ++i) v[i] = std::uint8_t(40 + (i % (w * c)) / c * 2 + (i / (w * c)));
    return v;
}

TEST(JpegDecompressorTest, GreyStaysGreyAndColourBecomesRgb) {
    for (std::uint32_t c : {1u, 3u}) {
        SCOPED_TRACE(c);
        const auto pixels = gradient(24, 16, c);
        auto img = JpegDecompressor::decode(codec_fixtures::encode_jpeg(pixels, 24, 16, c));
        ASSERT_TRUE(img) << text(img.error());
        EXPECT_EQ(img->width, 24u);
        EXPECT_EQ(img->height, 16u);
        EXPECT_EQ(img->components, c);
        ASSERT_EQ(img->samples.size(), pixels.size());
        // JPEG is lossy, so the samples are compared with a tolerance of 6. The smooth gradient,
        // with equal channels, keeps the coding error small.
        for (std::size_t i = 0; i < pixels.size(); ++i) EXPECT_NEAR(img->samples[i], pixels[i], 6) << i;
    }
}

TEST(JpegDecompressorTest, DamagedStreamsFailWithTheLibraryText) {
    const auto good = codec_fixtures::encode_jpeg(gradient(64, 64, 3), 64, 64, 3);
    // Half a stream must be reported as an error and not come back as a partly filled picture.
    const std::vector<std::uint8_t> cut(good.begin(), good.begin() + std::ptrdiff_t(good.size() / 2));
    const std::vector<std::vector<std::uint8_t>> bad{{}, {0xFF, 0xD8, 0xFF}, {1, 2, 3, 4}, cut};
    for (const auto& b : bad) {
        auto r = JpegDecompressor::decode(b);
        ASSERT_FALSE(r);
        // Calling rfind with position 0 tests for a prefix; what follows it is not fixed here.
        EXPECT_EQ(text(r.error()).rfind("Lossy JPEG decompression failed: ", 0), 0u) << text(r.error());
    }
    // A frame header of no components or no width is damaged, not a JPEG of a kind not read.
    // Frame header bytes from its marker: 5-6 height, 7-8 width, 9 components.
    const std::pair<std::vector<std::size_t>, const char*> cases[] = {
        {{9}, "a frame of 64 x 64 pixels with 0 components is damaged"},
        {{7, 8}, "a frame of 0 x 64 pixels with 3 components is damaged"},
    };
    for (const auto& [zeroed, expected] : cases) {
        auto b = good;
        // Looks for the first 0xFF 0xC0, the marker of a baseline frame header, and zeroes bytes
        // at offsets counted from it. A 16-bit field needs both of its bytes cleared, hence 7 and
        // 8 for the width.
        for (std::size_t i = 0; i + 1 < b.size(); ++i)
            if (b[i] == 0xFF && b[i + 1] == 0xC0) {
                for (std::size_t at : zeroed) b[i + at] = 0;
                break;
            }
        auto r = JpegDecompressor::decode(b);
        ASSERT_FALSE(r);
        EXPECT_EQ(text(r.error()), std::string("Lossy JPEG decompression failed: ") + expected);
    }
}

// Each scan is another pass over the frame: a small progressive stream repeating its last one
// thousands of times took minutes. As many scans as allowed still decode.
TEST(JpegDecompressorTest, AStreamOfMoreScansThanAnyEncoderWritesIsRefused) {
    // A single flat grey of 128 lets the result be compared exactly, and repeating the last scan
    // must not change it.
    const auto flat = codec_fixtures::encode_jpeg(std::vector<std::uint8_t>(64 * 64, 128), 64, 64, 1,
                                                  {.progressive = true});
    // The limit itself is still accepted and one more is refused, so a change of the comparison in
    // either direction breaks this test.
    auto most = JpegDecompressor::decode(test_support::repeated_last_scan(flat, JpegDecompressor::MAX_SCANS));
    ASSERT_TRUE(most) << text(most.error());
    EXPECT_EQ(most->samples, std::vector<std::uint8_t>(64 * 64, 128));
    auto more = JpegDecompressor::decode(test_support::repeated_last_scan(flat, JpegDecompressor::MAX_SCANS + 1));
    ASSERT_FALSE(more);
    EXPECT_EQ(text(more.error()), "Lossy JPEG decompression failed: the JPEG has too many scans");
}

TEST(JpegXlTest, EightAndSixteenBitStreamsFillRowsInStreamOrder) {
    struct Case {
        std::uint32_t jxl_bits, dir_bits, channels;
    };
    // The second case has 16-bit samples in the stream but 12 in the directory, so the two depths
    // need not agree.
    for (const Case c : {Case{8, 8, 1}, Case{16, 12, 1}, Case{16, 16, 3}}) {
        SCOPED_TRACE(c.dir_bits);
        const std::uint32_t w = 10, h = 6;
        std::vector<std::uint16_t> samples(w * h * c.channels);
        const std::uint32_t max = (1u << c.jxl_bits) - 1;
        // Multiplying by 977 scatters neighbouring values, so a swapped or shifted sample is
        // noticed; the mask keeps them within the stream's depth.
        for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = std::uint16_t((i * 977) & max);
        const auto bytes = codec_fixtures::encode_jxl(samples, w, h, c.channels, c.jxl_bits);
        // A window of 8 columns x 5 rows inside a stride of 20 (rows cut from the stream).
        const std::uint64_t u = 8 * c.channels, stride = 20 * c.channels;
        // The filler 0xAAAA marks the part of a stride that lies outside the window's rows.
        std::vector<std::uint16_t> out(stride * 5, 0xAAAA);
        TileWindow<std::uint16_t> win{out, u, 5, stride};
        auto r = decode_jpegxl(bytes, win, c.dir_bits);
        ASSERT_TRUE(r) << text(r.error());
        // Samples are taken one after another, without regard to the stream's own width: for one
        // channel the second window row starts at sample 8, not at 10, where the stream's second
        // row begins. The stream's surplus, 60 samples for a window of 40, is ignored.
        for (std::uint64_t y = 0; y < 5; ++y)
            for (std::uint64_t x = 0; x < u; ++x) EXPECT_EQ(out[y * stride + x], samples[y * u + x]);
        // The first sample behind row 0 must keep its filler, so a row does not spill into the gap
        // of the stride.
        EXPECT_EQ(out[u], 0xAAAA);
    }
}

TEST(JpegXlTest, HostileInputs) {
    std::vector<std::uint16_t> out(100);
    TileWindow<std::uint16_t> win{out, 10, 10, 10};
    auto junk = decode_jpegxl(std::vector<std::uint8_t>{1, 2, 3, 4, 5}, win, 16);
    ASSERT_FALSE(junk);
    EXPECT_EQ(text(junk.error()).rfind("Failed to read JPEG-XL image: ", 0), 0u) << text(junk.error());
    std::vector<std::uint16_t> s(4 * 4, 100);
    const auto bytes = codec_fixtures::encode_jxl(s, 4, 4, 1, 16);
    EXPECT_FALSE(decode_jpegxl(bytes, win, 16));  // 16 samples for 100
    // The bytes and the window fit each other, as the next line shows with 16, so the depth of 20
    // is what fails.
    EXPECT_FALSE(decode_jpegxl(bytes, TileWindow<std::uint16_t>{out, 4, 4, 4}, 20));
    EXPECT_TRUE(decode_jpegxl(bytes, TileWindow<std::uint16_t>{out, 4, 4, 4}, 16));
    const std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + std::ptrdiff_t(bytes.size() - 4));
    EXPECT_FALSE(decode_jpegxl(cut, TileWindow<std::uint16_t>{out, 4, 4, 4}, 16));
}

TEST(DeflateTest, PredictorsAndFloatWidths) {
    // The stride is the samples per pixel times the predictor's distance: 1 * 4 for 34895 and 3 *
    // 2 for 34894.
    EXPECT_EQ(DeflateDecompressor::create(1, 34895, 32)->stride(), 4u);
    EXPECT_EQ(DeflateDecompressor::create(3, 34894, 16)->stride(), 6u);
    auto bad = DeflateDecompressor::create(1, 2, 32);
    ASSERT_FALSE(bad);
    EXPECT_EQ(text(bad.error()), "DeflateDecompressor: Unsupported predictor 2");

    struct Case {
        std::uint32_t predictor, bps, spp;
    };
    for (const Case c : {Case{3, 32, 1}, Case{34894, 16, 1}, Case{34895, 24, 3}, Case{3, 24, 2}}) {
        SCOPED_TRACE(c.predictor);
        // A row is counted in samples, not pixels: six pixels of three samples make 18.
        const std::uint64_t tw = 6, th = 4, row = tw * c.spp;
        std::vector<float> src(row * th);
        // Multiples of 0.25 from -3.0 to at most 14.75 are exact in 16, 24 and 32-bit floats, so
        // the round trip can be compared with equality.
        for (std::size_t i = 0; i < src.size(); ++i) src[i] = float(i) * 0.25f - 3.0f;
        auto d = DeflateDecompressor::create(c.spp, c.predictor, c.bps);
        ASSERT_TRUE(d);
        const auto bytes = codec_fixtures::encode_float_deflate(src, row, th, c.bps, d->stride());
        // The output stride is twice the row, so decoding must place the rows by the stride and
        // not pack them together.
        std::vector<float> out(row * 2 * th, -1);
        ASSERT_TRUE(d->decode(bytes, TileWindow<float>{out, row, th, row * 2}));
        for (std::uint64_t y = 0; y < th; ++y)
            for (std::uint64_t x = 0; x < row; ++x) EXPECT_EQ(out[y * row * 2 + x], src[y * row + x]);
        // Too little data for the window, and bytes that are no zlib stream.
        std::vector<float> big(row * (th + 1));
        // The data holds four rows and the window asks for five; a short result is an error, and
        // the last row is not left unfilled in silence.
        auto mismatch = d->decode(bytes, TileWindow<float>{big, row, th + 1, row});
        ASSERT_FALSE(mismatch);
        EXPECT_EQ(text(mismatch.error()), "DeflateDecompressor: buffer length mismatch");
        EXPECT_FALSE(d->decode(std::vector<std::uint8_t>{1, 2, 3}, TileWindow<float>{out, row, th, row}));
        // A zlib stream ends in a four-byte checksum, so losing three bytes leaves the pixel data
        // complete. Decoding must fail all the same.
        const std::vector<std::uint8_t> cut(bytes.begin(), bytes.end() - 3);
        EXPECT_FALSE(d->decode(cut, TileWindow<float>{out, row, th, row}));
    }
    // The depth is checked when decoding, not in create. It is checked ahead of the data: the
    // single byte 0 is no zlib stream either, yet the message is about the depth.
    auto odd = DeflateDecompressor::create(1, 3, 8);
    std::vector<float> out(4);
    auto r = odd->decode(std::vector<std::uint8_t>{0}, TileWindow<float>{out, 2, 2, 2});
    ASSERT_FALSE(r);
    EXPECT_EQ(text(r.error()), "DeflateDecompressor: bps 8 not supported");
    // The 24 bits are a sign, 7 exponent bits with a bias of 63 and 16 fraction bits. 0x3F0000 has
    // exponent 63 and fraction 0, which is 1.0. 0xC08000 has the sign set, exponent 64 and
    // fraction 0.5, which is -(1.5 * 2) = -3.0.
    EXPECT_EQ(fp24_to_f32(0x3F0000), 1.0f);
    EXPECT_EQ(fp24_to_f32(0xC08000), -3.0f);
}

TEST(TileBufferTest, WindowsInRowMajorOrder) {
    // Image 128 samples wide (two tiles of 64), 64 rows (two tiles of 32).
    std::vector<std::uint16_t> storage(128 * 64);
    auto tb = TileBuffer<std::uint16_t>::create(storage, 128, 1, 64, 32);
    ASSERT_TRUE(tb);
    EXPECT_EQ(tb->tile_count(), 4u);
    std::vector<std::uint64_t> starts;
    // Each call hands out the next window together with its running index, and an empty result
    // ends the loop after the last tile.
    while (auto w = tb->place_tiles()) {
        EXPECT_EQ(w->first, starts.size());
        starts.push_back(std::uint64_t(w->second.data.data() - storage.data()));
        EXPECT_EQ(w->second.row_len, 64u);
        EXPECT_EQ(w->second.rows, 32u);
        EXPECT_EQ(w->second.stride, 128u);
    }
    // The second tile starts 64 samples into the same row; the next tile row starts 32 rows of 128
    // further on, at 4096. Tiles side by side therefore interleave in memory, and a writer must
    // step by the stride.
    EXPECT_EQ(starts, (std::vector<std::uint64_t>{0, 64, 32 * 128, 32 * 128 + 64}));
    // The image needs 128 * 64 = 8192 samples, so storage of 100 is refused at creation, before a
    // window could reach past its end.
    EXPECT_FALSE(TileBuffer<std::uint16_t>::create(std::span(storage).first(100), 128, 1, 64, 32));
}

}  // namespace tile_codecs_test
