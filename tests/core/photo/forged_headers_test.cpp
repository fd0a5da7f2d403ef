// Small files whose headers claim far more than their data can fill: every TIFF kind, PNG, WebP,
// JPEG and BMP is refused before its image is allocated, saying why, also when the file pads its
// data out or declares more than it has. Built in the default build as well as under the
// sanitizers: the peak memory is part of what is checked.
#include "core/photo/codecs.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <tiffio.h>

#include <fstream>
#include <string>
#include <vector>

#include "fixtures/forged_photos.hpp"
#include "fixtures/jpeg_encoder.hpp"
#include "image_fixtures.hpp"
#include "support/forged_jpeg.hpp"
#include "support/temp_folder.hpp"

namespace vantrel_core::photo::codecs {
namespace forged_headers_test {

using Bytes = std::vector<std::uint8_t>;

struct TiffKind {
    const char* name;
    std::uint16_t photometric;
    std::uint16_t spp;
    std::uint16_t bits;
    std::uint16_t format = SAMPLEFORMAT_UINT;
    std::uint16_t compression = COMPRESSION_NONE;
    std::uint16_t planar = PLANARCONFIG_CONTIG;
};

// A 16 × 16 TIFF of the kind in one strip, written by libtiff.
Bytes small_tiff(const std::filesystem::path& path, const TiffKind& kind) {
    return forged_photos::written_tiff(path, [&](TIFF* tiff) {
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, 16);
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, 16);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, kind.spp);
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, kind.bits);
        TIFFSetField(tiff, TIFFTAG_SAMPLEFORMAT, kind.format);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, kind.photometric);
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, kind.compression);
        TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, kind.planar);
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 16);
        if (kind.photometric == PHOTOMETRIC_YCBCR) TIFFSetField(tiff, TIFFTAG_YCBCRSUBSAMPLING, 2, 2);
        if (kind.photometric == PHOTOMETRIC_PALETTE) {
            std::vector<std::uint16_t> map(std::size_t{1} << kind.bits, 0x8000);
            TIFFSetField(tiff, TIFFTAG_COLORMAP, map.data(), map.data(), map.data());
        }
        const std::size_t planes = kind.planar == PLANARCONFIG_SEPARATE ? kind.spp : 1;
        for (std::size_t p = 0; p < planes; ++p) {
            const tmsize_t size = TIFFStripSize(tiff);
            std::vector<std::uint8_t> strip(static_cast<std::size_t>(size), 0x55);
            TIFFWriteEncodedStrip(tiff, static_cast<std::uint32_t>(p), strip.data(), size);
        }
    });
}

// The width, length and rows per strip set to `side`.
Bytes forged(Bytes tiff, std::uint32_t side) {
    forged_photos::forge_tiff_size(tiff, side);
    return tiff;
}

TEST(ForgedHeaders, EveryTiffKindIsRefusedBeforeItsImageIsAllocated) {
    test_support::TempFolder folder;
    const TiffKind kinds[] = {
        {"grey 8-bit", PHOTOMETRIC_MINISBLACK, 1, 8},
        {"grey 1-bit", PHOTOMETRIC_MINISWHITE, 1, 1},
        {"grey 32-bit float", PHOTOMETRIC_MINISBLACK, 1, 32, SAMPLEFORMAT_IEEEFP},
        {"RGB 8-bit", PHOTOMETRIC_RGB, 3, 8},
        {"RGB 16-bit LZW", PHOTOMETRIC_RGB, 3, 16, SAMPLEFORMAT_UINT, COMPRESSION_LZW},
        {"RGB 16-bit float deflate", PHOTOMETRIC_RGB, 3, 16, SAMPLEFORMAT_IEEEFP, COMPRESSION_ADOBE_DEFLATE},
        {"RGB 8-bit planar PackBits", PHOTOMETRIC_RGB, 3, 8, SAMPLEFORMAT_UINT, COMPRESSION_PACKBITS, PLANARCONFIG_SEPARATE},
        {"YCbCr 8-bit", PHOTOMETRIC_YCBCR, 3, 8},
        {"palette 8-bit", PHOTOMETRIC_PALETTE, 1, 8},
        {"CMYK 8-bit", PHOTOMETRIC_SEPARATED, 4, 8},
        {"CIELab 8-bit", PHOTOMETRIC_CIELAB, 3, 8},
    };
    for (const TiffKind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const Bytes honest = small_tiff(folder / "small.tif", kind);
        ASSERT_TRUE(decode_tiff(honest)) << decode_tiff(honest).error().error.full();
        const Bytes claim = forged(honest, 16384);
        ASSERT_LT(claim.size(), 2000u);
        auto refused = decode_tiff(claim);
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error().error.full(), "a TIFF image of 16384 × 16384 px needs more data than the file holds");
    }
}

