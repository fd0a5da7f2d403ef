// Small files whose headers claim far more than their data can fill: every TIFF kind, PNG, WebP,
// JPEG and BMP is refused before its image is allocated, saying why, also when the file pads its
// data out or declares more than it has. Built in the default build as well as under the
// sanitizers: the peak memory is part of what is checked.
#include "core/photo/codecs.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <tiffio.h>
#include <webp/encode.h>
#include <zlib.h>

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

    // 4 KB of fax claiming 23000 × 23000 px: 66 MB as stored, 2.1 GB as RGBA. Its rows, counted
    // first, stop decoding within the file: its data is damaged.
    Bytes fax = forged_photos::fax_page(folder / "fax.tif", 1728, 2200);
    forged_photos::forge_tiff_size(fax, 23000);
    f.push_back({"Group 4 fax of a few KB", fax, tiff, "the TIFF data is damaged"});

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
    f.push_back({"Group 4 fax in one small tile", tiled, tiff, "the TIFF data is damaged"});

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

// A small photo of noise in each JPEG coding under a frame of 8000 × 8000 px, its padding in
// marker segments between its scans, after them or after the image: none of it is coded data,
// and each is refused as the same frame without it would be. Each padding is more than the frame
// would need if it counted (two bits a block for a sequential Huffman frame, one for a
// progressive one, a 64th for arithmetic coding).
TEST(ForgedHeaders, PaddingInAJpegsMarkerSegmentsIsNoImageData) {
    using test_support::JpegPlace;
    const Bytes noise = forged_photos::noise(64 * 64 * 3, 21);
    // Arithmetic coding's own data must not hold the frame at its ratio already.
    const Bytes small_noise = forged_photos::noise(16 * 16 * 3, 21);
    codec_fixtures::JpegOptions baseline, progressive, arithmetic, progressive_arithmetic;
    progressive.progressive = true;
    arithmetic.arithmetic = true;
    progressive_arithmetic.progressive = progressive_arithmetic.arithmetic = true;
    struct Case {
        const char* name;
        const codec_fixtures::JpegOptions* coding;
        JpegPlace place;
        std::uint8_t marker;
        std::size_t bytes;
    };
    const Case cases[] = {
        {"baseline, COM after the scan", &baseline, JpegPlace::after_scans, 0xFE, 400 << 10},
        {"baseline, APP1 after the scan", &baseline, JpegPlace::after_scans, 0xE1, 400 << 10},
        {"baseline, APP15 after the scan", &baseline, JpegPlace::after_scans, 0xEF, 400 << 10},
        {"baseline, after the EOI", &baseline, JpegPlace::after_image, 0, 400 << 10},
        {"progressive, COM between scans", &progressive, JpegPlace::between_scans, 0xFE, 200 << 10},
        {"progressive, APP2 between scans", &progressive, JpegPlace::between_scans, 0xE2, 200 << 10},
        {"progressive, COM after the scans", &progressive, JpegPlace::after_scans, 0xFE, 200 << 10},
        {"progressive, after the EOI", &progressive, JpegPlace::after_image, 0, 200 << 10},
        {"arithmetic, COM after the scan", &arithmetic, JpegPlace::after_scans, 0xFE, 8 << 10},
        {"arithmetic, APP13 after the scan", &arithmetic, JpegPlace::after_scans, 0xED, 8 << 10},
        {"arithmetic, after the EOI", &arithmetic, JpegPlace::after_image, 0, 8 << 10},
        {"progressive arithmetic, COM between scans", &progressive_arithmetic, JpegPlace::between_scans, 0xFE, 8 << 10},
        {"progressive arithmetic, APP0 after the scans", &progressive_arithmetic, JpegPlace::after_scans, 0xE0, 8 << 10},
    };
    const std::uint64_t before = peak_memory();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::uint32_t side = c.coding->arithmetic ? 16 : 64;
        const Bytes honest = codec_fixtures::encode_jpeg(c.coding->arithmetic ? small_noise : noise, side, side, 3, *c.coding);
        ASSERT_TRUE(decode_jpeg(honest));
        const Bytes padded = test_support::padded_jpeg(test_support::forged_jpeg_frame(honest, 8000, 8000), c.place, c.marker, c.bytes);
        bool incomplete = false;
        auto refused = decode_jpeg(padded, SampleLayout::stored, &incomplete);
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error().error.full(), "a frame of 8000 × 8000 px needs more data than the file holds");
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

