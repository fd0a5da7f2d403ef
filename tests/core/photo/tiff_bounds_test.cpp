// Every TIFF compression libtiff decodes here, under headers that claim far more than their data
// holds, and the places a TIFF lets bytes hide (strips that share their bytes, strips cut off at
// the file's end): junk is refused having committed little, flat pictures open whole at any size,
// a page that breaks off opens with the rows it holds. Built in both builds: the peak memory is
// part of what is checked.
#include "core/photo/codecs.hpp"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "base/log.hpp"
#include "core/photo/decode_image.hpp"
#include "fixtures/forged_photos.hpp"
#include "fixtures/old_jpeg_tiff.hpp"
#include "fixtures/tiff_byte_order.hpp"
#include "fixtures/tiff_builder.hpp"
#include "image_fixtures.hpp"
#include "support/temp_folder.hpp"

namespace vantrel_core::photo::codecs {
namespace tiff_bounds_test {

using Bytes = std::vector<std::uint8_t>;
using forged_photos::Layout;

void reset_peak_resident() { std::ofstream("/proc/self/clear_refs") << "5"; }
std::uint64_t peak_resident() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stoull(line.substr(6)) * 1024;
    return 0;
}

// The largest single allocation since the last reset: libtiff allocates some buffers it never
// touches, which the resident peak doesn't see. The sanitizers' runtime has the hook (the tests
// themselves are built without instrumentation, so it is looked for at link time); elsewhere the
// largest seen stays 0.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, std::size_t),
                                                        void (*)(const volatile void*)) __attribute__((weak));
std::atomic<std::size_t> largest_allocation{0};
void on_malloc(const volatile void*, std::size_t size) {
    std::size_t seen = largest_allocation.load(std::memory_order_relaxed);
    while (size > seen && !largest_allocation.compare_exchange_weak(seen, size)) {}
}
void on_free(const volatile void*) {}
void reset_largest_allocation() {
    static const bool installed = __sanitizer_install_malloc_and_free_hooks && __sanitizer_install_malloc_and_free_hooks(on_malloc, on_free) != 0;
    (void)installed;
    largest_allocation = 0;
}

// libtiff's own words (its function names, its limits) are for the log, not the user.
bool names_libtiff(const std::string& text) { return std::regex_search(text, std::regex("TIFF[A-Za-z0-9]*:|_TIFF|Decode:|byte limit")); }

struct Codec {
    const char* name;
    std::uint16_t compression, photometric, spp, bits;
};

// Every compression libtiff decodes here, each with samples it takes.
const Codec codecs[] = {
    {"none", COMPRESSION_NONE, PHOTOMETRIC_MINISBLACK, 1, 8},
    {"LZW", COMPRESSION_LZW, PHOTOMETRIC_MINISBLACK, 1, 8},
    {"PackBits", COMPRESSION_PACKBITS, PHOTOMETRIC_MINISBLACK, 1, 8},
    {"Deflate", COMPRESSION_DEFLATE, PHOTOMETRIC_RGB, 3, 8},
    {"Adobe Deflate", COMPRESSION_ADOBE_DEFLATE, PHOTOMETRIC_MINISBLACK, 1, 16},
    {"JPEG", COMPRESSION_JPEG, PHOTOMETRIC_MINISBLACK, 1, 8},
    {"old JPEG", COMPRESSION_OJPEG, PHOTOMETRIC_MINISBLACK, 1, 8},
    {"ThunderScan", COMPRESSION_THUNDERSCAN, PHOTOMETRIC_MINISBLACK, 1, 4},
    {"NeXT", COMPRESSION_NEXT, PHOTOMETRIC_MINISBLACK, 1, 2},
    {"CCITT RLE", COMPRESSION_CCITTRLE, PHOTOMETRIC_MINISWHITE, 1, 1},
    {"CCITT RLE/W", COMPRESSION_CCITTRLEW, PHOTOMETRIC_MINISWHITE, 1, 1},
    {"Group 3", COMPRESSION_CCITTFAX3, PHOTOMETRIC_MINISWHITE, 1, 1},
    {"Group 4", COMPRESSION_CCITTFAX4, PHOTOMETRIC_MINISWHITE, 1, 1},
    {"JBIG", COMPRESSION_JBIG, PHOTOMETRIC_MINISWHITE, 1, 1},
    {"PixarLog", COMPRESSION_PIXARLOG, PHOTOMETRIC_RGB, 3, 8},
    {"SGILog", COMPRESSION_SGILOG, PHOTOMETRIC_LOGLUV, 3, 16},
    {"SGILog24", COMPRESSION_SGILOG24, PHOTOMETRIC_LOGLUV, 3, 8},
    {"LZMA", COMPRESSION_LZMA, PHOTOMETRIC_MINISBLACK, 1, 8},
    {"Zstandard", COMPRESSION_ZSTD, PHOTOMETRIC_MINISBLACK, 1, 8},
    {"WebP", COMPRESSION_WEBP, PHOTOMETRIC_RGB, 3, 8},
    {"LERC", COMPRESSION_LERC, PHOTOMETRIC_MINISBLACK, 1, 8},
};

