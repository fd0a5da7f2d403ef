// Photos whose data ends or breaks off before the image does: each decoder stops at its first
// error, keeps the rows before it, shows the rest grey and says the photo is incomplete, never
// filling a missing strip with another one's pixels.
#include "core/photo/codecs.hpp"
#include "core/photo/decode_image.hpp"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <string>
#include <vector>

#include "fixtures/damaged_jpegs.hpp"
#include "fixtures/forged_photos.hpp"
#include "fixtures/jpeg_encoder.hpp"
#include "image_fixtures.hpp"
#include "support/temp_folder.hpp"

namespace vantrel_core::photo {
namespace missing_data_test {

using Bytes = std::vector<std::uint8_t>;

struct TiffKind {
    const char* name;
    forged_photos::StripKind strips;
};

void expect_top_kept_and_bottom_grey(const image::Image& decoded, const Bytes& whole_top_pixel) {
    const image::Image rgba = image::to_rgba8(decoded);
    const auto& s = rgba.as<std::uint8_t>();
    const std::size_t top = 0, bottom = (std::size_t{rgba.height} - 1) * rgba.width * 4;
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(s[top + c], whole_top_pixel[c], 1) << "channel " << c;
        EXPECT_NEAR(s[bottom + c], 128, 1) << "channel " << c;
    }
}

TEST(MissingData, ATiffWhoseLaterStripIsMissingIsIncompleteAndShowsItGrey) {
    test_support::TempFolder folder;
    const TiffKind kinds[] = {
        {"palette 8-bit", {16, 16, PHOTOMETRIC_PALETTE, 1, 8, COMPRESSION_NONE}},
        {"YCbCr 8-bit", {16, 16, PHOTOMETRIC_YCBCR, 3, 8, COMPRESSION_NONE}},
        {"1-bit", {16, 16, PHOTOMETRIC_MINISWHITE, 1, 1, COMPRESSION_NONE}},
        // Large enough that its rows are counted before its image is allocated.
        {"1-bit Group 4 fax", {1728, 1200, PHOTOMETRIC_MINISWHITE, 1, 1, COMPRESSION_CCITTFAX4}},
        {"grey 8-bit", {16, 16, PHOTOMETRIC_MINISBLACK, 1, 8, COMPRESSION_NONE}},
        {"RGB 16-bit LZW", {16, 16, PHOTOMETRIC_RGB, 3, 16, COMPRESSION_LZW}},
    };
    for (const TiffKind& k : kinds) {
        SCOPED_TRACE(k.name);
        const Bytes whole = forged_photos::two_strips(folder / "whole.tif", k.strips);
        auto complete = decode_image_bytes(whole, ImageFormat::Tiff);
        ASSERT_TRUE(complete) << complete.error().full();
        EXPECT_FALSE(complete->incomplete);
        const image::Image reference = image::to_rgba8(complete->image);
        const Bytes top(reference.as<std::uint8_t>().begin(), reference.as<std::uint8_t>().begin() + 4);
        // The bottom strip really differs from the top one.
        const auto& r = reference.as<std::uint8_t>();
        ASSERT_GT(std::abs(int(r[r.size() - 4]) - int(top[0])) + std::abs(int(r[r.size() - 2]) - int(top[2])), 40);

        Bytes cut = whole;
        forged_photos::set_tiff_field(cut, TIFFTAG_STRIPOFFSETS, static_cast<std::uint32_t>(cut.size() + 4096), 1);
        auto partial = decode_image_bytes(cut, ImageFormat::Tiff);
        ASSERT_TRUE(partial) << partial.error().full();
        EXPECT_TRUE(partial->incomplete);
        expect_top_kept_and_bottom_grey(partial->image, top);
    }
}

// An uncompressed RGB image of 18 MB whose strips past 60 % of its data lie beyond the file's end:
// the half it holds is shown, the rest is missing. Below half it is refused.
TEST(MissingData, AnUncompressedTiffCutShortShowsWhatItHolds) {
    test_support::TempFolder folder;
    constexpr std::uint32_t W = 3000, H = 2000, rows_per_strip = 100;
    const Bytes whole = forged_photos::written_tiff(folder / "rgb.tif", [&](TIFF* tiff) {
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, W);
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, H);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, rows_per_strip);
        Bytes strip(std::size_t{W} * 3 * rows_per_strip, 30);
        for (std::uint32_t s = 0; s < H / rows_per_strip; ++s)
            TIFFWriteEncodedStrip(tiff, s, strip.data(), static_cast<tmsize_t>(strip.size()));
    });
    for (const std::uint32_t kept : {12u, 8u}) {
        SCOPED_TRACE(kept);
        Bytes cut = whole;
        for (std::uint32_t s = kept; s < H / rows_per_strip; ++s)
            forged_photos::set_tiff_field(cut, TIFFTAG_STRIPOFFSETS, static_cast<std::uint32_t>(cut.size() + 4096), s);
        auto partial = decode_image_bytes(cut, ImageFormat::Tiff);
        if (kept < H / rows_per_strip / 2) {
            ASSERT_FALSE(partial);
            EXPECT_EQ(partial.error().full(), "Could not decode image: a TIFF image of 3000 × 2000 px needs more data than the file holds");
            continue;
        }
        ASSERT_TRUE(partial) << partial.error().full();
        EXPECT_TRUE(partial->incomplete);
        expect_top_kept_and_bottom_grey(partial->image, {30, 30, 30, 255});
        const image::Image rgba = image::to_rgba8(partial->image);
        EXPECT_EQ(rgba.as<std::uint8_t>()[std::size_t{kept * rows_per_strip - 1} * W * 4], 30);
        EXPECT_EQ(rgba.as<std::uint8_t>()[std::size_t{kept * rows_per_strip} * W * 4], 128);
    }
}

