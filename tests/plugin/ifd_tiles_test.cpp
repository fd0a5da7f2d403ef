// Tiled images of TIFF directories: the grid, padding, windows, codecs and hostile geometry.
#include "brisco/decoders/ifd_tiles.hpp"
#include "brisco/decoders/plain_image.hpp"
#include "brisco/formats/tiff/ifd.hpp"
#include "fixtures/codec_fixtures.hpp"
#include "fixtures/ljpeg_encoder.hpp"
#include "fixtures/tiff_builder.hpp"

#include <gtest/gtest.h>

namespace ifd_tiles_test {

using namespace brisco;
using brisco::formats::tiff::Ifd;
using fixtures::Dir;
using fixtures::Field;

// Tests compare error wording through this helper, which prefers the text carried by a decoder
// failure and falls back to the general message for other kinds of error.
std::string text(const BriscoError& e) { return e.decoder_failed_value() ? e.decoder_failed_value()->text : e.message(); }

// The decode functions need both the directory and the file holding its tile bytes, so the two
// travel together.
struct Parsed {
    RawSource file;
    Ifd ifd;
};

// Wraps the directory in a one-directory TIFF, serialises it and reads it back, so tests go
// through real offsets and entries rather than a hand-made Ifd.
Parsed parse(const Dir& d) {
    fixtures::TiffFile f;
    f.chain.push_back(d);
    auto built = f.build();
    RawSource file = RawSource::from_vec(built.bytes);
    Cursor c(file.bytes());
    auto ifd = Ifd::parse_root(c, 0, {});
    EXPECT_TRUE(ifd);
    return Parsed{std::move(file), std::move(*ifd)};
}

// Writes width (256), height (257), samples per pixel (277), tile width (322) and tile length
// (323). Compression and bit depth are left out, because decode_ifd_tiles is handed its codec as
// an argument; a test that needs those tags adds them.
Dir geometry(std::uint32_t w, std::uint32_t h, std::uint32_t s, std::uint32_t tw, std::uint32_t th) {
    Dir d;
    d.add(256, Field::long_({w})).add(257, Field::long_({h})).add(277, Field::short_({std::uint16_t(s)}));
    d.add(322, Field::long_({tw})).add(323, Field::long_({th}));
    return d;
}

// Sample value at image position (x, y, channel c); tiles cut from it, padding zero.
std::uint16_t value(std::uint64_t x, std::uint64_t y, std::uint64_t c) { return std::uint16_t(x * 7 + y * 131 + c * 3000); }

// Builds one lossless JPEG stream per tile, left to right and then top to bottom, the order in
// which the tests expect the grid to be filled. Every argument must be at least 1: the grid size
// is worked out with unsigned `h - 1` and `w - 1`, which wrap at zero.
std::vector<std::vector<std::uint8_t>> ljpeg_tiles(std::uint32_t w, std::uint32_t h, std::uint32_t s, std::uint32_t tw,
                                                   std::uint32_t th) {
    std::vector<std::vector<std::uint8_t>> tiles;
    // Rounds the tile count up. For 100 x 50 with 64 x 32 tiles this gives 49 / 32 + 1 = 2 rows
    // and 99 / 64 + 1 = 2 columns, so 4 tiles.
    for (std::uint32_t ty = 0; ty < (h - 1) / th + 1; ++ty)
        for (std::uint32_t tx = 0; tx < (w - 1) / tw + 1; ++tx) {
            std::vector<std::uint16_t> px(std::size_t(tw) * th * s);
            for (std::uint32_t y = 0; y < th; ++y)
                for (std::uint32_t x = 0; x < tw; ++x)
                    for (std::uint32_t c = 0; c < s; ++c) {
                        const std::uint64_t gx = tx * tw + x, gy = ty * th + y;
                        // Encoders fill the overhang too; it comes back and is cropped later.
                        px[(std::size_t(y) * tw + x) * s + c] = value(gx, gy, c);
                    }
            tiles.push_back(fixtures::encode_ljpeg(px, fixtures::LjpegParams{tw, th, s, 16, 1}));
        }
    return tiles;
}

// Without the crop argument the output covers whole tiles: 2 x 64 by 2 x 32 for a 100 x 50 image,
// overhang included.
TEST(IfdTiles, LosslessTilesCrossingTheImageEdge) {
    Dir d = geometry(100, 50, 1, 64, 32);
    d.tiles(ljpeg_tiles(100, 50, 1, 64, 32));
    auto p = parse(d);
    auto out = decoders::decode_ifd_tiles(p.ifd, p.file, decoders::lossless_jpeg_tiles());
    ASSERT_TRUE(out) << text(out.error());
    EXPECT_EQ(out->width, 128u);
    EXPECT_EQ(out->height, 64u);
    // Each position here has its own value: x stays below 131, so 7x + 131y can't repeat, and the
    // largest, 127 * 7 + 63 * 131 = 9142, fits in 16 bits. A swapped or shifted tile therefore
    // shows up.
    for (std::uint64_t y = 0; y < 64; ++y)
        for (std::uint64_t x = 0; x < 128; ++x) ASSERT_EQ(out->at(y, x), value(x, y, 0)) << x << "," << y;

    // Three components, tiles not square, width not a multiple of the tile.
    Dir rgb = geometry(33, 20, 3, 16, 8);
    // The grid is 3 x 3, since 32 / 16 + 1 and 19 / 8 + 1 are both 3. The output width counts
    // samples, not pixels, hence 48 * 3.
    rgb.tiles(ljpeg_tiles(33, 20, 3, 16, 8));
    auto q = parse(rgb);
    auto o3 = decoders::decode_ifd_tiles(q.ifd, q.file, decoders::lossless_jpeg_tiles());
    ASSERT_TRUE(o3) << text(o3.error());
    EXPECT_EQ(o3->width, 48u * 3);
    EXPECT_EQ(o3->height, 24u);
    for (std::uint64_t y = 0; y < 24; ++y)
        for (std::uint64_t x = 0; x < 48; ++x)
            for (std::uint64_t c = 0; c < 3; ++c) ASSERT_EQ(o3->at(y, x * 3 + c), value(x, y, c));
}

TEST(IfdTiles, ACallerThatCropsGetsTheImageRowsOnly) {
    // Two components, tiles that cross the right and the bottom edge, a bottom row of tiles
    // holding a single image row.
    Dir d = geometry(45, 33, 2, 16, 16);
    // plain_image_from_ifd below takes no codec argument, so the directory itself has to describe
    // the sample format and compression.
    d.add(258, Field::short_({16, 16})).add(259, Field::short_({7}));
    d.tiles(ljpeg_tiles(45, 33, 2, 16, 16));
    auto p = parse(d);
    // With the last argument set the output keeps its full tiled size, but rows from 33 on stay
    // zero. Columns 45 to 47 of the image rows still hold the encoded overhang, so cropping the
    // width is left to the caller.
    auto out = decoders::decode_ifd_tiles(p.ifd, p.file, decoders::lossless_jpeg_tiles(), true);
    ASSERT_TRUE(out) << text(out.error());
    ASSERT_EQ(out->width, 48u * 2);
    ASSERT_EQ(out->height, 48u);
    for (std::uint64_t y = 0; y < 48; ++y)
        for (std::uint64_t x = 0; x < 48; ++x)
            for (std::uint64_t c = 0; c < 2; ++c)
                ASSERT_EQ(out->at(y, x * 2 + c), y < 33 ? value(x, y, c) : 0) << x << "," << y << "," << c;

    // The whole road crops to the image.
    auto image = decoders::plain_image_from_ifd(p.ifd, p.file, false);
    ASSERT_TRUE(image) << text(image.error());
    const auto& u = std::get<PixU16>(*image);
    ASSERT_EQ(u.width, 45u * 2);
    ASSERT_EQ(u.height, 33u);
    for (std::uint64_t y = 0; y < 33; ++y)
        for (std::uint64_t x = 0; x < 45; ++x)
            for (std::uint64_t c = 0; c < 2; ++c) ASSERT_EQ(u.at(y, x * 2 + c), value(x, y, c));
}

// The tile payloads are single bytes that no codec could decode, so the expected texts also show
// that geometry is checked before any tile is decoded.
TEST(IfdTiles, GeometryFailures) {
    struct Case {
        const char* name;
        Dir dir;
        std::string expected;  // prefix of the text
    };
    std::vector<Case> cases;
    {
        Dir d = geometry(100, 50, 1, 64, 32);
        d.tiles({{1}, {2}, {3}});
        cases.push_back({"three slices", d, "DNG: trying to decode 4 tiles from 3 offsets"});
    }
    {
        Dir d;
        d.add(256, Field::long_({100})).add(257, Field::long_({50})).add(277, Field::short_({1}));
        d.add(322, Field::long_({64})).tiles({{1}});
        cases.push_back({"no TileLength", d, "Couldn't find tag TiffCommonTag::TileLength"});
    }
    {
        Dir d;
        d.add(257, Field::long_({50})).add(277, Field::short_({1})).add(322, Field::long_({64})).tiles({{1}});
        cases.push_back({"no ImageWidth", d, "Couldn't find tag TiffCommonTag::ImageWidth"});
    }
    // One dimension is zero in each case, and each must end in an error rather than a division by
    // zero or a wrapped tile count.
    for (auto [w, h, tw, th] : {std::array<std::uint32_t, 4>{0, 50, 64, 32}, {100, 0, 64, 32}, {100, 50, 0, 32},
                                {100, 50, 64, 0}}) {
        Dir d = geometry(w, h, 1, tw, th);
        d.tiles({{1}});
        cases.push_back({"zero size", d, "Tiled image of"});
    }
    {
        // 4 G x 4 G pixels in one tile: the grid is 1 x 1 but the output can't exist.
        Dir d = geometry(0xFFFFFFFF, 0xFFFFFFFF, 1, 0xFFFFFFFF, 0xFFFFFFFF);
        // The sample count, (2^32 - 1)^2, still just fits in 64 bits, but at two bytes a sample
        // the byte size doesn't.
        d.tiles({{1}});
        cases.push_back({"huge", d, "Tiled image of"});
    }
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = parse(c.dir);
        auto out = decoders::decode_ifd_tiles(p.ifd, p.file, decoders::lossless_jpeg_tiles());
        ASSERT_FALSE(out);
        // `rfind` with position 0 can match only at the start, which makes this a prefix test; the
        // numbers that follow "Tiled image of" aren't pinned down.
        EXPECT_EQ(text(out.error()).rfind(c.expected, 0), 0u) << text(out.error());
    }
}

