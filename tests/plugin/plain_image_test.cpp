// Images of TIFF directories: routing by sample format, compression and storage; strips of each
// kind; cropping, linearisation, interleaving; previews; raw images from a 2 x 2 mosaic.
#include "brisco/decoders/bayer_samples.hpp"
#include "brisco/decoders/ifd_strips.hpp"
#include "brisco/decoders/plain_image.hpp"
#include "brisco/formats/tiff/ifd.hpp"
#include "fixtures/codec_fixtures.hpp"
#include "fixtures/ljpeg_encoder.hpp"
#include "fixtures/tiff_builder.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>

namespace plain_image_test {

using namespace brisco;
using namespace brisco::decoders;
using brisco::formats::tiff::Ifd;
using fixtures::Dir;
using fixtures::Field;

std::string text(const BriscoError& e) { return e.decoder_failed_value() ? e.decoder_failed_value()->text : e.message(); }

struct Parsed {
    RawSource file;
    Ifd ifd;
};

Parsed parse(const Dir& d) {
    fixtures::TiffFile f;
    f.chain.push_back(d);
    RawSource file = RawSource::from_vec(f.build().bytes);
    Cursor c(file.bytes());
    auto ifd = Ifd::parse_root(c, 0, {});
    EXPECT_TRUE(ifd);
    return Parsed{std::move(file), std::move(*ifd)};
}

Dir image_dir(std::uint32_t w, std::uint32_t h, std::uint16_t spp, std::uint16_t bits) {
    Dir d;
    d.add(256, Field::long_({w})).add(257, Field::long_({h})).add(277, Field::short_({spp}));
    d.add(258, Field::short_({bits}));
    return d;
}

std::vector<std::uint8_t> le16(const std::vector<std::uint16_t>& v) {
    std::vector<std::uint8_t> b;
    for (auto s : v) b.insert(b.end(), {std::uint8_t(s), std::uint8_t(s >> 8)});
    return b;
}

std::vector<std::uint16_t> ramp(std::size_t n, std::uint16_t step = 1) {
    std::vector<std::uint16_t> v(n);
    for (std::size_t i = 0; i < n; ++i) v[i] = std::uint16_t(i * step);
    return v;
}

const PixU16& u16(const BriscoResult<IfdPixels>& r) { return std::get<PixU16>(*r); }

TEST(PlainImage, DefaultsToUnsignedUncompressedGrey) {
    Dir d = image_dir(4, 3, 1, 16);
    const auto v = ramp(12, 100);
    d.strips({le16(v)});
    auto p = parse(d);
    auto r = plain_image_from_ifd(p.ifd, p.file, false);
    ASSERT_TRUE(r) << text(r.error());
    EXPECT_EQ(u16(r).width, 4u);
    EXPECT_EQ(std::vector<std::uint16_t>(u16(r).data.begin(), u16(r).data.end()), v);
}

TEST(PlainImage, RefusedTagValues) {
    struct Case {
        std::uint16_t tag, value;
        std::string expected;
    };
    const Case cases[] = {
        {339, 5, "General error: Unknown value 5 for SampleFormat"},
        {262, 7, "General error: Unknown value 7 for PhotometricInt"},
        {259, 9, "General error: Unknown value 9 for Compression"},
        {339, 2, "not implemented: other sample-formats"},
    };
    for (const Case& c : cases) {
        Dir d = image_dir(4, 3, 1, 16);
        d.add(c.tag, Field::short_({c.value})).strips({std::vector<std::uint8_t>(24)});
        auto p = parse(d);
        auto r = plain_image_from_ifd(p.ifd, p.file, false);
        ASSERT_FALSE(r);
        EXPECT_EQ(text(r.error()), c.expected);
    }
    Dir d;
    d.add(256, Field::long_({4})).add(257, Field::long_({3})).add(258, Field::short_({16})).strips({{1}});
    auto p = parse(d);
    auto r = plain_image_from_ifd(p.ifd, p.file, false);
    ASSERT_FALSE(r);
    EXPECT_EQ(text(r.error()), "Couldn't find tag TiffCommonTag::SamplesPerPixel");
}

TEST(PlainImage, JpegRoutes) {
    // 8-bit YCbCr JPEG tiles: the lossy path, three samples per pixel.
    {
        Dir d = image_dir(16, 8, 3, 8);
        d.add(259, Field::short_({7})).add(262, Field::short_({6}));
        d.add(322, Field::long_({16})).add(323, Field::long_({8}));
        std::vector<std::uint8_t> px(16 * 8 * 3, 120);
        d.tiles({codec_fixtures::encode_jpeg(px, 16, 8, 3)});
        auto p = parse(d);
        auto r = plain_image_from_ifd(p.ifd, p.file, false);
        ASSERT_TRUE(r) << text(r.error());
        EXPECT_EQ(u16(r).width, 48u);
        EXPECT_NEAR(u16(r).at(7, 47), 120, 2);
    }
    // 16-bit and grey 8-bit lossless JPEG strips with compression 7.
    for (std::uint16_t bits : {16, 8}) {
        SCOPED_TRACE(bits);
        Dir d = image_dir(6, 5, 1, bits);
        d.add(259, Field::short_({7})).add(262, Field::short_({1}));
        const auto v = ramp(30, bits == 8 ? 7 : 2000);
        std::vector<std::uint16_t> masked(v);
        for (auto& s : masked) s &= (1u << bits) - 1;
        d.strips({fixtures::encode_ljpeg(masked, fixtures::LjpegParams{6, 5, 1, bits, 4})});
        auto p = parse(d);
        auto r = plain_image_from_ifd(p.ifd, p.file, false);
        ASSERT_TRUE(r) << text(r.error());
        EXPECT_EQ(std::vector<std::uint16_t>(u16(r).data.begin(), u16(r).data.end()), masked);
    }
    // Floating-point deflate data in strips.
    Dir d = image_dir(4, 4, 1, 32);
    d.add(339, Field::short_({3})).add(259, Field::short_({8})).add(317, Field::short_({3})).strips({{1, 2}});
    auto p = parse(d);
    auto r = plain_image_from_ifd(p.ifd, p.file, false);
    ASSERT_FALSE(r);
    EXPECT_EQ(text(r.error()), "Unsupported compression method: 8, storage: Strips");
}

TEST(PlainImage, OverhangingTilesAreCropped) {
    Dir d = image_dir(5, 3, 1, 16);
    d.add(322, Field::long_({4})).add(323, Field::long_({2}));
    std::vector<std::vector<std::uint8_t>> tiles;
    for (int t = 0; t < 4; ++t) tiles.push_back(le16(ramp(8, std::uint16_t(t + 1))));
    d.tiles(tiles);
    auto p = parse(d);
    auto r = plain_image_from_ifd(p.ifd, p.file, false);
    ASSERT_TRUE(r) << text(r.error());
    EXPECT_EQ(u16(r).width, 5u);
    EXPECT_EQ(u16(r).height, 3u);
    EXPECT_EQ(u16(r).at(0, 4), 0);      // tile 1, sample 0
    EXPECT_EQ(u16(r).at(2, 3), 3 * 3);  // tile 2, row 0, column 3
}

TEST(PlainImage, LinearisationAndInterleave) {
    {
        Dir d = image_dir(4, 2, 1, 2);
        d.add(0xC618, Field::short_({0, 1000, 2000, 3000})).strips({{0b00011011, 0b11100100}});
        auto p = parse(d);
        auto r = plain_image_from_ifd(p.ifd, p.file, false);
        ASSERT_TRUE(r) << text(r.error());
        // Steps of a linear table are 1000 wide; the dither stays inside them.
        const std::uint16_t expect[] = {0, 1000, 2000, 3000, 3000, 2000, 1000, 0};
        for (int i = 0; i < 8; ++i) EXPECT_NEAR(u16(r).data[i], expect[i], 500) << i;
    }
    {
        Dir d = image_dir(4, 2, 1, 16);
        d.add(0xC618, Field::long_({0, 1})).strips({le16(ramp(8))});
        auto p = parse(d);
        auto r = plain_image_from_ifd(p.ifd, p.file, false);
        ASSERT_FALSE(r);
        EXPECT_EQ(text(r.error()), "Unsupported linear table");
    }
    {
        Dir d = image_dir(4, 4, 1, 16);
        d.add(0xC71F, Field::short_({2})).add(0xCD43, Field::short_({2})).strips({le16(ramp(16))});
        auto p = parse(d);
        auto r = plain_image_from_ifd(p.ifd, p.file, false);
        ASSERT_TRUE(r) << text(r.error());
        EXPECT_EQ(u16(r).at(0, 0), 0);
        EXPECT_EQ(u16(r).at(0, 1), 2);  // sub-image B starts at W / 2
        EXPECT_EQ(u16(r).at(1, 0), 8);  // sub-image C starts at L / 2
    }
    {
        Dir d = image_dir(4, 4, 1, 16);
        d.add(0xC71F, Field::short_({2})).strips({le16(ramp(16))});
        auto p = parse(d);
        auto r = plain_image_from_ifd(p.ifd, p.file, false);
        ASSERT_FALSE(r);
        EXPECT_EQ(text(r.error()), "not yet implemented");
    }
}

TEST(IfdStrips, JpegStripBodies) {
    // A lossless frame of 2 components x 8 pixels x 4 rows into rows of 16 samples.
    {
        Dir d = image_dir(8, 4, 2, 16);
        const auto v = ramp(64, 300);
        d.strips({fixtures::encode_ljpeg(v, fixtures::LjpegParams{8, 4, 2, 16, 1})});
        auto p = parse(d);
        auto r = decode_ifd_strips(p.ifd, p.file, StripKind::lossless_jpeg());
        ASSERT_TRUE(r) << text(r.error());
        EXPECT_EQ(std::vector<std::uint16_t>(r->data.begin(), r->data.end()), v);
    }
    // A grey baseline strip decodes (a grey preview), two strips of 3 rows, the last short.
    {
        Dir d = image_dir(16, 5, 1, 8);
        d.add(278, Field::long_({3}));
        std::vector<std::uint8_t> a(16 * 3, 60), b(16 * 2, 200);
        d.strips({codec_fixtures::encode_jpeg(a, 16, 3, 1), codec_fixtures::encode_jpeg(b, 16, 2, 1)});
        auto p = parse(d);
        auto r = decode_ifd_strips(p.ifd, p.file, StripKind::lossy_jpeg());
        ASSERT_TRUE(r) << text(r.error());
        EXPECT_NEAR(r->at(2, 15), 60, 2);
        EXPECT_NEAR(r->at(4, 0), 200, 2);
    }
    // JPEG XL strips of 10 rows and a last band of 2.
    {
        Dir d = image_dir(6, 12, 1, 16);
        d.add(278, Field::long_({10}));
        const auto v = ramp(72, 900);
        d.strips({codec_fixtures::encode_jxl(std::span(v).first(60), 6, 10, 1, 16),
                  codec_fixtures::encode_jxl(std::span(v).subspan(60), 6, 2, 1, 16)});
        auto p = parse(d);
        auto r = decode_ifd_strips(p.ifd, p.file, StripKind::jpegxl(16));
        ASSERT_TRUE(r) << text(r.error());
        EXPECT_EQ(std::vector<std::uint16_t>(r->data.begin(), r->data.end()), v);
    }
    // One JPEG XL strip (RowsPerStrip beyond the image) whose frame has more rows than the image:
    // not the strip's picture, refused.
    {
        Dir d = image_dir(6, 12, 1, 16);
        d.add(278, Field::long_({0xFFFFFFFF}));
        d.strips({codec_fixtures::encode_jxl(ramp(6 * 24, 900), 6, 24, 1, 16)});
        auto p = parse(d);
        auto r = decode_ifd_strips(p.ifd, p.file, StripKind::jpegxl(16));
        ASSERT_FALSE(r);
        EXPECT_EQ(text(r.error()), "Failed to read JPEG-XL image: a frame of 6 x 24 x 1 samples doesn't fit the 72 "
                                   "samples of its strip or tile");
    }
}

// A lossless frame must code every sample of its strip: one laid out otherwise but holding them
// all decodes, one of fewer rows is a damaged strip, not one whose last rows are zero.
TEST(IfdStrips, LosslessFramesShorterThanTheirStripAreRefused) {
    const auto v = ramp(8 * 7 * 2, 40);
    const auto part = [&](std::size_t from, std::size_t samples) { return std::span(v).subspan(from, samples); };
    struct Case {
        const char* name;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> frames;  // width in pixels, rows
        const char* error;                                            // nullptr: decodes
    };
    const Case cases[] = {
        {"frames of their strips' rows, the last short", {{8, 3}, {8, 3}, {8, 1}}, nullptr},
        {"a frame of half width and twice the rows", {{4, 6}, {8, 3}, {8, 1}}, nullptr},
        {"a middle frame a row short", {{8, 3}, {8, 2}, {8, 1}},
         "ljpeg: a frame of 8 x 2 pixels with 2 components holds fewer than the 48 samples of its strip or tile"},
        {"a first frame of half width", {{4, 3}, {8, 3}, {8, 1}},
         "ljpeg: a frame of 4 x 3 pixels with 2 components holds fewer than the 48 samples of its strip or tile"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Dir d = image_dir(8, 7, 2, 16);
        d.add(259, Field::short_({7})).add(278, Field::long_({3}));
        std::vector<std::vector<std::uint8_t>> strips;
        std::size_t at = 0;
        for (const auto& [w, rows] : c.frames) {
            const std::size_t n = std::size_t(w) * rows * 2;
            strips.push_back(fixtures::encode_ljpeg(part(at, n), fixtures::LjpegParams{w, rows, 2, 16, 1}));
            at += n;
        }
        d.strips(std::move(strips));
        auto p = parse(d);
        auto r = decode_ifd_strips(p.ifd, p.file, StripKind::lossless_jpeg());
        if (!c.error) {
            ASSERT_TRUE(r) << text(r.error());
            EXPECT_EQ(std::vector<std::uint16_t>(r->data.begin(), r->data.end()), v);
        } else {
            ASSERT_FALSE(r);
            EXPECT_EQ(text(r.error()), c.error);
        }
    }
}

// The most resident memory the process has held since `reset_peak()`, in MiB.
void reset_peak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}
std::uint64_t peak_mib() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stoull(line.substr(6)) / 1024;
    return 0;
}