// A PNG chunk of `type` holding `data`, with its checksum.
Bytes png_chunk(const char* type, const Bytes& data) {
    Bytes c(8, 0);
    put_be32(c, 0, std::uint32_t(data.size()));
    std::copy_n(type, 4, c.begin() + 4);
    c.insert(c.end(), data.begin(), data.end());
    c.resize(c.size() + 4);
    put_be32(c, c.size() - 4, std::uint32_t(crc32(0, c.data() + 4, static_cast<uInt>(data.size() + 4))));
    return c;
}

std::uint32_t le32(const Bytes& b, std::size_t at) {
    return b[at] | std::uint32_t{b[at + 1]} << 8 | std::uint32_t{b[at + 2]} << 16 | std::uint32_t{b[at + 3]} << 24;
}
void put_le(Bytes& b, std::size_t at, std::uint32_t v, int n) {
    for (int k = 0; k < n; ++k) b[at + k] = std::uint8_t(v >> (8 * k));
}

// The offset of the RIFF chunk `tag` of a WebP.
std::size_t riff_chunk(const Bytes& webp, const char* tag) {
    for (std::size_t at = 12; at + 8 <= webp.size(); at += 8 + (le32(webp, at + 4) + 1) / 2 * 2)
        if (std::equal(tag, tag + 4, webp.begin() + static_cast<std::ptrdiff_t>(at))) return at;
    ADD_FAILURE() << "no " << tag << " chunk";
    return 0;
}

// A chunk of `tag` with `bytes` zeros inserted at `at`, the RIFF's size set to hold it.
void insert_riff_chunk(Bytes& webp, std::size_t at, const char* tag, std::uint32_t bytes) {
    Bytes chunk(tag, tag + 4);
    chunk.resize(8 + bytes, 0);
    put_le(chunk, 4, bytes, 4);
    webp.insert(webp.begin() + static_cast<std::ptrdiff_t>(at), chunk.begin(), chunk.end());
    put_le(webp, 4, std::uint32_t(webp.size() - 8), 4);
}

// A lossy WebP with alpha (VP8X, ALPH and VP8 chunks) whose canvas and frame claim `side` × `side`.
Bytes forged_lossy_webp(std::uint32_t side) {
    Bytes rgba(16 * 16 * 4);
    for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = std::uint8_t(i * 37 % 251);
    std::uint8_t* encoded = nullptr;
    const std::size_t size = WebPEncodeRGBA(rgba.data(), 16, 16, 16 * 4, 60, &encoded);
    Bytes webp(encoded, encoded + size);
    WebPFree(encoded);
    const std::size_t vp8x = riff_chunk(webp, "VP8X");
    put_le(webp, vp8x + 12, side - 1, 3);
    put_le(webp, vp8x + 15, side - 1, 3);
    // After the frame tag and the start code: 14 bits each of width and height.
    const std::size_t frame = riff_chunk(webp, "VP8 ") + 8;
    put_le(webp, frame + 6, side, 2);
    put_le(webp, frame + 8, side, 2);
    return webp;
}