// Two rows of 16 × 16 tiles, the top row of one colour and the bottom of another; the bottom
// row's tiles lie past the file's end. Through the sample reader (RGB 8-bit) and libtiff's RGBA
// reader (palette).
TEST(MissingData, ATiledTiffWhoseLaterTilesAreMissingIsIncomplete) {
    test_support::TempFolder folder;
    for (const std::uint16_t photometric : {PHOTOMETRIC_RGB, PHOTOMETRIC_PALETTE}) {
        SCOPED_TRACE(photometric);
        const std::uint16_t spp = photometric == PHOTOMETRIC_RGB ? 3 : 1;
        Bytes file = forged_photos::written_tiff(folder / "tiled.tif", [&](TIFF* tiff) {
            TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, 32);
            TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, 32);
            TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, spp);
            TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
            TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, photometric);
            TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
            TIFFSetField(tiff, TIFFTAG_TILEWIDTH, 16);
            TIFFSetField(tiff, TIFFTAG_TILELENGTH, 16);
            if (photometric == PHOTOMETRIC_PALETTE) {
                std::vector<std::uint16_t> red(256, 0), green(256, 0), blue(256, 0);
                red[1] = 0xFFFF, blue[2] = 0xFFFF;
                TIFFSetField(tiff, TIFFTAG_COLORMAP, red.data(), green.data(), blue.data());
            }
            for (std::uint32_t ty = 0; ty < 32; ty += 16)
                for (std::uint32_t tx = 0; tx < 32; tx += 16) {
                    const std::uint8_t v = photometric == PHOTOMETRIC_PALETTE ? (ty ? 2 : 1) : (ty ? 220 : 30);
                    Bytes tile(16 * 16 * spp, v);
                    TIFFWriteTile(tiff, tile.data(), tx, ty, 0, 0);
                }
        });
        auto complete = decode_image_bytes(file, ImageFormat::Tiff);
        ASSERT_TRUE(complete) << complete.error().full();
        const image::Image reference = image::to_rgba8(complete->image);
        const Bytes top(reference.as<std::uint8_t>().begin(), reference.as<std::uint8_t>().begin() + 4);
        for (std::uint32_t tile : {2u, 3u}) forged_photos::set_tiff_field(file, TIFFTAG_TILEOFFSETS, static_cast<std::uint32_t>(file.size() + 4096), tile);
        auto partial = decode_image_bytes(file, ImageFormat::Tiff);
        ASSERT_TRUE(partial) << partial.error().full();
        EXPECT_TRUE(partial->incomplete);
        expect_top_kept_and_bottom_grey(partial->image, top);
    }
}