// JPEG XL data may yield thousands of samples a byte (a flat tile), so a few kilobytes may claim
// a huge image: what claims it must decode before that image is allocated, while flat pictures
// still open.
TEST(PlainImage, CheapJpegXlDataDecodesBeforeItsImageIsAllocated) {
    const std::vector<std::uint16_t> flat(256 * 256, 700);
    const auto flat_tile = codec_fixtures::encode_jxl(flat, 256, 256, 1, 16);
    // A frame's header of 1024 x 1024 px, then noise.
    const std::vector<std::uint16_t> big(1024 * 1024, 700);
    const auto big_tile = codec_fixtures::encode_jxl(big, 1024, 1024, 1, 16);
    const auto dot = codec_fixtures::encode_jxl(std::vector<std::uint16_t>{700}, 1, 1, 1, 16);
    const auto junk = [&](std::uint32_t k, std::size_t size) {
        std::vector<std::uint8_t> b(big_tile.begin(), big_tile.begin() + std::min<std::size_t>(big_tile.size(), 8));
        std::uint32_t x = 2463534242u ^ k;
        while (b.size() < size) {
            x ^= x << 13, x ^= x >> 17, x ^= x << 5;
            b.push_back(std::uint8_t(x));
        }
        return b;
    };
    const auto tiled = [](std::uint32_t side, std::uint32_t tile, auto make) {
        Dir d = image_dir(side, side, 1, 16);
        d.add(259, Field::short_({52546})).add(322, Field::long_({tile})).add(323, Field::long_({tile}));
        std::vector<std::vector<std::uint8_t>> tiles;
        for (std::uint32_t k = 0; k < (side / tile) * (side / tile); ++k) tiles.push_back(make(k));
        d.tiles(std::move(tiles));
        return d;
    };
    // 16384 x 16384 px of 16-bit samples (512 MiB) claimed by 16 KiB of tiles or strips, or by
    // 4096 tiny streams: within the bound of flat data, far from what a photo needs.
    struct Case {
        const char* name;
        Dir dir;
        const char* error;
    };
    std::vector<Case> cases;
    cases.push_back({"tiles of noise", tiled(16384, 1024, [&](std::uint32_t k) { return junk(k, 64); }),
                     "Failed to re"});
    cases.push_back({"tiles of 1 x 1 px frames", tiled(16384, 256, [&](std::uint32_t) { return dot; }),
                     "JPEG-XL stream holds 1 samples, fewer than 256 rows of 256"});
    {
        Dir d = image_dir(16384, 16384, 1, 16);
        d.add(259, Field::short_({52546})).add(278, Field::long_({1024}));
        std::vector<std::vector<std::uint8_t>> strips;
        for (std::uint32_t k = 0; k < 16; ++k) strips.push_back(junk(k, 1024));
        d.strips(std::move(strips));
        cases.push_back({"strips of noise", std::move(d), "Failed to re"});
    }
    // A frame of 8192 x 4096 px whose headers are sound and whose data behind them is noise: one
    // tile so large that decoding it to check it costs the gigabytes it claims (16384 x 16384 px
    // over 47 KB took 3 GB to fail), and a strip whose frame is larger than its image.
    std::vector<std::uint8_t> wide =
        codec_fixtures::encode_jxl(std::vector<std::uint16_t>(8192 * 4096, 700), 8192, 4096, 1, 16);
    for (std::size_t i = wide.size() / 2; i < wide.size(); ++i) wide[i] = std::uint8_t(i * 2654435761u >> 24);
    {
        Dir d = image_dir(8192, 4096, 1, 16);
        d.add(259, Field::short_({52546})).add(322, Field::long_({8192})).add(323, Field::long_({4096}));
        d.tiles({wide});
        cases.push_back({"one tile of 8192 x 4096 px", std::move(d),
                         "Failed to read JPEG-XL image: 8192 x 4096 pixels in "});
    }
    {
        Dir d = image_dir(2048, 2048, 1, 16);
        d.add(259, Field::short_({52546})).add(278, Field::long_({0xFFFFFFFF}));
        d.strips({wide});
        cases.push_back({"one strip whose frame is larger than its image", std::move(d),
                         "Failed to read JPEG-XL image: a frame of 8192 x 4096 x 1 samples doesn't fit the 4194304 "
                         "samples of its strip or tile"});
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = parse(c.dir);
        reset_peak();
        const std::uint64_t before = peak_mib();
        auto r = plain_image_from_ifd(p.ifd, p.file, false);
        ASSERT_FALSE(r);
        EXPECT_EQ(text(r.error()).rfind(c.error, 0), 0u) << text(r.error());
        // A slice's frame on each thread, not the image.
        EXPECT_LT(peak_mib() - before, 160u);
    }

    // Flat tiles a few bytes each open, as the flat picture they are.
    auto p = parse(tiled(512, 256, [&](std::uint32_t) { return flat_tile; }));
    auto r = plain_image_from_ifd(p.ifd, p.file, false);
    ASSERT_TRUE(r) << text(r.error());
    const auto& u = std::get<PixU16>(*r);
    ASSERT_EQ(u.width, 512u);
    ASSERT_EQ(u.height, 512u);
    EXPECT_TRUE(std::all_of(u.data.begin(), u.data.end(), [](std::uint16_t v) { return v == 700; }));
}