// A 16 × 16 RGB 16-bit TIFF in one tile whose header then claims tiles of about 65536 × 65536 px.
TEST(ForgedHeaders, ATileLargerThanItsImageIsRefusedBeforeItIsAllocated) {
    test_support::TempFolder folder;
    Bytes bytes = forged_photos::written_tiff(folder / "tiled.tif", [](TIFF* tiff) {
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, 16);
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, 16);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 16);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(tiff, TIFFTAG_TILEWIDTH, 16);
        TIFFSetField(tiff, TIFFTAG_TILELENGTH, 16);
        std::vector<std::uint8_t> tile(16 * 16 * 6, 0x55);
        TIFFWriteTile(tiff, tile.data(), 0, 0, 0, 0);
    });
    ASSERT_TRUE(decode_tiff(bytes)) << decode_tiff(bytes).error().error.full();

    for (const std::uint16_t tag : {TIFFTAG_TILEWIDTH, TIFFTAG_TILELENGTH}) {
        // The largest multiple of 16 that the field's type holds.
        const bool short_field = forged_photos::u16(bytes, forged_photos::tiff_entry(bytes, tag) + 2) == TIFF_SHORT;
        forged_photos::set_tiff_field(bytes, tag, short_field ? 65520 : 65536);
    }
    EXPECT_FALSE(decode_tiff(bytes));
}

TEST(ForgedHeaders, ALosslessWebpClaimingMoreThanItCanHoldIsRefused) {
    Bytes webp = image_fixtures::encode_webp(16, 16, std::vector<std::uint8_t>(16 * 16 * 4, 200));
    ASSERT_EQ(std::string(webp.begin() + 12, webp.begin() + 16), "VP8L");
    forged_photos::forge_lossless_webp_size(webp, 16384, 16384);
    auto refused = decode_webp(webp);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().error.full(), "a WebP image of 16384 × 16384 px needs more data than the file holds");
}

std::uint64_t peak_memory() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return std::uint64_t(usage.ru_maxrss) * 1024;
}

void put_be32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) b[at + k] = std::uint8_t(v >> (24 - 8 * k));
}

struct Forgery {
    const char* name;
    Bytes bytes;
    Decoded (*decode)(std::span<const std::uint8_t>);
    std::string said;
};

Decoded tiff(std::span<const std::uint8_t> b) { return decode_tiff(b); }
Decoded png(std::span<const std::uint8_t> b) { return decode_png(b); }
Decoded webp(std::span<const std::uint8_t> b) { return decode_webp(b); }
Decoded jpeg(std::span<const std::uint8_t> b) { return decode_jpeg(b); }
Decoded bmp(std::span<const std::uint8_t> b) { return decode_bmp(b); }

