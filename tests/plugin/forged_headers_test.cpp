// Streams whose headers claim far more than the tile or strip they fill: each codec decodes only
// what its window takes, or refuses the stream, and never allocates by the claim. Built in the
// default build as well as under the sanitizers.
#include "brisco/camera/camera_db.hpp"
#include "brisco/decoders/data_bound.hpp"
#include "brisco/decoders/ifd_strips.hpp"
#include "brisco/decoders/ifd_tiles.hpp"
#include "brisco/decoders/registry.hpp"
#include "brisco/decompressors/deflate.hpp"
#include "brisco/decompressors/jpeg.hpp"
#include "brisco/decompressors/ljpeg.hpp"
#include "abi/vantrel_brisco.h"
#include "fixtures/codec_fixtures.hpp"
#include "fixtures/dng_builder.hpp"
#include "fixtures/forged_raws.hpp"
#include "fixtures/ljpeg_encoder.hpp"

#include "support/forged_jpeg.hpp"
#include "support/temp_folder.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace forged_headers_test {

using namespace brisco;
using namespace brisco::decoders;
using Bytes = std::vector<std::uint8_t>;

std::string text(const BriscoError& e) { return e.decoder_failed_value() ? e.decoder_failed_value()->text : e.message(); }

// An honest RGB JPEG of a small ramp, 16 px wide, full chroma.
Bytes ramp_jpeg(std::uint32_t height) {
    std::vector<std::uint8_t> pixels(std::size_t{16} * height * 3);
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = std::uint8_t(60 + i % 48 * 3);
    codec_fixtures::JpegOptions options;
    options.full_chroma = true;
    return codec_fixtures::encode_jpeg(pixels, 16, height, 3, options);
}

// The process's peak resident memory so far (or since reset_peak), in bytes.
std::uint64_t peak_memory() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stoull(line.substr(6)) * 1024;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return std::uint64_t(usage.ru_maxrss) * 1024;
}

// Lowers the peak to what the process holds now, so that each case of a table is measured alone.
void reset_peak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// A forged stream costs no more than this much memory above what the test had used.
constexpr std::uint64_t allowance = 64u << 20;

// The first frame header (SOF0 to SOF15) made to claim `rows` × `columns`.
std::vector<std::uint16_t> ramp(std::size_t n, std::uint32_t max) {
    std::vector<std::uint16_t> v(n);
    for (std::size_t i = 0; i < n; ++i) v[i] = std::uint16_t((i * 37 + i / 16 * 5) % (max + 1));
    return v;
}

Bytes ljpeg(const std::vector<std::uint16_t>& samples, std::uint32_t w, std::uint32_t h) {
    return fixtures::encode_ljpeg(samples, fixtures::LjpegParams{w, h, 1, 16, 1});
}

TEST(ForgedHeaderTest, LosslessJpegDecodesOnlyTheRowsItsTileAndStripTake) {
    const auto samples = ramp(16 * 16, 65535);
    // The frame claims 65535 rows; its data holds the 16 of the tile.
    const Bytes stream = test_support::forged_jpeg_frame(ljpeg(samples, 16, 16), 65535, 16);
    const auto before = peak_memory();
    std::vector<std::uint16_t> out(16 * 16);
    auto tile = lossless_jpeg_tiles()(stream, TileWindow<std::uint16_t>{out, 16, 16, 16});
    ASSERT_TRUE(tile) << text(tile.error());
    EXPECT_EQ(out, samples);

    std::vector<std::uint16_t> band(16 * 16);
    const std::vector<std::span<const std::uint8_t>> strips{stream};
    auto strip = lossless_jpeg_strip(strips, 0, band, 16);
    ASSERT_TRUE(strip) << text(strip.error());
    EXPECT_EQ(band, samples);

    // 65535 × 4000 over a few bytes of data: its rows aren't the tile's, and the tile's 256
    // samples of its first row are no picture of it. Refused before a row is decoded, with no
    // half a gigabyte of buffer.
    const Bytes wide = test_support::forged_jpeg_frame(ljpeg(samples, 16, 16), 4000, 65535);
    auto r = lossless_jpeg_tiles()(wide, TileWindow<std::uint16_t>{out, 16, 16, 16});
    ASSERT_FALSE(r);
    EXPECT_EQ(text(r.error()), "ljpeg: a frame of 65535 x 4000 pixels with 1 components doesn't match the 16 rows "
                               "of 16 samples of its strip or tile");
    EXPECT_FALSE(lossless_jpeg_strip(std::vector<std::span<const std::uint8_t>>{wide}, 0, band, 16));
    // Two rows of it are more than the data holds.
    std::vector<std::uint16_t> two(65535 * 2);
    EXPECT_FALSE(lossless_jpeg_strip(std::vector<std::span<const std::uint8_t>>{wide}, 0, two, 65535));
    EXPECT_LT(peak_memory(), before + allowance);
}