// Uncompressed rows whose bit length is not a whole number of bytes: padded to the next byte as
// TIFF asks, or packed back to back as files written without the padding hold them; read row by
// row from back-to-back strips or strip by strip from strips with gaps between them.
TEST(IfdStrips, PackedRowsEndingInsideAByte) {
    using brisco::formats::tiff::TiffEntry;
    using brisco::formats::tiff::Value;
    struct Case {
        std::uint32_t bits, w, h, rows_per_strip;
        bool padded, gap;
    };
    const Case cases[] = {
        {14, 5, 4, 2, true, false}, {14, 5, 4, 2, true, true},  {13, 3, 3, 3, true, false},
        {12, 5, 3, 2, true, false}, {10, 7, 5, 3, true, true},
        // Back to back: the strips are shorter than padded rows would be (a strip of two 70-bit
        // rows fills 18 bytes either way, so these use more rows a strip).
        {14, 5, 8, 4, false, false}, {14, 5, 8, 4, false, true}, {12, 5, 3, 2, false, true},
        {10, 7, 9, 5, false, false},
        {14, 4, 3, 2, true, true},  // 56-bit rows: no padding either way
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.bits << " bits, " << c.w << " x " << c.h << ", padded " << c.padded
                                          << ", gap " << c.gap);
        const auto v = [&] {
            std::vector<std::uint16_t> s(std::size_t(c.w) * c.h);
            for (std::size_t i = 0; i < s.size(); ++i) s[i] = std::uint16_t((i * 2389 + 7) % (1u << c.bits));
            return s;
        }();
        std::vector<std::uint8_t> file(16, 0xEE);
        std::vector<std::uint32_t> offsets, counts;
        for (std::uint32_t y = 0; y < c.h; y += c.rows_per_strip) {
            std::vector<std::uint8_t> strip;
            std::uint64_t acc = 0;
            std::uint32_t held = 0;
            const std::uint32_t end = std::min(c.h, y + c.rows_per_strip);
            for (std::size_t i = std::size_t(y) * c.w; i < std::size_t(end) * c.w; ++i) {
                acc = acc << c.bits | v[i];
                for (held += c.bits; held >= 8; held -= 8) strip.push_back(std::uint8_t(acc >> (held - 8)));
                if (held && (c.padded ? (i + 1) % c.w == 0 : i + 1 == std::size_t(end) * c.w)) {
                    strip.push_back(std::uint8_t(acc << (8 - held)));
                    held = 0;
                }
            }
            offsets.push_back(std::uint32_t(file.size()));
            counts.push_back(std::uint32_t(strip.size()));
            file.insert(file.end(), strip.begin(), strip.end());
            if (c.gap) file.insert(file.end(), 3, 0xEE);
        }
        Ifd ifd;
        const std::pair<std::uint16_t, Value> tags[] = {
            {256, Value::long_({c.w})},
            {257, Value::long_({c.h})},
            {258, Value::short_({std::uint16_t(c.bits)})},
            {277, Value::short_({1})},
            {278, Value::long_({c.rows_per_strip})},
            {273, Value::long_(offsets)},
            {279, Value::long_(counts)},
        };
        for (const auto& [t, value] : tags) ifd.entries[t] = TiffEntry{t, value, 0};
        const RawSource source = RawSource::from_vec(file);
        auto r = decode_ifd_strips(ifd, source, StripKind::packed({c.bits, Endian::Big}));
        ASSERT_TRUE(r) << text(r.error());
        EXPECT_EQ(std::vector<std::uint16_t>(r->data.begin(), r->data.end()), v);
    }
}