// Each would take a gigabyte or more if its header were believed.
std::vector<Forgery> forgeries(const std::filesystem::path& folder) {
    std::vector<Forgery> f;

    // 4 KB of fax claiming 23000 × 23000 px: 66 MB as stored, 2.1 GB as RGBA.
    Bytes fax = forged_photos::fax_page(folder / "fax.tif", 1728, 2200);
    forged_photos::forge_tiff_size(fax, 23000);
    f.push_back({"Group 4 fax of a few KB", fax, tiff, "a TIFF image of 23000 × 23000 px needs more data than the file holds"});

    // A fax page whose samples claim 32 bits and 38835 to a pixel: rows of 256 MiB that no fax
    // coding holds, however few bits a blank row of one-bit pixels takes.
    Bytes wide = forged_photos::fax_page(folder / "wide.tif", 1728, 64);
    forged_photos::set_tiff_field(wide, TIFFTAG_BITSPERSAMPLE, 32);
    forged_photos::set_tiff_field(wide, TIFFTAG_SAMPLESPERPIXEL, 38835);
    f.push_back({"Group 4 fax of samples no fax holds", wide, tiff, "a TIFF image of 1728 × 64 px needs more data than the file holds"});

    // A Group 4 page in one tile of a few KB (noise down its left edge) claiming 4096 × 131072 px:
    // its rows aren't counted before the image is allocated, as a page in strips has them.
    Bytes tiled = forged_photos::written_tiff(folder / "tiled-fax.tif", [](TIFF* t) {
        TIFFSetField(t, TIFFTAG_IMAGEWIDTH, 256);
        TIFFSetField(t, TIFFTAG_IMAGELENGTH, 256);
        TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 1);
        TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1);
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
        TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
        TIFFSetField(t, TIFFTAG_TILEWIDTH, 256);
        TIFFSetField(t, TIFFTAG_TILELENGTH, 256);
        Bytes tile(256 / 8 * 256, 0);
        const Bytes edge = forged_photos::noise(tile.size(), 3);
        for (std::size_t y = 0; y < 256; ++y) std::copy_n(edge.begin() + y * 32, 4, tile.begin() + y * 32);
        TIFFWriteEncodedTile(t, 0, tile.data(), static_cast<tmsize_t>(tile.size()));
    });
    for (const std::uint16_t tag : {TIFFTAG_IMAGEWIDTH, TIFFTAG_IMAGELENGTH, TIFFTAG_TILEWIDTH, TIFFTAG_TILELENGTH}) {
        // Each a LONG, wide enough for the claim.
        const std::size_t entry = forged_photos::tiff_entry(tiled, tag);
        tiled[entry + 2] = TIFF_LONG, tiled[entry + 3] = 0;
        const bool across = tag == TIFFTAG_IMAGEWIDTH || tag == TIFFTAG_TILEWIDTH;
        forged_photos::set_tiff_field(tiled, tag, across ? 4096 : 131072);
    }
    EXPECT_GT(forged_photos::tiff_field(tiled, TIFFTAG_TILEBYTECOUNTS), 1024u);
    f.push_back({"Group 4 fax in one small tile", tiled, tiff, "a TIFF image of 4096 × 131072 px needs more data than the file holds"});

    // A compression libtiff doesn't decode, under a claim that its data could otherwise fill.
    Bytes unknown = small_tiff(folder / "unknown.tif", {"grey", PHOTOMETRIC_MINISBLACK, 1, 8});
    forged_photos::set_tiff_field(unknown, TIFFTAG_COMPRESSION, 65000);
    unknown = forged(unknown, 16384);
    unknown.resize(unknown.size() + (256 << 10), 0x55);
    forged_photos::set_tiff_field(unknown, TIFFTAG_STRIPBYTECOUNTS, 256 << 10);
    f.push_back({"TIFF of an unknown compression", unknown, tiff, "TIFF compression 65000 is not supported"});

    const Bytes png_bytes = forged_photos::png_whose_idat_declares_256_mb();
    EXPECT_EQ(png_bytes.size(), 53u);
    f.push_back({"PNG whose IDAT declares 256 MB", png_bytes, png, "a PNG of 20000 × 20000 px needs more data than the file holds"});

    // Lossless WebP claiming 16384 × 16384 px, its RIFF padded with 280 KB in a chunk of its own.
    Bytes padded = image_fixtures::encode_webp(16, 16, std::vector<std::uint8_t>(16 * 16 * 4, 200));
    forged_photos::forge_lossless_webp_size(padded, 16384, 16384);
    const std::uint32_t pad = 280 << 10;
    Bytes junk = {'J', 'U', 'N', 'K', std::uint8_t(pad), std::uint8_t(pad >> 8), std::uint8_t(pad >> 16), 0};
    junk.resize(junk.size() + pad, 0);
    padded.insert(padded.end(), junk.begin(), junk.end());
    const std::uint32_t riff = std::uint32_t(padded.size() - 8);
    for (int k = 0; k < 4; ++k) padded[4 + k] = std::uint8_t(riff >> (8 * k));
    f.push_back({"lossless WebP padded in its RIFF", padded, webp,
                 "a WebP image of 16384 × 16384 px needs more data than the file holds"});

    // An arithmetic-coded JPEG claiming 8000 × 8000 px with 64 KB after its EOI.
    Bytes rgb(16 * 16 * 3);
    for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = std::uint8_t(i * 7 % 251);
    codec_fixtures::JpegOptions arithmetic;
    arithmetic.arithmetic = true;
    Bytes arith = test_support::forged_jpeg_frame(codec_fixtures::encode_jpeg(rgb, 16, 16, 3, arithmetic), 8000, 8000);
    arith.resize(arith.size() + (64 << 10), 0);
    f.push_back({"arithmetic JPEG with 64 KB after EOI", arith, jpeg,
                 "a frame of 8000 × 8000 px needs more data than the file holds"});

    // An RLE8 BMP claiming 8000 × 8000 px with 6 MB after its end-of-bitmap escape.
    Bytes rle = forged_photos::bmp_header(8000, 8000, 8, 1 /* RLE8 */, 4);
    const Bytes data = {255, 1, 0, 1};
    rle.insert(rle.end(), data.begin(), data.end());
    rle.resize(rle.size() + (6 << 20), 0x11);
    f.push_back({"RLE8 BMP with 6 MB after its end", rle, bmp, "a BMP image of 8000 × 8000 px needs more data than the file holds"});
    return f;
}