// 16 KB of noise in one strip, or in one tile of the whole image, claiming 16384 × 16384 px
// (bilevel codings: 4096 × 131072, which a blank page of that size could fill).
TEST(TiffBounds, JunkOfEveryCompressionIsRefusedHavingCommittedLittle) {
    for (const Codec& c : codecs)
        for (const bool tiled : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (tiled ? ", tiled" : ", in strips"));
            const bool bilevel = c.bits == 1;
            Layout l{bilevel ? 4096u : 16384u, bilevel ? 131072u : 16384u, c.photometric, c.spp, c.bits, c.compression};
            if (tiled) l.tile = l.width;
            if (tiled && !bilevel) l.tile = 8192, l.height = 8192;
            const Bytes file = forged_photos::laid_out(l, {forged_photos::noise(16 << 10, c.compression)});
            reset_peak_resident();
            const std::uint64_t before = peak_resident();
            bool incomplete = false;
            auto decoded = decode_tiff(file, &incomplete);
            EXPECT_LT(peak_resident(), before + (96u << 20));
            ASSERT_FALSE(decoded) << "decoded " << decoded->width << " × " << decoded->height << (incomplete ? ", incomplete" : "");
            EXPECT_FALSE(names_libtiff(decoded.error().error.full())) << decoded.error().error.full();
        }
}