TEST(IfdStrips, HostileGeometry) {
    struct Case {
        const char* name;
        Dir dir;
        std::string expected;
    };
    std::vector<Case> cases;
    {
        Dir d;
        d.add(256, Field::long_({4})).add(277, Field::short_({1})).strips({{1}});
        cases.push_back({"no length", d, "Couldn't find tag TiffCommonTag::ImageLength"});
    }
    {
        Dir d = image_dir(4, 4, 1, 16);
        d.add(278, Field::long_({0})).strips({std::vector<std::uint8_t>(32)});
        cases.push_back({"rows per strip 0", d, "Strip image of"});
    }
    {
        Dir d = image_dir(0, 4, 1, 16);
        d.strips({std::vector<std::uint8_t>(32)});
        cases.push_back({"width 0", d, "Strip image of"});
    }
    {
        Dir d = image_dir(0xFFFFFFFF, 0xFFFFFFFF, 3, 16);
        d.strips({std::vector<std::uint8_t>(32)});
        cases.push_back({"huge", d, "Strip image of"});
    }
    {
        Dir d = image_dir(4, 4, 1, 8);
        const auto frame = fixtures::encode_ljpeg(ramp(4), fixtures::LjpegParams{4, 1, 1, 8, 1});
        d.add(278, Field::long_({1})).strips({frame, frame});
        cases.push_back({"too few strips", d, "strip 2 of the image is missing"});
    }
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = parse(c.dir);
        auto r = decode_ifd_strips(p.ifd, p.file, StripKind::lossless_jpeg());
        ASSERT_FALSE(r);
        EXPECT_EQ(text(r.error()).rfind(c.expected, 0), 0u) << text(r.error());
    }
}