TEST(IfdTiles, ATileErrorEndsTheDecode) {
    Dir d = geometry(64, 64, 1, 32, 32);
    auto tiles = ljpeg_tiles(64, 64, 1, 32, 32);
    // Start and end of image with nothing between them. This is the lower left tile of a 2 x 2
    // grid; the other three are valid, yet the call returns that tile's error and no partial
    // image.
    tiles[2] = {0xFF, 0xD8, 0xFF, 0xD9};
    d.tiles(tiles);
    auto p = parse(d);
    auto out = decoders::decode_ifd_tiles(p.ifd, p.file, decoders::lossless_jpeg_tiles());
    ASSERT_FALSE(out);
    EXPECT_EQ(text(out.error()), "ljpeg: the stream ends before its scan");
}

TEST(IfdTiles, GreyLossyJpegTilesDecode) {
    Dir d = geometry(40, 20, 1, 32, 16);
    std::vector<std::vector<std::uint8_t>> tiles;
    // Each tile is one flat grey: 50, 90, 130 and 170. Flat areas survive lossy coding closely
    // enough for a tolerance of 1.
    for (int t = 0; t < 4; ++t) {
        std::vector<std::uint8_t> px(32 * 16, std::uint8_t(50 + t * 40));
        tiles.push_back(codec_fixtures::encode_jpeg(px, 32, 16, 1));
    }
    d.tiles(tiles);
    auto p = parse(d);
    auto out = decoders::decode_ifd_tiles(p.ifd, p.file, decoders::lossy_jpeg_tiles());
    ASSERT_TRUE(out) << text(out.error());
    // `at` takes the row first. The four probes hit one tile each, and (31, 63) is the last sample
    // of the padded 64 x 32 output.
    EXPECT_NEAR(out->at(0, 0), 50, 1);
    EXPECT_NEAR(out->at(0, 33), 90, 1);
    EXPECT_NEAR(out->at(17, 1), 130, 1);
    EXPECT_NEAR(out->at(31, 63), 170, 1);
}

