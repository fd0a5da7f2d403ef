// Small files whose headers claim 16384 × 16384 px: every TIFF kind and WebP is refused before
// its image is allocated, saying why.
#include "core/photo/codecs.hpp"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <fstream>
#include <string>
#include <vector>

#include "image_fixtures.hpp"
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
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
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
    TIFFClose(tiff);
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// The width, length and rows per strip of the first directory set to `side`.
Bytes forged(Bytes tiff, std::uint32_t side) {
    auto u16 = [&](std::size_t at) { return std::uint32_t{tiff[at]} | std::uint32_t{tiff[at + 1]} << 8; };
    const std::size_t ifd = u16(4) | u16(6) << 16;
    for (std::size_t i = 0, n = u16(ifd); i < n; ++i) {
        const std::size_t entry = ifd + 2 + 12 * i;
        const std::uint32_t tag = u16(entry), type = u16(entry + 2);
        if (tag != TIFFTAG_IMAGEWIDTH && tag != TIFFTAG_IMAGELENGTH && tag != TIFFTAG_ROWSPERSTRIP) continue;
        const std::size_t width = type == TIFF_SHORT ? 2 : 4;
        for (std::size_t k = 0; k < width; ++k) tiff[entry + 8 + k] = std::uint8_t(side >> (8 * k));
    }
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
    const auto path = folder / "tiled.tif";
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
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
    TIFFClose(tiff);
    std::ifstream in(path, std::ios::binary);
    Bytes bytes(std::istreambuf_iterator<char>(in), {});
    ASSERT_TRUE(decode_tiff(bytes)) << decode_tiff(bytes).error().error.full();

    auto u16 = [&](std::size_t at) { return std::uint32_t{bytes[at]} | std::uint32_t{bytes[at + 1]} << 8; };
    const std::size_t ifd = u16(4) | u16(6) << 16;
    int patched = 0;
    for (std::size_t i = 0, n = u16(ifd); i < n; ++i) {
        const std::size_t entry = ifd + 2 + 12 * i;
        const std::uint32_t tag = u16(entry), type = u16(entry + 2);
        if (tag != TIFFTAG_TILEWIDTH && tag != TIFFTAG_TILELENGTH) continue;
        // The largest multiple of 16 that the field's type holds.
        const std::uint32_t side = type == TIFF_SHORT ? 65520 : 65536;
        for (std::size_t k = 0; k < (type == TIFF_SHORT ? 2u : 4u); ++k)
            bytes[entry + 8 + k] = std::uint8_t(side >> (8 * k));
        ++patched;
    }
    ASSERT_EQ(patched, 2);
    EXPECT_FALSE(decode_tiff(bytes));
}

TEST(ForgedHeaders, ALosslessWebpClaimingMoreThanItCanHoldIsRefused) {
    Bytes webp = image_fixtures::encode_webp(16, 16, std::vector<std::uint8_t>(16 * 16 * 4, 200));
    ASSERT_EQ(std::string(webp.begin() + 12, webp.begin() + 16), "VP8L");
    // 14 bits each of width − 1 and height − 1 after the signature byte.
    std::uint32_t bits = webp[21] | webp[22] << 8 | webp[23] << 16 | std::uint32_t{webp[24]} << 24;
    bits = (bits & ~0x0FFFFFFFu) | 0x3FFFu | 0x3FFFu << 14;
    for (int k = 0; k < 4; ++k) webp[21 + k] = std::uint8_t(bits >> (8 * k));
    auto refused = decode_webp(webp);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().error.full(), "a WebP image of 16384 × 16384 px needs more data than the file holds");
}

}  // namespace forged_headers_test
}  // namespace vantrel_core::photo::codecs