// Padding where each format lets bytes lie outside its image data, under a claim that the
// padding would fill if it counted (PNG: Deflate's 1032 to 1; WebP: 131072 lossless, 4096
// lossy; BMP: the rows as stored, RLE's 384): each refused as without it.
TEST(ForgedHeaders, BytesThatHideOutsideTheImageDataAreNoData) {
    struct Case {
        std::string name;
        Bytes bytes;
        Decoded (*decode)(std::span<const std::uint8_t>);
        std::string said;
    };
    std::vector<Case> cases;

    // A 16 × 16 RGB PNG under an IHDR of 20000 × 20000 px: 1.2 GB, that 1.2 MB of IDAT could fill.
    const Bytes png_whole = image_fixtures::encode_png(16, 16, 3, std::vector<std::uint16_t>(16 * 16 * 3, 90), false);
    Bytes png_forged = png_whole;
    put_be32(png_forged, 16, 20000), put_be32(png_forged, 20, 20000);
    put_be32(png_forged, 29, std::uint32_t(crc32(0, png_forged.data() + 12, 17)));
    std::size_t idat = 8;
    while (!std::equal(png_forged.begin() + std::ptrdiff_t(idat) + 4, png_forged.begin() + std::ptrdiff_t(idat) + 8, "IDAT"))
        idat += 12 + (std::size_t{png_forged[idat]} << 24 | std::size_t{png_forged[idat + 1]} << 16 | std::size_t{png_forged[idat + 2]} << 8 | png_forged[idat + 3]);
    const std::size_t iend = png_forged.size() - 12;
    const Bytes mib(3 << 19, 0);
    auto png_with = [&](std::size_t at, const Bytes& inserted) {
        Bytes b = png_forged;
        b.insert(b.begin() + std::ptrdiff_t(at), inserted.begin(), inserted.end());
        return b;
    };
    const std::string png_said = "a PNG of 20000 × 20000 px needs more data than the file holds";
    for (const char* type : {"tEXt", "zTXt", "iTXt", "vpAg"}) {
        cases.push_back({"PNG, 1.5 MB of " + std::string(type) + " before the image data", png_with(idat, png_chunk(type, mib)), png, png_said});
        cases.push_back({"PNG, 1.5 MB of " + std::string(type) + " after it", png_with(iend, png_chunk(type, mib)), png, png_said});
    }
    cases.push_back({"PNG, 1.5 MB after IEND", png_with(png_forged.size(), mib), png, png_said});

    // WebP claiming 16383 × 16383 px.
    const std::string webp_said = "a WebP image of 16383 × 16383 px needs more data than the file holds";
    Bytes lossless = image_fixtures::encode_webp(16, 16, std::vector<std::uint8_t>(16 * 16 * 4, 200));
    forged_photos::forge_lossless_webp_size(lossless, 16383, 16383);
    Bytes lossless_tail = lossless;
    lossless_tail.resize(lossless_tail.size() + (280 << 10), 0);
    cases.push_back({"lossless WebP, 280 KB after its RIFF", lossless_tail, webp, webp_said});
    Bytes lossless_chunk = lossless;
    insert_riff_chunk(lossless_chunk, lossless_chunk.size(), "vpAd", 280 << 10);
    cases.push_back({"lossless WebP, 280 KB in an unknown chunk after its image", lossless_chunk, webp, webp_said});
    const Bytes lossy = forged_lossy_webp(16383);
    Bytes lossy_unknown = lossy;
    insert_riff_chunk(lossy_unknown, riff_chunk(lossy_unknown, "ALPH"), "vpAd", 300 << 10);
    cases.push_back({"lossy WebP, 300 KB in an unknown chunk before its image", lossy_unknown, webp, webp_said});
    Bytes lossy_exif = lossy;
    insert_riff_chunk(lossy_exif, lossy_exif.size(), "EXIF", 300 << 10);
    cases.push_back({"lossy WebP, 300 KB of EXIF after its image", lossy_exif, webp, webp_said});
    // The alpha plane's chunk is image data, but of the alpha alone: the colours still need theirs.
    Bytes lossy_alpha = lossy;
    const std::size_t alph = riff_chunk(lossy_alpha, "ALPH");
    const std::uint32_t alph_size = le32(lossy_alpha, alph + 4);
    const std::uint32_t grown = (alph_size + (300 << 10) + 1) / 2 * 2;
    lossy_alpha.insert(lossy_alpha.begin() + std::ptrdiff_t(alph + 8 + (alph_size + 1) / 2 * 2), grown - (alph_size + 1) / 2 * 2, 0);
    put_le(lossy_alpha, alph + 4, grown, 4);
    put_le(lossy_alpha, 4, std::uint32_t(lossy_alpha.size() - 8), 4);
    cases.push_back({"lossy WebP, 300 KB more in its alpha chunk", lossy_alpha, webp, webp_said});

    // BMP of 8000 × 8000 px: 192 MB of rows, 500 KB of RLE.
    const std::string bmp_said = "a BMP image of 8000 × 8000 px needs more data than the file holds";
    auto bmp_gap = [&](std::uint16_t bits, std::uint32_t compression, std::uint32_t palette, std::size_t gap, const Bytes& data) {
        Bytes b = forged_photos::bmp_header(8000, 8000, bits, compression, palette);
        b.resize(b.size() + gap, 0x11);
        const std::uint32_t offset = std::uint32_t(b.size());
        for (int k = 0; k < 4; ++k) b[10 + k] = std::uint8_t(offset >> (8 * k));
        b.insert(b.end(), data.begin(), data.end());
        return b;
    };
    cases.push_back({"24-bit BMP, 6 MB between its header and its rows", bmp_gap(24, 0, 0, 6 << 20, Bytes(48, 0x40)), bmp, bmp_said});
    cases.push_back({"RLE8 BMP, 6 MB between its palette and its data", bmp_gap(8, 1, 256, 6 << 20, {255, 1, 0, 0, 0, 1}), bmp, bmp_said});
    Bytes rle_after = bmp_gap(8, 1, 256, 0, {255, 1, 0, 0, 0, 1});
    rle_after.resize(rle_after.size() + (6 << 20), 0x11);
    cases.push_back({"RLE8 BMP, 6 MB after its end of bitmap", rle_after, bmp, bmp_said});

    reset_peak_resident();
    const std::uint64_t before = peak_resident();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto refused = c.decode(c.bytes);
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error().error.full(), c.said);
    }
    EXPECT_LT(peak_resident(), before + (64u << 20));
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