TEST(ForgedHeaders, DataThatCantFillTheClaimIsRefusedBeforeAnythingIsAllocated) {
    test_support::TempFolder folder;
    const auto cases = forgeries(folder.path());
    const std::uint64_t before = peak_memory();
    for (const Forgery& c : cases) {
        SCOPED_TRACE(c.name);
        auto refused = c.decode(c.bytes);
        EXPECT_FALSE(refused);
        if (!refused) {
            EXPECT_EQ(refused.error().error.full(), c.said);
        }
    }
    EXPECT_LT(peak_memory(), before + (64u << 20));
}

// The largest address space the process has held (VmPeak): what a buffer sized by a claim takes
// even while nothing touches it.
std::uint64_t peak_address_space() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmPeak:", 0) == 0) return std::stoull(line.substr(7)) * 1024;
    return 0;
}

// A 16 × 16 PNG with a chunk declaring 500 MB that the file's last bytes begin, before the image
// data or after it: libpng would allocate such a chunk whole before reading it.
TEST(ForgedHeaders, APngChunkDeclaringMoreThanTheFileHoldsIsNotAllocated) {
    const Bytes whole = image_fixtures::encode_png(16, 16, 3, std::vector<std::uint16_t>(16 * 16 * 3, 90), false);
    const std::uint64_t before = peak_address_space();
    for (const char* name : {"eXIf", "tEXt", "iTXt", "sPLT", "zzZz"})
        for (const bool after_image : {false, true}) {
            SCOPED_TRACE(std::string(name) + (after_image ? " after the image data" : " before it"));
            Bytes file = whole;
            Bytes chunk(8, 0);
            put_be32(chunk, 0, 500'000'000);
            std::copy_n(name, 4, chunk.begin() + 4);
            chunk.insert(chunk.end(), {'M', 'M', 0, 42, 0, 0, 0, 8});
            file.insert(file.begin() + static_cast<std::ptrdiff_t>(after_image ? file.size() - 12 : 33), chunk.begin(), chunk.end());
            bool incomplete = false;
            auto decoded = decode_png(file, &incomplete);
            EXPECT_EQ(bool(decoded), after_image);
            if (decoded) {
                EXPECT_FALSE(incomplete);
            }
        }
    EXPECT_LT(peak_address_space(), before + (64u << 20));
}