TEST(IfdTiles, JpegXlAndDeflateTiles) {
    {
        Dir d = geometry(20, 10, 1, 16, 8);
        std::vector<std::vector<std::uint8_t>> tiles;
        for (int t = 0; t < 4; ++t) {
            std::vector<std::uint16_t> px(16 * 8, std::uint16_t(1000 * (t + 1)));
            tiles.push_back(codec_fixtures::encode_jxl(px, 16, 8, 1, 16));
        }
        d.tiles(tiles);
        auto p = parse(d);
        auto out = decoders::decode_ifd_tiles(p.ifd, p.file, decoders::jpegxl_tiles(16));
        ASSERT_TRUE(out) << text(out.error());
        // The probes sit on tile borders: column 16 starts the second tile, row 8 the second row
        // of tiles, and (15, 31) is the far corner of the last tile.
        EXPECT_EQ(out->at(0, 0), 1000);
        EXPECT_EQ(out->at(0, 16), 2000);
        EXPECT_EQ(out->at(8, 0), 3000);
        EXPECT_EQ(out->at(15, 31), 4000);
    }
    {
        Dir d = geometry(10, 5, 2, 8, 4);
        auto codec = decompressors::DeflateDecompressor::create(2, 34894, 32);
        ASSERT_TRUE(codec);
        std::vector<std::vector<std::uint8_t>> tiles;
        for (int t = 0; t < 4; ++t) {
            std::vector<float> px(8 * 4 * 2);
            // The whole part names the tile and the fraction the sample, as i / 64 stays below 1
            // for the 64 samples. Sixty-fourths are exact in a float, so the checks can use
            // equality.
            for (std::size_t i = 0; i < px.size(); ++i) px[i] = float(t) + float(i) / 64.f;
            // A tile row is 16 values wide, 8 pixels of 2 samples. The encoder takes its stride
            // from the codec so that both sides agree on the layout.
            tiles.push_back(codec_fixtures::encode_float_deflate(px, 16, 4, 32, codec->stride()));
        }
        d.tiles(tiles);
        auto p = parse(d);
        auto out = decoders::decode_ifd_tiles_f32(p.ifd, p.file, decoders::deflate_tiles(*codec));
        ASSERT_TRUE(out) << text(out.error());
        EXPECT_EQ(out->width, 32u);
        EXPECT_EQ(out->at(0, 1), 1.f / 64.f);
        // Row 4 opens the second row of tiles and sample 16 the second column, so this is sample 0
        // of tile 3.
        EXPECT_EQ(out->at(4, 16), 3.f);
    }
}

}  // namespace ifd_tiles_test