// The bytes up to the middle of the image's data, then the end marker the format has, if any.
TEST(MissingData, PngWebpAndArithmeticJpegCutShortAreIncomplete) {
    constexpr std::uint32_t W = 64, H = 256;
    const Bytes rgb = forged_photos::noise(W * H * 3, 5);
    std::vector<std::uint16_t> samples(rgb.begin(), rgb.end());
    Bytes rgba(W * H * 4);
    for (std::size_t i = 0; i < W * H; ++i) {
        for (int c = 0; c < 3; ++c) rgba[i * 4 + c] = rgb[i * 3 + c];
        rgba[i * 4 + 3] = 255;
    }
    codec_fixtures::JpegOptions arithmetic;
    arithmetic.arithmetic = true;
    struct Case {
        const char* name;
        Bytes whole;
        ImageFormat format;
        Bytes end_marker;
    };
    const Case cases[] = {
        {"PNG", image_fixtures::encode_png(W, H, 3, samples, false), ImageFormat::Png, {}},
        {"lossless WebP", image_fixtures::encode_webp(W, H, rgba), ImageFormat::Webp, {}},
        // Its decoder meets the end of the data and goes on from zeros, as after a complete scan.
        // (Cut and given an EOI, its rows past the data are told apart by not repeating: see
        // arithmetic_jpeg_test.)
        {"arithmetic JPEG", codec_fixtures::encode_jpeg(rgb, W, H, 3, arithmetic), ImageFormat::Jpeg, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto complete = decode_image_bytes(c.whole, c.format);
        ASSERT_TRUE(complete) << complete.error().full();
        EXPECT_FALSE(complete->incomplete);
        const image::Image reference = image::to_rgba8(complete->image);
        const Bytes top(reference.as<std::uint8_t>().begin(), reference.as<std::uint8_t>().begin() + 4);

        Bytes cut(c.whole.begin(), c.whole.begin() + static_cast<std::ptrdiff_t>(c.whole.size() / 2));
        cut.insert(cut.end(), c.end_marker.begin(), c.end_marker.end());
        auto partial = decode_image_bytes(cut, c.format);
        ASSERT_TRUE(partial) << partial.error().full();
        EXPECT_TRUE(partial->incomplete);
        expect_top_kept_and_bottom_grey(partial->image, top);
    }
}

// The second strip's JPEG data cut in half: libjpeg warns of it through libtiff, which passes the
// text as an argument, and fills the rest of the strip with grey as if it were the photo.
TEST(MissingData, ATiffWhoseJpegStripBreaksOffIsIncomplete) {
    if (!TIFFIsCODECConfigured(COMPRESSION_JPEG)) GTEST_SKIP() << "libtiff without JPEG";
    test_support::TempFolder folder;
    const Bytes whole = forged_photos::two_strips(folder / "jpeg.tif", {64, 64, PHOTOMETRIC_RGB, 3, 8, COMPRESSION_JPEG});
    auto complete = decode_image_bytes(whole, ImageFormat::Tiff);
    ASSERT_TRUE(complete) << complete.error().full();
    EXPECT_FALSE(complete->incomplete);
    const image::Image reference = image::to_rgba8(complete->image);
    const Bytes top(reference.as<std::uint8_t>().begin(), reference.as<std::uint8_t>().begin() + 4);

    Bytes cut = whole;
    forged_photos::set_tiff_field(cut, TIFFTAG_STRIPBYTECOUNTS, forged_photos::tiff_field(cut, TIFFTAG_STRIPBYTECOUNTS, 1) / 2, 1);
    auto partial = decode_image_bytes(cut, ImageFormat::Tiff);
    ASSERT_TRUE(partial) << partial.error().full();
    EXPECT_TRUE(partial->incomplete);
    expect_top_kept_and_bottom_grey(partial->image, top);
}

// Entropy data broken within a whole file (noise over its middle, its end and EOI intact) is
// damage; the same JPEG cut short at that point is a file that ends before the whole photo.
TEST(MissingData, AJpegBrokenWithinItsFileIsDamagedAndOneCutShortIsNot) {
    std::vector<std::uint8_t> samples(512 * 512 * 3);
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::uint8_t>((i / 3 % 512) ^ (i / 1536));
    const Bytes whole = codec_fixtures::encode_jpeg(samples, 512, 512, 3, {});
    Bytes broken = whole;
    // A marker where the scan's data should go on, then noise with no marker in it.
    Bytes noise = forged_photos::noise(whole.size() / 8, 5);
    for (auto& b : noise) b &= 0xFE;
    noise[0] = 0xFF, noise[1] = 0xD3;
    std::copy(noise.begin(), noise.end(), broken.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2));
    Bytes cut = whole;
    cut.resize(whole.size() / 2);
    struct Case {
        const char* name;
        const Bytes& file;
        bool damaged;
    };
    for (const Case& c : {Case{"broken within", broken, true}, Case{"cut short", cut, false}}) {
        SCOPED_TRACE(c.name);
        auto decoded = decode_image_bytes(c.file, ImageFormat::Jpeg);
        ASSERT_TRUE(decoded) << decoded.error().full();
        EXPECT_TRUE(decoded->incomplete);
        EXPECT_EQ(decoded->damaged, c.damaged);
    }
    auto sound = decode_image_bytes(whole, ImageFormat::Jpeg);
    ASSERT_TRUE(sound);
    EXPECT_FALSE(sound->incomplete || sound->damaged);
}