// The most memory the process has held since `reset_peak_resident` (VmHWM).
void reset_peak_resident() { std::ofstream("/proc/self/clear_refs") << "5"; }
std::uint64_t peak_resident() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stoull(line.substr(6)) * 1024;
    return 0;
}

// A 16-bit RGBA PNG one row of 1,000,000 px high over a few bytes of image data: libpng's own row
// buffers would take 16 MB before the image is sized.
TEST(ForgedHeaders, AWidePngIsRefusedBeforeLibpngAllocatesItsRows) {
    const Bytes png = forged_photos::png_of(1'000'000, 1, 16, 6, Bytes(100, 0));
    ASSERT_LT(png.size(), 200u);
    reset_peak_resident();
    const std::uint64_t before = peak_resident();
    auto refused = decode_png(png);
    const std::uint64_t after = peak_resident();
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().error.full(), "a PNG of 1000000 × 1 px needs more data than the file holds");
    EXPECT_LT(after, before + (2u << 20));
}

// The same page as it really is decodes in each bilevel coding: none is refused for its ratio,
// though a row of it may cost a bit or less.
TEST(ForgedHeaders, AFaxPageThatHoldsItsRowsDecodes) {
    test_support::TempFolder folder;
    for (const std::uint16_t compression : {COMPRESSION_CCITTFAX4, COMPRESSION_CCITTFAX3, COMPRESSION_CCITTRLE, COMPRESSION_JBIG}) {
        SCOPED_TRACE(compression);
        if (!TIFFIsCODECConfigured(compression)) continue;
        const Bytes page = forged_photos::fax_page(folder / "page.tif", 1728, 2200, compression);
        bool incomplete = false;
        auto decoded = decode_tiff(page, &incomplete);
        ASSERT_TRUE(decoded) << decoded.error().error.full();
        EXPECT_FALSE(incomplete);
        EXPECT_EQ(decoded->height, 2200u);
        const auto& s = decoded->as<std::uint8_t>();
        // Row 0 is black from x 80 to 159, row 50 is white there.
        EXPECT_EQ(s[100 * 4], 0);
        EXPECT_EQ(s[60 * 4], 255);
        EXPECT_EQ(s[(50 * 1728 + 100) * 4], 255);
        EXPECT_EQ(s[(2199 * 1728 + 100) * 4], 255);
    }
}

// A JBIG page whose own stream claims another size than its TIFF's: libjbig would allocate for
// the stream's and end the process when that fails.
TEST(ForgedHeaders, AJbigStreamOfAnotherSizeThanItsTiffIsRefused) {
    if (!TIFFIsCODECConfigured(COMPRESSION_JBIG)) GTEST_SKIP() << "libtiff without JBIG";
    test_support::TempFolder folder;
    const Bytes page = forged_photos::fax_page(folder / "jbig.tif", 512, 64, COMPRESSION_JBIG);
    ASSERT_TRUE(decode_tiff(page)) << decode_tiff(page).error().error.full();
    const std::size_t bih = forged_photos::tiff_field(page, TIFFTAG_STRIPOFFSETS);
    struct Case {
        const char* name;
        std::uint8_t planes;
        std::uint32_t width, height;
    };
    const Case cases[] = {
        {"2³¹ px each way", 1, 0x7FFFFFFF, 0x7FFFFFFF},
        {"wider", 1, 513, 64},
        {"more rows than its strip", 1, 512, 65},
        {"two planes", 2, 512, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes forged = page;
        // libtiff stores the stream bit-reversed under the default fill order.
        TIFFReverseBits(forged.data() + bih, 20);
        forged[bih + 2] = c.planes;
        put_be32(forged, bih + 4, c.width);
        put_be32(forged, bih + 8, c.height);
        TIFFReverseBits(forged.data() + bih, 20);
        auto refused = decode_tiff(forged);
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error().error.full(), "the JBIG data doesn't match the TIFF image's size");
    }
}

}  // namespace forged_headers_test
}  // namespace vantrel_core::photo::codecs