TEST(PreviewImage, KindsAndScaling) {
    {
        Dir d = image_dir(4, 1, 1, 12);
        d.strips({{0x00, 0x08, 0x00, 0xFF, 0xF0, 0x01}});  // 0, 2048, 4095, 1 in 12-bit pairs
        auto p = parse(d);
        auto r = preview_image(p.ifd, p.file, false);
        ASSERT_TRUE(r) << text(r.error());
        EXPECT_EQ(r->kind, PreviewImage::Kind::Grey16);
        EXPECT_EQ(std::get<std::vector<std::uint16_t>>(r->pixels), (std::vector<std::uint16_t>{0, 32775, 65535, 16}));
    }
    {
        Dir d = image_dir(16, 8, 1, 8);
        d.add(259, Field::short_({7})).add(262, Field::short_({1}));
        std::vector<std::uint8_t> px(16 * 8, 90);
        d.strips({codec_fixtures::encode_jpeg(px, 16, 8, 1)});
        auto p = parse(d);
        auto r = preview_image(p.ifd, p.file, false);
        ASSERT_TRUE(r) << text(r.error());
        EXPECT_EQ(r->kind, PreviewImage::Kind::Grey8);
        EXPECT_NEAR(std::get<std::vector<std::uint8_t>>(r->pixels)[77], 90, 2);
    }
    {
        Dir d = image_dir(2, 1, 2, 16);
        d.strips({le16({1, 2, 3, 4})});
        auto p = parse(d);
        auto r = preview_image(p.ifd, p.file, false);
        ASSERT_FALSE(r);
        EXPECT_EQ(text(r.error()), "not implemented");
    }
}

TEST(BayerSamples, RawImageFromAMosaic) {
    Camera cam;
    cam.make = "M";
    cam.model = "M X";
    cam.clean_make = "Mk";
    cam.clean_model = "X";
    cam.color_pattern = *Cfa::parse("RGGB");
    cam.whitepoint = std::vector<std::uint32_t>{4095};
    auto img = from_bayer_samples(cam, {1, 1, 1, NAN}, {10, 20, 30, 40}, PixU16::create(4, 2), false);
    ASSERT_TRUE(img) << text(img.error());
    EXPECT_EQ(img->cpp, 1u);
    ASSERT_EQ(img->blacklevel.levels.size(), 4u);
    EXPECT_EQ(img->blacklevel.levels[3], (formats::tiff::Rational{40, 1}));
    cam.color_pattern = *Cfa::parse("");
    EXPECT_FALSE(from_bayer_samples(cam, {1, 1, 1, NAN}, {0, 0, 0, 0}, PixU16::create(4, 2), false));
}

}  // namespace plain_image_test