// A whole file whose decoder discards data or finds some left over is damaged, however little:
// a JPEG whose last 31 % is zeros (a copy that failed) or with 21 bytes changed mid-scan, whose
// only sign is bytes before the end marker, one whose scan breaks and whose damage sends libjpeg
// past its end marker (the file still ends with it: not cut short), and a PackBits strip of junk
// whose runs overrun it.
// Junk between a JPEG's header segments leaves a sound photo.
TEST(MissingData, DataDiscardedOrLeftOverIsDamage) {
    test_support::TempFolder folder;
    const Bytes dense = damaged_jpegs::photo(true), camera = damaged_jpegs::photo(false);
    // The bottom strip's data moved to the end and replaced by as much noise as its runs need to
    // overrun it, and more.
    Bytes packbits = forged_photos::two_strips(folder / "packbits.tif", {64, 64, PHOTOMETRIC_MINISBLACK, 1, 8, COMPRESSION_PACKBITS});
    const Bytes junk = forged_photos::noise(8000, 11);
    forged_photos::set_tiff_field(packbits, TIFFTAG_STRIPOFFSETS, static_cast<std::uint32_t>(packbits.size()), 1);
    forged_photos::set_tiff_field(packbits, TIFFTAG_STRIPBYTECOUNTS, static_cast<std::uint32_t>(junk.size()), 1);
    packbits.insert(packbits.end(), junk.begin(), junk.end());
    struct Case {
        const char* name;
        Bytes file;
        ImageFormat format;
        bool damaged;
    };
    const Case cases[] = {
        {"JPEG, its last 31 % zeros", damaged_jpegs::zero_tail(dense, 0.31), ImageFormat::Jpeg, true},
        {"JPEG, 21 bytes changed mid-scan", damaged_jpegs::changed_mid_scan(camera, 21, 0), ImageFormat::Jpeg, true},
        {"PackBits strip of junk", packbits, ImageFormat::Tiff, true},
        {"JPEG whose scan breaks and a forged segment runs past its end marker", damaged_jpegs::broken_into_a_long_segment(camera),
         ImageFormat::Jpeg, true},
        {"JPEG, junk before its tables", damaged_jpegs::junk_before_tables(camera, 40), ImageFormat::Jpeg, false},
        {"dense JPEG", dense, ImageFormat::Jpeg, false},
        {"camera JPEG", camera, ImageFormat::Jpeg, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto decoded = decode_image_bytes(c.file, c.format);
        if (!decoded) {
            EXPECT_TRUE(c.damaged) << decoded.error().full();
            continue;
        }
        EXPECT_EQ(decoded->damaged, c.damaged);
        EXPECT_EQ(decoded->incomplete, c.damaged);
    }
}

// A TIFF strip that doesn't decode in a whole file is damage, not a file that ends early; a strip
// that runs past the file's end is.
TEST(MissingData, ATiffStripThatDoesntDecodeInAWholeFileIsDamaged) {
    test_support::TempFolder folder;
    const Bytes whole = forged_photos::two_strips(folder / "deflate.tif", {64, 64, PHOTOMETRIC_RGB, 3, 8, COMPRESSION_ADOBE_DEFLATE});
    const std::uint32_t bytes = forged_photos::tiff_field(whole, TIFFTAG_STRIPBYTECOUNTS, 1);
    const std::uint32_t offset = forged_photos::tiff_field(whole, TIFFTAG_STRIPOFFSETS, 1);
    struct Case {
        const char* name;
        std::uint32_t offset, count;
        bool damaged;
    };
    for (const Case& c : {Case{"broken off within", offset, bytes / 2, true},
                          Case{"past the end", static_cast<std::uint32_t>(whole.size()) - bytes / 2, bytes, false}}) {
        SCOPED_TRACE(c.name);
        Bytes file = whole;
        forged_photos::set_tiff_field(file, TIFFTAG_STRIPOFFSETS, c.offset, 1);
        forged_photos::set_tiff_field(file, TIFFTAG_STRIPBYTECOUNTS, c.count, 1);
        auto decoded = decode_image_bytes(file, ImageFormat::Tiff);
        ASSERT_TRUE(decoded) << decoded.error().full();
        EXPECT_TRUE(decoded->incomplete);
        EXPECT_EQ(decoded->damaged, c.damaged);
    }
}

// A strip whose WebP is smaller or larger than the strip, in a whole file: damaged, that strip grey
// and the ones after it shown, in an image small enough to decode whole and in one whose rows
// are counted first.
TEST(MissingData, AWebpStripOfTheWrongSizeIsDamagedAndTheStripsAfterItAreShown) {
    if (!TIFFIsCODECConfigured(COMPRESSION_WEBP)) GTEST_SKIP() << "libtiff without WebP";
    test_support::TempFolder folder;
    for (const std::uint32_t width : {64u, 12000u}) {
        constexpr std::uint32_t rows = 16, strips = 4;
        const forged_photos::Layout l{width, rows * strips, PHOTOMETRIC_RGB, 3, 8, COMPRESSION_WEBP, rows};
        // Each strip a level of its own: 40, 80, 120, 160.
        Bytes rgb(std::size_t{width} * rows * strips * 3);
        for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<std::uint8_t>(40 * (i / (std::size_t{width} * rows * 3) + 1));
        const auto striles = forged_photos::coded_striles(folder / "webp.tif", l, rgb);
        forged_photos::Layout half = l, double_ = l;
        half.height = rows / 2, half.rows_per_strip = rows / 2;
        double_.height = rows * 2, double_.rows_per_strip = rows * 2;
        const Bytes smaller = forged_photos::coded_striles(folder / "half.tif", half, Bytes(rgb.begin(), rgb.begin() + std::ptrdiff_t(rgb.size() / 8))).at(0);
        const Bytes larger = forged_photos::coded_striles(folder / "double.tif", double_, Bytes(rgb.begin(), rgb.begin() + std::ptrdiff_t(rgb.size() / 2))).at(0);
        for (const auto& [name, wrong] : {std::pair{"smaller", &smaller}, std::pair{"larger", &larger}}) {
            SCOPED_TRACE(std::to_string(width) + " px, a WebP " + name + " than its strip");
            auto bad = striles;
            bad[1] = *wrong;
            auto decoded = decode_image_bytes(forged_photos::laid_out(l, bad), ImageFormat::Tiff);
            ASSERT_TRUE(decoded) << decoded.error().full();
            EXPECT_TRUE(decoded->incomplete);
            EXPECT_TRUE(decoded->damaged);
            const image::Image rgba = image::to_rgba8(decoded->image);
            const auto level = [&](std::uint32_t strip) { return int(rgba.as<std::uint8_t>()[(std::size_t{strip} * rows + rows / 2) * width * 4]); };
            EXPECT_NEAR(level(0), 40, 2);
            EXPECT_EQ(level(1), 128);
            EXPECT_NEAR(level(2), 120, 2);
            EXPECT_NEAR(level(3), 160, 2);
        }
    }
}

// A fax page whose coded data stops at 60 % of its bytes: Group 4 warns of it and hands back the
// rows it had, which are kept, in one strip or many.
TEST(MissingData, AFaxPageWhoseDataEndsEarlyKeepsTheRowsItHas) {
    test_support::TempFolder folder;
    constexpr std::uint32_t W = 1728, H = 1200;
    for (const std::uint32_t rows_per_strip : {H, 256u}) {
        SCOPED_TRACE(rows_per_strip);
        const Bytes whole = forged_photos::fax_page(folder / "page.tif", W, H, COMPRESSION_CCITTFAX4, false, rows_per_strip);
        auto complete = decode_image_bytes(whole, ImageFormat::Tiff);
        ASSERT_TRUE(complete) << complete.error().full();
        EXPECT_FALSE(complete->incomplete);

        Bytes cut = whole;
        const std::uint32_t strips = (H + rows_per_strip - 1) / rows_per_strip;
        std::uint64_t total = 0;
        for (std::uint32_t s = 0; s < strips; ++s) total += forged_photos::tiff_field(cut, TIFFTAG_STRIPBYTECOUNTS, s);
        std::uint64_t left = total * 6 / 10;
        for (std::uint32_t s = 0; s < strips; ++s) {
            const std::uint32_t bytes = forged_photos::tiff_field(cut, TIFFTAG_STRIPBYTECOUNTS, s);
            if (left == 0) forged_photos::set_tiff_field(cut, TIFFTAG_STRIPOFFSETS, static_cast<std::uint32_t>(cut.size() + 4096), s);
            else forged_photos::set_tiff_field(cut, TIFFTAG_STRIPBYTECOUNTS, static_cast<std::uint32_t>(std::min<std::uint64_t>(bytes, left)), s);
            left -= std::min<std::uint64_t>(bytes, left);
        }
        auto partial = decode_image_bytes(cut, ImageFormat::Tiff);
        ASSERT_TRUE(partial) << partial.error().full();
        EXPECT_TRUE(partial->incomplete);
        const image::Image a = image::to_rgba8(complete->image), b = image::to_rgba8(partial->image);
        const auto row = [](const image::Image& i, std::uint32_t y) {
            const auto& s = i.as<std::uint8_t>();
            return Bytes(s.begin() + std::ptrdiff_t{y} * i.width * 4, s.begin() + std::ptrdiff_t{y + 1} * i.width * 4);
        };
        for (const std::uint32_t y : {0u, 97u, 400u}) EXPECT_TRUE(row(a, y) == row(b, y)) << "row " << y;
        EXPECT_EQ(b.as<std::uint8_t>()[std::size_t{H - 1} * W * 4], 128);
    }
}

// An arithmetic decoder reads into the marker after each restart interval, and into the EOI early
// where its encoder left out the zero bytes that flat rows end with: none of it is data missing.
TEST(MissingData, AValidArithmeticJpegIsCompleteWhereverItsDecoderMeetsAMarker) {
    constexpr std::uint32_t side = 256;
    const Bytes noise = forged_photos::noise(side * side * 3, 11);
    Bytes flat_bottom = noise;
    std::fill(flat_bottom.begin() + side * side * 3 / 2, flat_bottom.end(), 0);
    struct Case {
        const char* name;
        const Bytes* picture;
        unsigned restart_mcus;
    };
    // An MCU row of 4:2:0 chroma is 16 px high and 16 MCUs wide.
    const Case cases[] = {
        {"no restarts", &noise, 0},
        {"a restart every MCU row", &noise, 16},
        {"a restart every 4 MCU rows", &noise, 64},
        {"flat black bottom half", &flat_bottom, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        codec_fixtures::JpegOptions options;
        options.arithmetic = true;
        options.quality = 90;
        options.restart_interval = c.restart_mcus;
        const Bytes jpeg = codec_fixtures::encode_jpeg(*c.picture, side, side, 3, options);
        std::uint32_t width = 0, height = 0;
        const Bytes reference = codec_fixtures::libjpeg_rgba(jpeg, 1, width, height);
        ASSERT_EQ(reference.size(), std::size_t{side} * side * 4);
        bool incomplete = true;
        auto decoded = codecs::decode_jpeg(jpeg, SampleLayout::stored, &incomplete);
        ASSERT_TRUE(decoded) << decoded.error().error.full();
        EXPECT_FALSE(incomplete);
        const image::Image rgba = image::to_rgba8(*decoded);
        EXPECT_TRUE(rgba.as<std::uint8_t>() == reference);
    }
}

// A palette image whose pixel data starts where its palette should: its colours aren't there.
TEST(MissingData, ABmpWithoutRoomForItsPaletteIsIncomplete) {
    Bytes bmp = forged_photos::bmp_header(4, 2, 8, 0, 0);
    const Bytes rows = {1, 2, 3, 4, 5, 6, 7, 8};
    bmp.insert(bmp.end(), rows.begin(), rows.end());
    bool incomplete = false;
    auto decoded = codecs::decode_bmp(bmp, &incomplete);
    ASSERT_TRUE(decoded) << decoded.error().error.full();
    EXPECT_TRUE(incomplete);
    EXPECT_EQ(decoded->as<std::uint8_t>()[0], 128);
}

}  // namespace missing_data_test
}  // namespace vantrel_core::photo