// A lossless frame fills its tile or strip only as it is laid out: with the tile's rows, or with
// exactly the tile's samples (or exactly those of the rows a bottom tile or last strip keeps) in
// rows of another width, decoded by whole frame rows. A frame of any other shape would put one
// place's samples into another: it is refused, never shown as a picture.
TEST(ForgedHeaderTest, LosslessJpegFramesFillTheirTileOrStripOnlyAsTheyAreLaidOut) {
    struct Case {
        const char* name;
        std::uint32_t width, height;                    // the frame coded
        std::uint16_t claimed_width, claimed_height;    // its header forged to this (0: honest)
        std::uint64_t kept;                             // of the tile's 16 rows of 16
        std::uint32_t scan_32nds;                       // of its scan's coded bytes kept (32: all)
        const char* error;                              // nullptr: decodes; else the text's start
    };
    const Case cases[] = {
        {"laid out like the tile", 16, 16, 0, 0, 16, 32, nullptr},
        {"half as wide, twice as tall", 8, 32, 0, 0, 16, 32, nullptr},
        {"twice as wide, half as tall", 32, 8, 0, 0, 16, 32, nullptr},
        {"a bottom tile coded to the image's edge", 16, 3, 0, 0, 3, 32, nullptr},
        {"a bottom tile coded to the image's edge in rows of 8", 8, 6, 0, 0, 3, 32, nullptr},
        {"a bottom tile in rows of 32, the whole tile coded", 32, 8, 0, 0, 3, 32, nullptr},
        // The 3 rows kept end inside the frame's second row: that row must decode whole.
        {"rows of 32 whose data ends in the second", 32, 8, 0, 0, 3, 7, "ljpeg: the scan ended early"},
        {"claiming 65535 x 4000", 16, 16, 65535, 4000, 16, 32,
         "ljpeg: a frame of 65535 x 4000 pixels with 1 components doesn't match the 16 rows of 16 samples of its "
         "strip or tile"},
        {"claiming narrower rows and more of them", 16, 16, 8, 4000, 16, 32, "ljpeg: a frame of 8 x 4000 pixels"},
        {"claiming wider rows and more samples", 16, 16, 32, 9, 16, 32, "ljpeg: a frame of 32 x 9 pixels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto samples = ramp(std::size_t(c.width) * c.height, 65535);
        Bytes stream = ljpeg(samples, c.width, c.height);
        if (c.claimed_width) stream = test_support::forged_jpeg_frame(stream, c.claimed_height, c.claimed_width);
        if (c.scan_32nds < 32) {
            auto d = decompressors::LJPEGDecompressor::create(stream);
            ASSERT_TRUE(d);
            const std::size_t head = stream.size() - d->scan_data().size();
            stream.resize(head + d->scan_data().size() * c.scan_32nds / 32);
        }
        const std::vector<std::uint16_t> expected(samples.begin(), samples.begin() + std::ptrdiff_t(c.kept * 16));
        // A tile of 16 rows keeping c.kept, and a last strip of c.kept rows where RowsPerStrip is 16.
        std::vector<std::uint16_t> tile(16 * 16, 0);
        auto t = lossless_jpeg_tiles()(stream, TileWindow<std::uint16_t>{tile, 16, 16, 16, c.kept});
        std::vector<std::uint16_t> band(c.kept * 16, 0);
        auto s = lossless_jpeg_strip(std::vector<std::span<const std::uint8_t>>{stream}, 0, band, 16, 16);
        for (const auto& [r, got] : {std::pair{t, std::span<const std::uint16_t>(tile).first(c.kept * 16)},
                                     std::pair{s, std::span<const std::uint16_t>(band)}}) {
            if (!c.error) {
                ASSERT_TRUE(r) << text(r.error());
                EXPECT_TRUE(std::equal(got.begin(), got.end(), expected.begin(), expected.end()));
            } else {
                ASSERT_FALSE(r);
                EXPECT_EQ(text(r.error()).rfind(c.error, 0), 0u) << text(r.error());
            }
        }
    }
}

TEST(ForgedHeaderTest, LossyJpegDecodesOnlyTheRowsItsTileTakesAndRefusesFramesLargerThanItsData) {
    const Bytes honest = ramp_jpeg(16);
    std::vector<std::uint16_t> expected(16 * 48);
    ASSERT_TRUE(lossy_jpeg_tiles()(honest, TileWindow<std::uint16_t>{expected, 48, 16, 48}));

    // Twice the rows its data holds: the tile's 16 rows decode as from the honest stream.
    std::vector<std::uint16_t> out(16 * 48);
    auto tall = lossy_jpeg_tiles()(test_support::forged_jpeg_frame(honest, 32, 16), TileWindow<std::uint16_t>{out, 48, 16, 48});
    ASSERT_TRUE(tall) << text(tall.error());
    EXPECT_EQ(out, expected);

    const auto before = peak_memory();
    for (const auto& [rows, columns] : {std::pair<std::uint16_t, std::uint16_t>{65535, 16}, {4000, 65535}, {65535, 65535}}) {
        SCOPED_TRACE(testing::Message() << columns << " x " << rows);
        const Bytes stream = test_support::forged_jpeg_frame(honest, rows, columns);
        auto tile = lossy_jpeg_tiles()(stream, TileWindow<std::uint16_t>{out, 48, 16, 48});
        ASSERT_FALSE(tile);
        EXPECT_EQ(text(tile.error()).rfind("Lossy JPEG decompression failed: ", 0), 0u) << text(tile.error());
        std::vector<std::uint16_t> band(16 * 48);
        EXPECT_FALSE(lossy_jpeg_strip(std::vector<std::span<const std::uint8_t>>{stream}, 0, band, 48));
    }
    EXPECT_LT(peak_memory(), before + allowance);
}

// A frame that holds fewer samples than its tile or strip leaves no zero rows shown as decoded:
// it is refused, unless the rows it lacks lie beyond the image.
TEST(ForgedHeaderTest, LossyJpegFramesShorterThanTheirBandAreRefused) {
    const Bytes half = ramp_jpeg(8);
    const std::string refused =
        "Lossy JPEG: a frame of 16 x 8 pixels with 3 components holds fewer than the 768 samples of its strip or tile";
    std::vector<std::uint16_t> out(16 * 48);
    auto tile = lossy_jpeg_tiles()(half, TileWindow<std::uint16_t>{out, 48, 16, 48});
    ASSERT_FALSE(tile);
    EXPECT_EQ(text(tile.error()), refused);
    auto strip = lossy_jpeg_strip(std::vector<std::span<const std::uint8_t>>{half}, 0, out, 48);
    ASSERT_FALSE(strip);
    EXPECT_EQ(text(strip.error()), refused);
    // A bottom tile whose last 8 rows are cropped away.
    auto edge = lossy_jpeg_tiles()(half, TileWindow<std::uint16_t>{out, 48, 16, 48, 8});
    EXPECT_TRUE(edge) << text(edge.error());
    // A last strip of 8 rows.
    std::vector<std::uint16_t> last(8 * 48);
    auto short_strip = lossy_jpeg_strip(std::vector<std::span<const std::uint8_t>>{half}, 0, last, 48);
    EXPECT_TRUE(short_strip) << text(short_strip.error());
}

// Only a stream's entropy-coded bytes vouch for its frame: comment and application segments
// before its end, fill bytes or bytes after its end count for nothing.
TEST(ForgedHeaderTest, LossyJpegFramesAreBoundedByTheirScansCodedBytesAlone) {
    const Bytes honest = ramp_jpeg(16);
    ASSERT_EQ(honest[honest.size() - 2], 0xFF);
    ASSERT_EQ(honest.back(), 0xD9);
    // 2048 x 2048 needs some 48 KiB of coded data (two bits a block); 64 KiB hide in each case.
    const auto segment = [](std::uint8_t marker) {
        Bytes b{0xFF, marker, 0xFF, 0xFF};
        b.resize(0xFFFF + 2, 0);
        return b;
    };
    struct Case {
        const char* name;
        Bytes before_end, after_end;
    };
    const Case cases[] = {
        {"comment segment", segment(0xFE), {}},
        {"application segment", segment(0xE1), {}},
        {"fill bytes", Bytes(65536, 0xFF), {}},
        {"bytes after the end", {}, Bytes(65536, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes stream = test_support::forged_jpeg_frame(honest, 2048, 2048);
        stream.insert(stream.end() - 2, c.before_end.begin(), c.before_end.end());
        stream.insert(stream.end(), c.after_end.begin(), c.after_end.end());
        auto r = decompressors::JpegDecompressor::decode(stream);
        EXPECT_FALSE(r);
        if (!r) {
            EXPECT_NE(text(r.error()).find("needs more data than the stream holds"), std::string::npos)
                << text(r.error());
        }
        std::vector<std::uint16_t> out(16 * 48);
        EXPECT_FALSE(lossy_jpeg_tiles()(stream, TileWindow<std::uint16_t>{out, 48, 16, 48}));
    }
}

TEST(ForgedHeaderTest, JpegXlFramesLargerThanTheirTileOrStripAreRefused) {
    // An honest stream of a frame far larger than the tile it is stored as (a flat picture
    // compresses to a few bytes).
    const std::vector<std::uint16_t> flat(1024 * 1024, 700);
    const Bytes stream = codec_fixtures::encode_jxl(flat, 1024, 1024, 1, 16);
    ASSERT_LT(stream.size(), 4096u);
    std::vector<std::uint16_t> out(16 * 16);
    auto tile = jpegxl_tiles(16)(stream, TileWindow<std::uint16_t>{out, 16, 16, 16});
    ASSERT_FALSE(tile);
    EXPECT_EQ(text(tile.error()),
              "Failed to read JPEG-XL image: a frame of 1024 x 1024 x 1 samples doesn't fit the 256 samples of its "
              "strip or tile");

    // A frame that is the tile decodes.
    const auto small = ramp(16 * 16, 65535);
    auto fits = jpegxl_tiles(16)(codec_fixtures::encode_jxl(small, 16, 16, 1, 16), TileWindow<std::uint16_t>{out, 16, 16, 16});
    ASSERT_TRUE(fits) << text(fits.error());
    EXPECT_EQ(out, small);
}

TEST(ForgedHeaderTest, DeflateTilesInflateNoFurtherThanTheirWindow) {
    // 64 MiB of zeros deflate to about 64 KiB; the tile's window holds 16 × 16 floats.
    const Bytes zeros(64u << 20, 0);
    uLongf size = compressBound(zeros.size());
    Bytes bomb(size);
    ASSERT_EQ(compress2(bomb.data(), &size, zeros.data(), zeros.size(), 9), Z_OK);
    bomb.resize(size);
    auto codec = decompressors::DeflateDecompressor::create(1, 3, 32);
    ASSERT_TRUE(codec);
    const auto before = peak_memory();
    std::vector<float> out(16 * 16);
    auto r = deflate_tiles(*codec)(bomb, TileWindow<float>{out, 16, 16, 16});
    ASSERT_FALSE(r);
    EXPECT_EQ(text(r.error()), "DeflateDecompressor: buffer length mismatch");
    EXPECT_LT(peak_memory(), before + allowance);
}

// Strips listed over the same bytes (a forged StripOffsets) count those bytes once.
TEST(ForgedHeaderTest, StripsSharingTheirBytesCountThemOnce) {
    const Bytes data(300, 0);
    const std::span<const std::uint8_t> all(data);
    const std::vector<std::span<const std::uint8_t>> strips{all.subspan(0, 200), all.subspan(0, 200),
                                                            all.subspan(100, 200)};
    EXPECT_EQ(distinct_bytes(strips), 300u);
    // 16-bit samples: 300 bytes hold 150 of them, not the 300 that the strips' lengths add up to.
    EXPECT_TRUE(check_yield(150, strips, SampleYield{8, 16}, "image"));
    EXPECT_FALSE(check_yield(151, strips, SampleYield{8, 16}, "image"));
}

// Sets every LONG entry `tag` whose value is `from` to `to` in a little-endian TIFF's chain and
// sub-directories, found by scanning for entries (small synthetic files only).
std::size_t patch_long(Bytes& file, std::uint16_t tag, std::uint32_t from, std::uint32_t to) {
    std::size_t patched = 0;
    for (std::size_t at = 8; at + 12 <= file.size(); at += 2) {
        std::uint16_t t = 0, type = 0;
        std::uint32_t count = 0, value = 0;
        std::memcpy(&t, &file[at], 2);
        std::memcpy(&type, &file[at + 2], 2);
        std::memcpy(&count, &file[at + 4], 4);
        std::memcpy(&value, &file[at + 8], 4);
        if (t != tag || type != 4 || count != 1 || value != from) continue;
        std::memcpy(&file[at + 8], &to, 4);
        ++patched;
    }
    return patched;
}

// DNGs whose directories claim far more than their strips or tiles hold, through the C entry
// points (the desktop program's preview among them): refused with the reason, before anything
// of the claimed size is allocated.
TEST(ForgedHeaderTest, DngDirectoriesClaimingMoreThanTheirDataAreRefusedBeforeTheirArray) {
    struct Case {
        const char* name;
        fixtures::DngData data;
        std::uint16_t tag;
        std::uint32_t from, to;
        bool preview;
        const char* reason;
    };
    const Case cases[] = {
        {"raw strips 16 x 4000000", fixtures::DngData::Strips, 257, 12, 4'000'000, false, "bytes of image data"},
        {"raw tiles 5 M px wide", fixtures::DngData::Tiles, 322, 16, 5'242'880, false, "can't have tiles of"},
        {"lossless JPEG tiles 5 M px wide", fixtures::DngData::LosslessJpeg, 322, 16, 5'242'880, false,
         "can't have tiles of"},
        // Each tile within the bound of one tile, but two of them 128 MB padded.
        {"raw tiles 4 M px wide over 16 px", fixtures::DngData::Tiles, 322, 16, 4'194'304, false, "can't have tiles of"},
        {"preview strips 8 x 4000000", fixtures::DngData::Strips, 257, 6, 4'000'000, true, "bytes of image data"},
    };
    test_support::TempFolder dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fixtures::DngSpec spec;
        spec.data = c.data;
        spec.tile_width = 16;
        spec.tile_height = 8;
        Bytes file = fixtures::build_dng(spec);
        ASSERT_GT(patch_long(file, c.tag, c.from, c.to), 0u);
        const std::string path = (dir / "forged.dng").string();
        test_support::write_bytes(path, std::string_view(reinterpret_cast<const char*>(file.data()), file.size()));
        const auto* p = reinterpret_cast<const std::uint8_t*>(path.data());

        reset_peak();
        const auto before = peak_memory();
        RawErrorOutput err{};
        std::int32_t code = 0;
        if (c.preview) {
            RawPreviewOutput out{};
            code = vantrel_brisco_preview(p, path.size(), &out, &err);
        } else {
            RawDecodeOutput out{};
            code = vantrel_brisco_decode(p, path.size(), &out, &err);
            if (code == 0) vantrel_brisco_free(out.samples, out.sample_count * 2, 0);
        }
        EXPECT_LT(peak_memory(), before + allowance);
        EXPECT_NE(code, 0);
        if (code == 0) continue;
        const std::string message(reinterpret_cast<const char*>(err.message), err.message_len);
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        if (c.preview || c.tag != 257) continue;

        // A decode that only sizes the image (no samples) reserves nothing for a claimed size either.
        const RawSource source = RawSource::from_vec(file);
        auto decoder = decoders::get_decoder(source, CameraDb::global());
        ASSERT_TRUE(decoder);
        reset_peak();
        const auto start = peak_memory();
        EXPECT_FALSE((*decoder)->raw_image(source, {}, true));
        EXPECT_LT(peak_memory(), start + allowance);
    }
}

// Every lossless frame header (SOF3) of the JPEG streams in a small synthetic file made to claim
// `rows` × `columns`: the streams found by their start marker and walked by their segments.
std::size_t forge_lossless_frames(Bytes& file, std::uint16_t rows, std::uint16_t columns) {
    std::size_t forged = 0;
    for (std::size_t soi = 0; soi + 3 < file.size(); ++soi) {
        if (file[soi] != 0xFF || file[soi + 1] != 0xD8 || file[soi + 2] != 0xFF) continue;
        for (std::size_t at = soi + 2; at + 9 < file.size() && file[at] == 0xFF && file[at + 1] != 0xDA;
             at += 2 + (std::size_t(file[at + 2]) << 8 | file[at + 3])) {
            if (file[at + 1] != 0xC3) continue;
            file[at + 5] = std::uint8_t(rows >> 8), file[at + 6] = std::uint8_t(rows);
            file[at + 7] = std::uint8_t(columns >> 8), file[at + 8] = std::uint8_t(columns);
            ++forged;
            break;
        }
    }
    return forged;
}

// A DNG of lossless-JPEG tiles whose frame headers claim another size than their tiles (a 24 MP
// photo so forged rendered as stripes), through the C entry point: refused, unless the frames
// only claim more rows laid out like their tiles', which open whole.
TEST(ForgedHeaderTest, DngLosslessJpegTilesWhoseFramesClaimAnotherSize) {
    struct Case {
        const char* name;
        std::uint16_t rows, columns;
        const char* reason;  // nullptr: opens whole
    };
    // Tiles of 8 x 8, coded as frames of 4 x 8 pixels with 2 components.
    const Case cases[] = {
        {"65535 x 4000", 4000, 65535,
         "ljpeg: a frame of 65535 x 4000 pixels with 2 components doesn't match the 8 rows of 8 samples of its strip "
         "or tile"},
        {"rows of 2 pixels", 4000, 2, "ljpeg: a frame of 2 x 4000 pixels with 2 components doesn't match"},
        {"65535 rows of the tile's width", 65535, 4, nullptr},
    };
    test_support::TempFolder dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fixtures::DngSpec spec;
        spec.data = fixtures::DngData::LosslessJpeg;
        Bytes file = fixtures::build_dng(spec);
        ASSERT_EQ(forge_lossless_frames(file, c.rows, c.columns), 4u);
        const std::string path = (dir / "forged.dng").string();
        test_support::write_bytes(path, std::string_view(reinterpret_cast<const char*>(file.data()), file.size()));
        RawDecodeOutput out{};
        RawErrorOutput err{};
        const std::int32_t code =
            vantrel_brisco_decode(reinterpret_cast<const std::uint8_t*>(path.data()), path.size(), &out, &err);
        const std::string message(reinterpret_cast<const char*>(err.message), err.message_len);
        if (!c.reason) {
            ASSERT_EQ(code, 0) << message;
            const auto expected = fixtures::dng_samples(spec);
            EXPECT_TRUE(std::equal(out.samples, out.samples + out.sample_count, expected.begin(), expected.end()));
            vantrel_brisco_free(out.samples, out.sample_count * 2, 0);
            continue;
        }
        EXPECT_EQ(code, 2);
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    }
}

// A lossless JPEG sample takes at least a bit: a frame is decoded only as far as the scan's own
// coded bytes reach (not fill bytes, restart markers or what follows its end), only as far as
// its strip takes, and it stops at the row where its data ends.
TEST(ForgedHeaderTest, LosslessJpegFramesAreBoundedByTheirScanData) {
    using fixtures::forged_raws::flat_ljpeg;
    // 16 rows of 4096 over a scan that holds 2 rows of 8: refused before a row is decoded.
    {
        const Bytes stream = flat_ljpeg(8, 2, 4096, 16);
        auto d = decompressors::LJPEGDecompressor::create(stream);
        ASSERT_TRUE(d) << text(d.error());
        std::vector<std::uint16_t> out(4096 * 16);
        auto r = d->decode(out, 0, 4096, 4096, 16, false);
        ASSERT_FALSE(r);
        EXPECT_NE(text(r.error()).find("bytes of scan data can't hold 16 rows of 4096 samples"), std::string::npos)
            << text(r.error());
    }
    // A strip of one row of 2 samples over a frame row of 32768 whose scan holds only the first
    // samples: the frame isn't the strip's, refused before a sample is decoded.
    {
        Bytes stream = flat_ljpeg(32768, 1);
        const Bytes cut(stream.begin(), stream.begin() + std::ptrdiff_t(stream.size() / 4));
        std::vector<std::uint16_t> band(2, 0xBEEF);
        auto strip = lossless_jpeg_strip(std::vector<std::span<const std::uint8_t>>{cut}, 0, band, 2);
        ASSERT_FALSE(strip);
        EXPECT_EQ(text(strip.error()), "ljpeg: a frame of 32768 x 1 pixels with 1 components doesn't match the 1 "
                                       "rows of 2 samples of its strip or tile");
        EXPECT_EQ(band, (std::vector<std::uint16_t>{0xBEEF, 0xBEEF}));
    }
    // A scan cut in its third row: the rows after it are never written.
    {
        const auto samples = ramp(64 * 8, 65535);
        const Bytes whole = ljpeg(samples, 64, 8);
        auto full = decompressors::LJPEGDecompressor::create(whole);
        ASSERT_TRUE(full);
        const std::size_t coded = whole.size() - full->scan_data().size();
        const Bytes cut(whole.begin(), whole.begin() + std::ptrdiff_t(coded + full->scan_data().size() * 5 / 16));
        auto d = decompressors::LJPEGDecompressor::create(cut);
        ASSERT_TRUE(d);
        std::vector<std::uint16_t> out(64 * 8, 0xBEEF);
        auto r = d->decode(out, 0, 64, 64, 8, false);
        ASSERT_FALSE(r);
        EXPECT_EQ(text(r.error()), "ljpeg: the scan ended early");
        EXPECT_EQ(std::count(out.begin() + 4 * 64, out.end(), 0xBEEF), 4 * 64);
    }
}

// RAW files with bytes where their formats let them hide, through the C entry point: each is
// refused by what its own data holds, in little memory, or opens.
TEST(ForgedHeaderTest, RawFilesWithHiddenBytesAreBoundedByTheirOwnData) {
    struct Expect {
        const char* name;
        const char* reason;  // nullptr: the file opens
    };
    const Expect expected[] = {
        {"tfr_preview_comment", "needs more data than the stream holds"},
        {"tfr_preview_after_the_end", "needs more data than the stream holds"},
        {"tfr_wide_frame", "bytes of scan data can't hold"},
        {"tfr_fill_bytes", "bytes of scan data can't hold"},
        {"tfr_restart_markers", "bytes of scan data can't hold"},
        {"tfr_bytes_after_the_scan", "bytes of scan data can't hold"},
        {"mos_bytes_after_the_scan", "bytes of scan data can't hold"},
        {"dng_shared_ljpeg_strips", "doesn't match the 1 rows of 2 samples of its strip or tile"},
        {"dng_unused_strip", "bytes of scan data can't hold"},
        {"dng_padded_scan", "doesn't match the 4 rows of 8 samples of its strip or tile"},
    };
    const auto files = fixtures::forged_raws::all("Hasselblad H3D", "Leaf Aptus 22(LF10043    )/Mamiya 645 AFD", ramp_jpeg(16));
    ASSERT_EQ(files.size(), std::size(expected));
    test_support::TempFolder dir;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const auto& f = files[i];
        SCOPED_TRACE(f.name);
        ASSERT_EQ(f.name, expected[i].name);
        const std::string path = (dir / (f.name + ".raw")).string();
        test_support::write_bytes(path, std::string_view(reinterpret_cast<const char*>(f.bytes.data()), f.bytes.size()));
        reset_peak();
        const auto before = peak_memory();
        RawErrorOutput err{};
        std::int32_t code = 0;
        const auto* p = reinterpret_cast<const std::uint8_t*>(path.data());
        if (f.name.starts_with("tfr_preview")) {
            RawPreviewOutput out{};
            code = vantrel_brisco_preview(p, path.size(), &out, &err);
            if (code == 0) vantrel_brisco_free(out.pixels, out.byte_count, 1);
        } else {
            RawDecodeOutput out{};
            code = vantrel_brisco_decode(p, path.size(), &out, &err);
            if (code == 0) vantrel_brisco_free(out.samples, out.sample_count * 2, 0);
        }
        EXPECT_LT(peak_memory(), before + allowance);
        const std::string message(reinterpret_cast<const char*>(err.message), err.message_len);
        if (!expected[i].reason) {
            EXPECT_EQ(code, 0) << message;
            continue;
        }
        EXPECT_NE(code, 0);
        EXPECT_NE(message.find(expected[i].reason), std::string::npos) << message;
    }
}

}  // namespace forged_headers_test