// An old-style JPEG whose first 16 rows are real and whose data then turns to noise, under a
// large claim: its data can't fill half the image, which is refused as damaged having decoded
// little more than its real rows.
TEST(TiffBounds, OldJpegOfAFewRealRowsThenJunkIsRefusedHavingCommittedLittle) {
    struct Case {
        std::uint32_t width, height;
        std::size_t bytes;
    };
    for (const Case& c : {Case{8000, 6000, 400'000}, Case{16000, 12000, 1'500'000}}) {
        SCOPED_TRACE(std::to_string(c.width) + " × " + std::to_string(c.height));
        const Bytes file = old_jpeg_tiff::real_rows_then_junk(c.width, c.height, c.bytes, 5);
        reset_peak_resident();
        reset_largest_allocation();
        const std::uint64_t before = peak_resident();
        bool incomplete = false;
        auto decoded = decode_tiff(file, &incomplete);
        EXPECT_LT(peak_resident(), before + (96u << 20));
        EXPECT_LT(largest_allocation.load(), std::size_t{64} << 20);
        ASSERT_FALSE(decoded) << "decoded " << decoded->width << " × " << decoded->height << (incomplete ? ", incomplete" : "");
        EXPECT_EQ(decoded.error().error.full(), "the TIFF data is damaged");
    }
}

// What a small damaged file says is ours too: libtiff's texts go to the log.
TEST(TiffBounds, LibtiffsOwnTextsAreNotTheReason) {
    std::vector<std::string> logged;
    const base::log::Sink before = base::log::set_sink([&](const base::log::Line& line) { logged.push_back(line.message); });
    auto lzw = decode_tiff(forged_photos::laid_out({64, 64, PHOTOMETRIC_MINISBLACK, 1, 8, COMPRESSION_LZW}, {Bytes(512, 0xFF)}));
    base::log::set_sink(before);
    ASSERT_FALSE(lzw);
    EXPECT_EQ(lzw.error().error.full(), "the TIFF data is damaged");
    EXPECT_TRUE(std::any_of(logged.begin(), logged.end(), [](const std::string& l) { return l.starts_with("libtiff: ") && l.find("code") != std::string::npos; }))
        << ::testing::PrintToString(logged);
    for (const Codec& c : codecs) {
        SCOPED_TRACE(c.name);
        const Bytes file = forged_photos::laid_out({64, 64, c.photometric, c.spp, c.bits, c.compression}, {forged_photos::noise(512, 7)});
        auto decoded = decode_tiff(file);
        if (!decoded) {
            EXPECT_FALSE(names_libtiff(decoded.error().error.full())) << decoded.error().error.full();
        }
    }
    // libtiff's limit on its own buffers: a tile of 65520 × 65520 px.
    Layout huge{65520, 65520, PHOTOMETRIC_MINISBLACK, 1, 8, COMPRESSION_LZW};
    huge.tile = 65520;
    auto refused = decode_tiff(forged_photos::laid_out(huge, {forged_photos::noise(4 << 10, 1)}));
    ASSERT_FALSE(refused);
    EXPECT_FALSE(names_libtiff(refused.error().error.full())) << refused.error().error.full();
}

// A flat picture costs its coding next to nothing at any size: each opens whole.
TEST(TiffBounds, AFlatPictureOpensWholeInEveryCompressionThatCodesIt) {
    test_support::TempFolder folder;
    for (const Codec& c : codecs) {
        if (c.compression == COMPRESSION_OJPEG || c.compression == COMPRESSION_THUNDERSCAN || c.compression == COMPRESSION_NEXT ||
            c.compression == COMPRESSION_CCITTRLE || c.compression == COMPRESSION_CCITTRLEW || c.compression == COMPRESSION_SGILOG ||
            c.compression == COMPRESSION_SGILOG24)
            continue;  // libtiff has no encoder for them
        for (const bool tiled : {false, true}) {
            // Nor for JBIG tiles; its PixarLog encoder asks for terabytes for tiles.
            if (tiled && (c.compression == COMPRESSION_JBIG || c.compression == COMPRESSION_PIXARLOG)) continue;
            SCOPED_TRACE(std::string(c.name) + (tiled ? ", tiled" : ", one strip"));
            // 24 MP in one strip, 8 MP in tiles.
            const std::uint32_t w = tiled ? 3400 : 6000, h = tiled ? 2400 : 4000;
            Layout l{w, h, c.photometric, c.spp, c.bits, c.compression};
            if (tiled) l.tile = 512;
            const std::size_t row = (std::size_t{w} * c.spp * c.bits + 7) / 8;
            const std::uint8_t value = c.bits == 1 ? 0 : 0x60;
            const Bytes file = forged_photos::laid_out(l, forged_photos::coded_striles(folder / "flat.tif", l, Bytes(row * h, value)));
            bool incomplete = false;
            auto decoded = decode_tiff(file, &incomplete);
            ASSERT_TRUE(decoded) << file.size() << " bytes: " << decoded.error().error.full();
            EXPECT_FALSE(incomplete);
            EXPECT_EQ(decoded->width, w);
            EXPECT_EQ(decoded->height, h);
        }
    }
}

// LERC under its additional Deflate or Zstandard coding, as GDAL writes it: a flat 24 MP strip
// opens whole, that coding undone before libtiff is handed the blob; junk under either is
// refused having allocated little.
TEST(TiffBounds, LercUnderAnAdditionalCodingOpensWhenFlatAndIsRefusedWhenJunk) {
    test_support::TempFolder folder;
    constexpr std::uint32_t w = 6000, h = 4000;
    for (const int add : {LERC_ADD_COMPRESSION_DEFLATE, LERC_ADD_COMPRESSION_ZSTD}) {
        SCOPED_TRACE(add == LERC_ADD_COMPRESSION_DEFLATE ? "Deflate" : "Zstandard");
        const Bytes flat = forged_photos::written_tiff(folder / "lerc.tif", [&](TIFF* t) {
            TIFFSetField(t, TIFFTAG_IMAGEWIDTH, w);
            TIFFSetField(t, TIFFTAG_IMAGELENGTH, h);
            TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
            TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1);
            TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
            TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_LERC);
            TIFFSetField(t, TIFFTAG_LERC_ADD_COMPRESSION, add);
            TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, h);
            Bytes samples(std::size_t{w} * h, 0x60);
            TIFFWriteEncodedStrip(t, 0, samples.data(), static_cast<tmsize_t>(samples.size()));
        });
        bool incomplete = false;
        auto decoded = decode_tiff(flat, &incomplete);
        ASSERT_TRUE(decoded) << flat.size() << " bytes: " << decoded.error().error.full();
        EXPECT_FALSE(incomplete);
        EXPECT_EQ(decoded->height, h);
        // The same directory, its strip 4 KB of noise at the file's end.
        Bytes junk = flat;
        const Bytes noise = forged_photos::noise(4 << 10, 8);
        forged_photos::set_tiff_field(junk, TIFFTAG_STRIPOFFSETS, static_cast<std::uint32_t>(junk.size()), 0);
        forged_photos::set_tiff_field(junk, TIFFTAG_STRIPBYTECOUNTS, static_cast<std::uint32_t>(noise.size()), 0);
        junk.insert(junk.end(), noise.begin(), noise.end());
        reset_largest_allocation();
        auto refused = decode_tiff(junk);
        // libtiff's buffers for the strip would be 32 MB each.
        EXPECT_LT(largest_allocation.load(), std::size_t{16} << 20);
        EXPECT_FALSE(refused);
    }
}