// Arithmetic-coded noise under frames of up to 16000 × 16000 px, with padding or without: its
// decoder reads zeros past the data, and the rows they give don't repeat as a flat or regular
// picture's do. Refused once that shows, a few rows in, not after the whole frame is allocated;
// progressive noise too, whose data is enough for 64 blocks a bit and which libjpeg keeps whole:
// its top rows are decoded on their own first.
TEST(ForgedHeaders, AnArithmeticFrameWhoseDataEndsEarlyIsRefusedSmall) {
    struct Case {
        const char* name;
        std::uint32_t side;
        bool full_chroma, grey;
        std::uint16_t width, height;
        std::size_t padding;
        bool restart_marker = false;
        bool progressive = false;
    };
    const Case cases[] = {
        {"16 px of 4:2:0 as 3000 × 2000, 4 KB of COM", 16, false, false, 3000, 2000, 4 << 10},
        {"64 px of 4:2:0 as 6000 × 6000", 64, false, false, 6000, 6000, 0},
        {"64 px of 4:2:0 as 16000 × 16000, 12 KB of COM", 64, false, false, 16000, 16000, 12 << 10},
        {"64 px of 4:4:4 as 8000 × 8000, 2 KB of COM", 64, true, false, 8000, 8000, 2 << 10},
        {"64 px of grey as 16000 × 16000", 64, false, true, 16000, 16000, 0},
        // A restart marker where no restart interval is declared: the decoder stops at it.
        {"64 px of 4:2:0 as 8000 × 8000, an RST0 in its data", 64, false, false, 8000, 8000, 0, true},
        {"64 px of progressive 4:2:0 as 8000 × 8000", 64, false, false, 8000, 8000, 0, false, true},
        {"64 px of progressive 4:4:4 as 6000 × 6000, 4 KB of COM", 64, true, false, 6000, 6000, 4 << 10, false, true},
        {"64 px of progressive grey as 16000 × 16000", 64, false, true, 16000, 16000, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::uint32_t channels = c.grey ? 1 : 3;
        codec_fixtures::JpegOptions options;
        options.arithmetic = true;
        options.full_chroma = c.full_chroma;
        options.progressive = c.progressive;
        Bytes jpeg = codec_fixtures::encode_jpeg(forged_photos::noise(std::size_t{c.side} * c.side * channels, 8), c.side, c.side,
                                                 channels, options);
        jpeg = test_support::forged_jpeg_frame(jpeg, c.height, c.width);
        if (c.padding) jpeg = test_support::padded_jpeg(jpeg, test_support::JpegPlace::after_scans, 0xFE, c.padding);
        if (c.restart_marker) {
            // A third of the way into the scan's data, not after a 0xFF.
            std::size_t at = jpeg.size() / 3;
            while (jpeg[at - 1] == 0xFF) ++at;
            jpeg.insert(jpeg.begin() + std::ptrdiff_t(at), {0xFF, 0xD0});
        }
        reset_peak_resident();
        const std::uint64_t before = peak_resident();
        auto refused = decode_jpeg(jpeg);
        const std::uint64_t after = peak_resident();
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error().error.full(),
                  "a frame of " + std::to_string(c.width) + " × " + std::to_string(c.height) + " px needs more data than the file holds");
        EXPECT_LT(after, before + (c.progressive ? 128u << 20 : 32u << 20));
    }
}

// A flat arithmetic-coded frame whose data is followed by a marker libjpeg can't read fails
// before the image its few bytes stand for is allocated.
TEST(ForgedHeaders, AFlatArithmeticFrameFollowedByAnUnknownMarkerFailsSmall) {
    codec_fixtures::JpegOptions options;
    options.arithmetic = true;
    Bytes jpeg = codec_fixtures::encode_jpeg(Bytes(std::size_t{4000} * 3000 * 3, 140), 4000, 3000, 3, options);
    ASSERT_TRUE(decode_jpeg(jpeg));
    jpeg.insert(jpeg.end() - 2, {0xFF, 0x49});
    reset_peak_resident();
    const std::uint64_t before = peak_resident();
    auto failed = decode_jpeg(jpeg);
    const std::uint64_t after = peak_resident();
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().error.full(), "the JPEG data is damaged");
    EXPECT_LT(after, before + (16u << 20));
}

}  // namespace forged_headers_test
}  // namespace vantrel_core::photo::codecs