// 2,875 strips of a Group 4 page claiming 23000 × 23000 px all on one byte, which codes 8 blank
// rows: the byte counts once.
TEST(TiffBounds, StripsThatShareTheirBytesCountThemOnce) {
    constexpr std::uint32_t side = 23000, rows = 8, strips = side / rows;
    Layout l{side, side, PHOTOMETRIC_MINISWHITE, 1, 1, COMPRESSION_CCITTFAX4};
    l.rows_per_strip = rows;
    Bytes file = forged_photos::laid_out(l, std::vector<Bytes>(strips, Bytes{0xFF}));
    const std::uint32_t first = forged_photos::tiff_field(file, TIFFTAG_STRIPOFFSETS, 0);
    for (std::uint32_t s = 1; s < strips; ++s) forged_photos::set_tiff_field(file, TIFFTAG_STRIPOFFSETS, first, s);
    reset_peak_resident();
    const std::uint64_t before = peak_resident();
    auto refused = decode_tiff(file);
    EXPECT_LT(peak_resident(), before + (64u << 20));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().error.full(), "a TIFF image of 23000 × 23000 px needs more data than the file holds");
}

// A strip or tile whose row alone is huge (many samples a pixel, samples of hundreds of bytes, a
// tile far wider than its image) under a few bytes of junk, in codings that no ratio bounds or
// that code a blank row in a bit: nothing is allocated for the strip
// before its bytes show that they code it (libtiff's LERC decoder allocates the strip whole
// first; a row is counted only once its first bytes decode).
TEST(TiffBounds, AStripIsNotAllocatedBeforeItsDataShowsItCodesIt) {
    using fixtures::Field;
    const Bytes lerc_magic{'L', 'e', 'r', 'c', '2', ' '};
    // A whole LERC blob of a flat 64 × 64 px grey strip.
    test_support::TempFolder folder;
    const Layout grey{64, 64, PHOTOMETRIC_MINISBLACK, 1, 8, COMPRESSION_LERC};
    const Bytes blob = forged_photos::coded_striles(folder / "lerc.tif", grey, Bytes(64 * 64, 0x60)).at(0);
    // A WebP of 16 × 16 px whose header claims the 12336 × 12336 px of the strip it stands in.
    Bytes webp = image_fixtures::encode_webp(16, 16, Bytes(16 * 16 * 4, 200));
    forged_photos::forge_lossless_webp_size(webp, 12336, 12336);
    struct Case {
        const char* name;
        std::uint32_t width, height;
        std::uint16_t spp, bits, compression;
        std::uint32_t tile_width, tile_length;  // 0: one strip
        std::vector<Bytes> striles;
    };
    const Case cases[] = {
        {"LERC, 65281 samples a pixel, 64 × 62 px", 64, 62, 65281, 8, COMPRESSION_LERC, 0, 0, {lerc_magic}},
        {"LERC, 65280 samples a pixel, 64 × 64 px, noise", 64, 64, 65280, 8, COMPRESSION_LERC, 0, 0, {forged_photos::noise(4 << 10, 3)}},
        {"LERC, a tile of 8000 samples a pixel", 256, 256, 8000, 8, COMPRESSION_LERC, 256, 256, {lerc_magic}},
        {"LERC, samples of 4360 bits, 1048640 px wide", 1048640, 64, 1, 4360, COMPRESSION_LERC, 0, 0, {lerc_magic}},
        {"Zstandard, samples of 4360 bits, 1048640 px wide", 1048640, 64, 1, 4360, COMPRESSION_ZSTD, 0, 0, {forged_photos::noise(64, 4)}},
        {"Zstandard, a row of 8192 px of 65535 samples", 8192, 4, 65535, 8, COMPRESSION_ZSTD, 0, 0, {forged_photos::noise(64, 5)}},
        {"LZMA, a row of 8192 px of 65535 samples", 8192, 4, 65535, 8, COMPRESSION_LZMA, 0, 0, {forged_photos::noise(64, 6)}},
        {"LERC, a blob of one sample a pixel under 65280", 64, 64, 65280, 8, COMPRESSION_LERC, 0, 0, {blob}},
        {"LERC, rows of 8704 px of 65281 samples over a 64 px blob", 8704, 64, 65281, 8, COMPRESSION_LERC, 0, 0, {blob}},
        // Tiles far wider than their 256 × 256 px image: a blank row of them costs a Group 4 bit.
        {"Group 4, tiles of 4211081344 × 128 px", 256, 256, 1, 1, COMPRESSION_CCITTFAX4, 4211081344u, 128,
         std::vector<Bytes>(4, forged_photos::noise(256, 7))},
        {"Group 4, tiles of 4294967295 × 128 px", 256, 256, 1, 1, COMPRESSION_CCITTFAX4, 4294967295u, 128,
         std::vector<Bytes>(4, Bytes(256, 0xFF))},
        {"Zstandard, tiles of 1073741824 × 16 px", 256, 256, 1, 8, COMPRESSION_ZSTD, 1073741824u, 16,
         std::vector<Bytes>(16, forged_photos::noise(256, 8))},
        // libtiff's fax decoder sets up 16 bytes a pixel of its rows before it reads a bit.
        {"Group 4, rows of 19935280 px", 19935280, 24, 1, 1, COMPRESSION_CCITTFAX4, 0, 0, {forged_photos::noise(64, 10)}},
        // libtiff's WebP decoder takes the whole strip before it reads the data; a stream this small
        // can't be a flat picture of that size as libwebp writes one.
        {"WebP, a strip of 12336 × 12336 px, a WebP claiming it", 12336, 12336, 3, 8, COMPRESSION_WEBP, 0, 0, {webp}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One BitsPerSample for all the samples, as libtiff takes it.
        fixtures::Dir d;
        d.add(TIFFTAG_IMAGEWIDTH, Field::long_({c.width})).add(TIFFTAG_IMAGELENGTH, Field::long_({c.height}));
        d.add(TIFFTAG_BITSPERSAMPLE, Field::short_({c.bits})).add(TIFFTAG_COMPRESSION, Field::short_({c.compression}));
        d.add(TIFFTAG_PHOTOMETRIC, Field::short_({PHOTOMETRIC_MINISBLACK})).add(TIFFTAG_SAMPLESPERPIXEL, Field::short_({c.spp}));
        if (c.tile_width) {
            d.add(TIFFTAG_TILEWIDTH, Field::long_({c.tile_width})).add(TIFFTAG_TILELENGTH, Field::long_({c.tile_length}));
            d.tiles(c.striles);
        } else {
            d.add(TIFFTAG_ROWSPERSTRIP, Field::long_({c.height}));
            d.strips(c.striles);
        }
        const Bytes file = fixtures::TiffFile{fixtures::Order::Little, 42, {d}}.build().bytes;
        reset_largest_allocation();
        auto refused = decode_tiff(file);
        EXPECT_LT(largest_allocation.load(), std::size_t{64} << 20);
        ASSERT_FALSE(refused);
        EXPECT_FALSE(names_libtiff(refused.error().error.full())) << refused.error().error.full();
    }
}

// Where a TIFF lets bytes hide beside its image data: a private tag's megabyte, strips past
// those the image has, a strip whose byte count takes in its neighbours'. 16 KB of LZW noise
// claiming 16384 × 16384 px beside each is refused having committed little.
TEST(TiffBounds, BytesThatHideBesideTheDataAreNotData) {
    using fixtures::Field;
    const Bytes junk = forged_photos::noise(16 << 10, 9);
    const auto directory = [](std::uint32_t rows_per_strip) {
        fixtures::Dir d;
        d.add(TIFFTAG_IMAGEWIDTH, Field::long_({16384})).add(TIFFTAG_IMAGELENGTH, Field::long_({16384}));
        d.add(TIFFTAG_BITSPERSAMPLE, Field::short_({8})).add(TIFFTAG_COMPRESSION, Field::short_({COMPRESSION_LZW}));
        d.add(TIFFTAG_PHOTOMETRIC, Field::short_({PHOTOMETRIC_MINISBLACK})).add(TIFFTAG_SAMPLESPERPIXEL, Field::short_({1}));
        d.add(TIFFTAG_ROWSPERSTRIP, Field::long_({rows_per_strip}));
        return d;
    };
    const auto build = [](const fixtures::Dir& d) { return fixtures::TiffFile{fixtures::Order::Little, 42, {d}}.build().bytes; };
    struct Case {
        const char* name;
        Bytes file;
        // The rows of junk that a count over its neighbours lets through to be decoded are damaged.
        const char* said = "a TIFF image of 16384 × 16384 px needs more data than the file holds";
    };
    std::vector<Case> cases;
    {
        fixtures::Dir d = directory(16384);
        d.add(65000, Field::undefined(Bytes(1 << 20, 0x11)));
        d.strips({junk});
        cases.push_back({"a private tag of 1 MB", build(d)});
    }
    {
        fixtures::Dir d = directory(16384);
        std::vector<Bytes> strips{junk};
        for (int i = 0; i < 64; ++i) strips.push_back(Bytes(16 << 10, 0x22));
        d.strips(strips);
        cases.push_back({"64 strips of 16 KB past the image's one", build(d)});
    }
    {
        // Two strips; the first one's count runs over the second and 1 MB after it.
        fixtures::Dir d = directory(8192);
        d.strips({junk, junk});
        d.add(65000, Field::undefined(Bytes(1 << 20, 0x33)));
        Bytes file = build(d);
        forged_photos::set_tiff_field(file, TIFFTAG_STRIPBYTECOUNTS, static_cast<std::uint32_t>(file.size() - forged_photos::tiff_field(file, TIFFTAG_STRIPOFFSETS)), 0);
        cases.push_back({"a strip whose count takes in the rest of the file", file, "the TIFF data is damaged"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_peak_resident();
        const std::uint64_t before = peak_resident();
        auto refused = decode_tiff(c.file);
        EXPECT_LT(peak_resident(), before + (96u << 20));
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error().error.full(), c.said);
    }
}

// A page of one strip whose file is cut short (its data then its rows end early), or whose last
// row is short, as fax servers write them: the rows it holds open, said incomplete.
TEST(TiffBounds, AOneStripPageThatBreaksOffOpensWithTheRowsItHolds) {
    test_support::TempFolder folder;
    constexpr std::uint32_t w = 1728, h = 2200;
    const Bytes page = forged_photos::fax_page(folder / "page.tif", w, h, COMPRESSION_CCITTFAX4);
    // The page's 1-bit rows as libtiff reads them back.
    Bytes rows;
    {
        TIFF* t = TIFFOpen((folder / "page.tif").c_str(), "r");
        ASSERT_TRUE(t);
        rows.resize(std::size_t{(w + 7) / 8} * h);
        TIFFReadEncodedStrip(t, 0, rows.data(), static_cast<tmsize_t>(rows.size()));
        TIFFClose(t);
    }
    Bytes grey(std::size_t{w} * h);
    for (std::size_t i = 0; i < grey.size(); ++i) grey[i] = std::uint8_t(i % w / 8 + i / w % 64);
    struct Case {
        const char* name;
        Layout layout;
        const Bytes* samples;
        double kept;  // of the strip's bytes; 0: all but the end of its last row
    };
    Layout g3{w, h, PHOTOMETRIC_MINISWHITE, 1, 1, COMPRESSION_CCITTFAX3};
    Layout g3_2d = g3;
    g3_2d.t4_options = GROUP3OPT_2DENCODING;
    Layout palette{w, h, PHOTOMETRIC_PALETTE, 1, 8, COMPRESSION_LZW};
    palette.palette = true;
    const Case cases[] = {
        {"Group 3, 1-D, cut at 60 %", g3, &rows, 0.6},
        {"Group 3, 2-D, cut at 60 %", g3_2d, &rows, 0.6},
        {"Group 4, cut at 60 %", {w, h, PHOTOMETRIC_MINISWHITE, 1, 1, COMPRESSION_CCITTFAX4}, &rows, 0.6},
        {"Group 3, 1-D, last row short", g3, &rows, 0},
        {"palette LZW, cut at 60 %", palette, &grey, 0.6},
        {"grey Deflate, cut at 60 %", {w, h, PHOTOMETRIC_MINISBLACK, 1, 8, COMPRESSION_ADOBE_DEFLATE}, &grey, 0.6},
        {"grey uncompressed, cut at 60 %", {w, h, PHOTOMETRIC_MINISBLACK, 1, 8, COMPRESSION_NONE}, &grey, 0.6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto striles = forged_photos::coded_striles(folder / "strip.tif", c.layout, *c.samples);
        ASSERT_EQ(striles.size(), 1u);
        const Bytes whole = forged_photos::laid_out(c.layout, striles);
        auto complete = decode_tiff(whole);
        ASSERT_TRUE(complete) << complete.error().error.full();
        const std::size_t strip = striles[0].size();
        Bytes cut = whole;
        bool incomplete = false;
        Decoded partial = std::unexpected(Failure{});
        if (c.kept > 0) {
            cut.resize(whole.size() - strip + static_cast<std::size_t>(strip * c.kept));
            partial = decode_tiff(cut, &incomplete);
        } else {
            // The fewest bytes off the end that leave the last row short.
            for (std::size_t off = 1; off < 32 && !incomplete; ++off) {
                cut.resize(whole.size() - off);
                partial = decode_tiff(cut, &incomplete);
                if (!partial) break;
            }
        }
        ASSERT_TRUE(partial) << partial.error().error.full();
        EXPECT_TRUE(incomplete);
        const auto& a = complete->as<std::uint8_t>();
        const auto& b = partial->as<std::uint8_t>();
        ASSERT_EQ(a.size(), b.size());
        const std::size_t row_samples = a.size() / h;
        // The top as it is; the last row missing (grey).
        EXPECT_TRUE(std::equal(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(row_samples * (c.kept > 0 ? h / 2 : h - 1)), b.begin()));
        EXPECT_EQ(b[b.size() - 2], 128);
    }
}

// A file written with holes: `head` at its start, each strip at its place, `size` bytes in all.
// False where the file system stores the holes as data.
bool write_sparse(const std::filesystem::path& path, const old_jpeg_tiff::Spread& spread, std::uint64_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    bool written = ::pwrite(fd, spread.head.data(), spread.head.size(), 0) == static_cast<ssize_t>(spread.head.size());
    for (const auto& strip : spread.strips)
        written = written && ::pwrite(fd, strip.bytes.data(), strip.bytes.size(), static_cast<off_t>(strip.at)) ==
                                 static_cast<ssize_t>(strip.bytes.size());
    written = written && ::ftruncate(fd, static_cast<off_t>(size)) == 0;
    struct stat status {};
    written = written && ::fstat(fd, &status) == 0 && std::uint64_t(status.st_blocks) * 512 < size / 4;
    ::close(fd);
    return written;
}

// Strips far apart in a sparse file, and a strip followed by a long hole: in either byte order the
// photo opens as it does from the compact file, having held no more than its own data and image,
// never the file's whole span nor a copy of it.
TEST(TiffBounds, OldJpegInASparseFileCostsOnlyTheDataThere) {
    test_support::TempFolder folder;
    for (const auto& sample : old_jpeg_tiff::samples(640, 320)) {
        for (const bool big : {false, true}) {
            SCOPED_TRACE(sample.name + (big ? ", big-endian" : ", little-endian"));
            const Bytes compact = big ? tiff_byte_order::big_endian(sample.tiff) : sample.tiff;
            const bool one_strip = sample.name.find("one strip") != std::string::npos;
            // One strip: the file goes on 256 MiB past it; strips: 4 MiB apart.
            const auto spread = one_strip ? old_jpeg_tiff::Spread{compact, {}, compact.size()}
                                          : old_jpeg_tiff::spread_strips(compact, 4u << 20);
            const std::uint64_t size = one_strip ? spread.size + (256u << 20) : spread.size;
            const auto path = folder / "sparse.tif";
            if (!write_sparse(path, spread, size)) GTEST_SKIP() << "the file system here doesn't keep a file's holes";
            const auto expected = decode_image_bytes(compact, ImageFormat::Tiff);
            ASSERT_TRUE(expected) << expected.error().full();
            reset_peak_resident();
            const std::uint64_t before = peak_resident();
            const auto decoded = decode_image(path);
            const std::uint64_t peak = peak_resident() - before;
            ASSERT_TRUE(decoded) << decoded.error().full();
            EXPECT_FALSE(decoded->incomplete);
            EXPECT_TRUE(decoded->image == expected->image);
            EXPECT_LT(peak, std::uint64_t{64} << 20) << "of a file of " << size << " bytes";
        }
    }
}

}  // namespace tiff_bounds_test
}  // namespace vantrel_core::photo::codecs
