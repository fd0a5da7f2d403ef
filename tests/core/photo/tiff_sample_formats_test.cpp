// TIFFs of every integer depth from 8 to 16 bits (packed or not), 32-bit integers and 16-, 32-
// and 64-bit floats, interleaved, in planes or in tiles, decode to the samples written.
#include "core/photo/codecs.hpp"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "base/half.hpp"
#include "fixtures/forged_photos.hpp"
#include "support/temp_folder.hpp"

namespace vantrel_core::photo::codecs {
namespace tiff_sample_formats_test {

using Bytes = std::vector<std::uint8_t>;
// The sizes are chosen so that rows and blocks end unevenly. A grey 10-bit row takes 190 bits and
// ends inside its 24th byte, 19 columns need a second 16-wide tile that holds only 3 of them, and
// 6 rows at 4 to a strip leave a short last strip.
constexpr std::uint32_t W = 19, H = 6;

// One layout to write and decode. row() and write() build the file from it, and the test derives
// the expected samples from the same fields, so a new kind needs only a new table line within the
// limits noted below.
struct Kind {
    const char* name;
    std::uint16_t photometric;
    // A count of 2 or 4 makes write() declare the last sample as alpha; 1 and 3 are colours alone.
    std::uint16_t spp;
    // Integer kinds may go up to 32 bits; other depths than whole bytes are packed by row() bit by
    // bit.
    std::uint16_t bits;
    std::uint16_t format = SAMPLEFORMAT_UINT;
    std::uint16_t planar = PLANARCONFIG_CONTIG;
    // Tiles need a depth of whole bytes, because write() computes the tile's pixel size as bits /
    // 8.
    bool tiled = false;
};

// Sample `c` of pixel `i` as a fraction of full scale; floats also go past 0 … 1.
double value(std::size_t i, std::uint16_t c, bool floats) {
    // The pattern depends on both pixel and sample, so a swapped channel, a shifted row or a
    // misplaced tile shows up as a wrong value. The result lies in 0 … 1, with 1 excluded.
    const double v = std::fmod(i * 0.037 + c * 0.29, 1.0);
    // Every seventh pixel is stretched to -0.4 … 1.6. Pixel 3 of sample 0 goes from 0.111 to
    // -0.178, and pixel 24 from 0.888 to 1.376. Integer kinds must not get these, since code()
    // expects a fraction within 0 … 1.
    return floats && i % 7 == 3 ? v * 2 - 0.4 : v;
}

// The nearest integer level: 0.037 at 10 bits is 0.037 * 1023 = 37.85, so 38. The shift is done in
// 64 bits so that a depth of 32 does not overflow.
std::uint64_t code(double v, std::uint16_t bits) { return std::llround(v * double((std::uint64_t{1} << bits) - 1)); }

// One plane's or all samples' row of pixels, packed as TIFF stores them (most significant bit first).
Bytes row(const Kind& k, std::uint32_t y, std::uint16_t plane) {
    const bool floats = k.format == SAMPLEFORMAT_IEEEFP;
    // In separate planes a row holds one sample per pixel, and `plane` says which; interleaved
    // rows ignore `plane`.
    const std::uint16_t per_pixel = k.planar == PLANARCONFIG_SEPARATE ? 1 : k.spp;
    // Rounded up to whole bytes, since each TIFF row starts on a byte boundary: RGB 12-bit is 19 *
    // 3 * 12 = 684 bits, so 86 bytes with 4 padding bits left at zero.
    Bytes out((std::size_t{W} * per_pixel * k.bits + 7) / 8, 0);
    std::size_t bit = 0;
    for (std::uint32_t x = 0; x < W; ++x)
        for (std::uint16_t s = 0; s < per_pixel; ++s) {
            const std::uint16_t c = k.planar == PLANARCONFIG_SEPARATE ? plane : s;
            const double v = value(std::size_t{y} * W + x, c, floats);
            // Used only by the whole-byte branches, where `bit` is always a multiple of 8.
            const std::size_t at = bit / 8;
            if (floats && k.bits == 16) {
                const std::uint16_t h = base::float_to_half(float(v));
                std::memcpy(&out[at], &h, 2);
            } else if (floats && k.bits == 32) {
                const float f = float(v);
                std::memcpy(&out[at], &f, 4);
            } else if (floats) {
                std::memcpy(&out[at], &v, 8);
            } else if (k.bits % 8 == 0) {
                const std::uint64_t n = code(v, k.bits);
                std::memcpy(&out[at], &n, k.bits / 8);  // little-endian machine, as libtiff writes
            } else {
                const std::uint64_t n = code(v, k.bits);
                // Highest bit first into the next free position. At 12 bits the second sample
                // starts at bit 12, so its top bit is 0x80 >> 4 = 0x08 of byte 1, sharing that
                // byte with the end of the first sample. The |= relies on the buffer starting at
                // zero.
                for (int b = k.bits - 1; b >= 0; --b, ++bit)
                    if (n >> b & 1) out[bit / 8] |= std::uint8_t(0x80 >> bit % 8);
                // The loop above has already advanced `bit`, so the common step below must be
                // skipped or every packed sample would be followed by a gap.
                continue;
            }
            bit += k.bits;
        }
    return out;
}

// Writes the pattern of row() as a TIFF at `path`, replacing what was there, and returns the
// file's bytes. The fields come before any pixel data because libtiff lays out strips and tiles
// from them.
Bytes write(const std::filesystem::path& path, const Kind& k) {
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, W);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, H);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, k.spp);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, k.bits);
    TIFFSetField(tiff, TIFFTAG_SAMPLEFORMAT, k.format);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, k.photometric);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, k.planar);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
    if (k.spp == 2 || k.spp == 4) {
        const std::uint16_t extra = EXTRASAMPLE_UNASSALPHA;
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, &extra);
    }
    const std::uint16_t planes = k.planar == PLANARCONFIG_SEPARATE ? k.spp : 1;
    if (k.tiled) {
        TIFFSetField(tiff, TIFFTAG_TILEWIDTH, 16);
        TIFFSetField(tiff, TIFFTAG_TILELENGTH, 16);
        // Bytes from one pixel to the next within a tile: 6 for interleaved RGB at 16 bits.
        const std::size_t pixel = std::size_t{k.bits} / 8u * (planes == 1 ? k.spp : 1);
        for (std::uint16_t p = 0; p < planes; ++p)
            for (std::uint32_t tx = 0; tx < W; tx += 16) {
                // libtiff takes a full tile even at the image's edge. The second tile gets 3
                // columns of pixels, and both get 6 of their 16 rows; the rest stays zero and lies
                // outside the image.
                Bytes tile(16 * 16 * pixel, 0);
                for (std::uint32_t y = 0; y < H; ++y) {
                    const Bytes r = row(k, y, p);
                    const std::uint32_t w = std::min<std::uint32_t>(16, W - tx);
                    // Source and target have different strides: the row is 19 pixels wide, the
                    // tile 16.
                    std::memcpy(&tile[y * 16 * pixel], &r[tx * pixel], w * pixel);
                }
                TIFFWriteTile(tiff, tile.data(), tx, 0, 0, p);
            }
    } else {
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 4);
        // One whole plane after another, rows in ascending order, because libtiff cannot jump
        // about between rows inside a compressed strip.
        for (std::uint16_t p = 0; p < planes; ++p)
            for (std::uint32_t y = 0; y < H; ++y) {
                Bytes r = row(k, y, p);
                TIFFWriteScanline(tiff, r.data(), y, p);
            }
    }
    // Closing flushes the last strip and writes the directory, so the file can be read back only
    // after it.
    TIFFClose(tiff);
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

TEST(TiffSampleFormats, EveryDepthAndFormatDecodesToTheSamplesWritten) {
    test_support::TempFolder folder;
    const Kind kinds[] = {
        {"grey 10-bit", PHOTOMETRIC_MINISBLACK, 1, 10},
        {"grey 12-bit", PHOTOMETRIC_MINISBLACK, 1, 12},
        {"RGB 12-bit", PHOTOMETRIC_RGB, 3, 12},
        {"RGB 14-bit", PHOTOMETRIC_RGB, 3, 14},
        {"RGBA 12-bit", PHOTOMETRIC_RGB, 4, 12},
        {"RGB 12-bit in planes", PHOTOMETRIC_RGB, 3, 12, SAMPLEFORMAT_UINT, PLANARCONFIG_SEPARATE},
        {"grey 16-bit", PHOTOMETRIC_MINISBLACK, 1, 16},
        {"grey 16-bit, white is zero", PHOTOMETRIC_MINISWHITE, 1, 16},
        {"RGB 16-bit", PHOTOMETRIC_RGB, 3, 16},
        {"RGB 16-bit in planes", PHOTOMETRIC_RGB, 3, 16, SAMPLEFORMAT_UINT, PLANARCONFIG_SEPARATE},
        {"RGB 16-bit in tiles", PHOTOMETRIC_RGB, 3, 16, SAMPLEFORMAT_UINT, PLANARCONFIG_CONTIG, true},
        {"RGB 8-bit in planes", PHOTOMETRIC_RGB, 3, 8, SAMPLEFORMAT_UINT, PLANARCONFIG_SEPARATE},
        {"RGB 32-bit integers", PHOTOMETRIC_RGB, 3, 32},
        {"grey 16-bit float", PHOTOMETRIC_MINISBLACK, 1, 16, SAMPLEFORMAT_IEEEFP},
        {"RGB 16-bit float", PHOTOMETRIC_RGB, 3, 16, SAMPLEFORMAT_IEEEFP},
        {"grey 32-bit float", PHOTOMETRIC_MINISBLACK, 1, 32, SAMPLEFORMAT_IEEEFP},
        {"grey and alpha 32-bit float", PHOTOMETRIC_MINISBLACK, 2, 32, SAMPLEFORMAT_IEEEFP},
        {"RGB 32-bit float", PHOTOMETRIC_RGB, 3, 32, SAMPLEFORMAT_IEEEFP},
        {"RGBA 32-bit float in planes", PHOTOMETRIC_RGB, 4, 32, SAMPLEFORMAT_IEEEFP, PLANARCONFIG_SEPARATE},
        {"RGB 32-bit float in tiles", PHOTOMETRIC_RGB, 3, 32, SAMPLEFORMAT_IEEEFP, PLANARCONFIG_CONTIG, true},
        {"RGB 64-bit float", PHOTOMETRIC_RGB, 3, 64, SAMPLEFORMAT_IEEEFP},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        const Bytes file = write(folder / "t.tif", k);
        auto decoded = decode_tiff(file);
        ASSERT_TRUE(decoded) << decoded.error().error.full();
        ASSERT_EQ(decoded->width, W);
        ASSERT_EQ(decoded->height, H);
        const bool floats = k.format == SAMPLEFORMAT_IEEEFP;
        const bool grey = k.photometric != PHOTOMETRIC_RGB;
        const std::uint16_t colours = grey ? 1 : 3;
        const bool alpha = k.spp > colours;
        const bool invert = k.photometric == PHOTOMETRIC_MINISWHITE;
        // Taken from the layout the decoder chose, and used as the stride below; the check after
        // the loops compares it with the number the kind should give.
        const std::size_t channels = image::channels(decoded->layout);
        for (std::size_t i = 0; i < std::size_t{W} * H; ++i)
            for (std::size_t c = 0; c < channels; ++c) {
                // Float grey is spread to RGB; alpha follows the colours.
                const std::uint16_t source = floats && grey ? (c < 3 ? 0 : 1) : static_cast<std::uint16_t>(c);
                const double v = value(i, source, floats);
                if (floats) {
                    // A half float has 11 significant bits, so its rounding error grows with the
                    // value: up to about 0.0005 between 1 and 2. The wider formats are all
                    // compared as 32-bit floats, where 1e-6 is ample for values below 1.6.
                    const double precision = k.bits == 16 ? 1e-3 * std::max(1.0, std::abs(v)) : 1e-6;
                    ASSERT_NEAR(decoded->as<float>()[i * channels + c], invert ? 1 - v : v, precision) << i << "/" << c;
                } else if (k.bits == 8) {
                    // Eight-bit samples must come through unchanged, hence no tolerance.
                    ASSERT_NEAR(decoded->as<std::uint8_t>()[i * channels + c], double(code(v, 8)), 0.0) << i << "/" << c;
                } else {
                    // Scaled to 16 bits: within one 16-bit level of the written fraction (32-bit
                    // integers keep their top 16 bits).
                    const double want = (invert ? 1 - v : v) * 65535;
                    // Compared with the rounded level in the file, not with the ideal fraction.
                    // For 0.037 at 10 bits the file holds 38, which is 2434.3 of 65535, while the
                    // fraction itself would give 2424.8 and miss the tolerance of 1. `want` only
                    // appears in the failure message.
                    const double written = double(code(v, k.bits)) / double((std::uint64_t{1} << k.bits) - 1) * 65535;
                    ASSERT_NEAR(decoded->as<std::uint16_t>()[i * channels + c], invert ? 65535 - written : written, 1.0)
                        << i << "/" << c << " want " << want;
                }
            }
        // Integer grey keeps its single channel, while float grey is widened to three; alpha adds
        // one in either case.
        EXPECT_EQ(channels, floats ? (alpha ? 4u : 3u) : std::size_t(colours + (alpha ? 1 : 0)));
    }
}

// Floats outside 0 … 1 are clamped when the photo becomes 8-bit.
TEST(TiffSampleFormats, FloatsAreClampedIntoEightBits) {
    test_support::TempFolder folder;
    const Bytes file = write(folder / "f.tif", {"RGB 32-bit float", PHOTOMETRIC_RGB, 3, 32, SAMPLEFORMAT_IEEEFP});
    auto decoded = decode_tiff(file);
    ASSERT_TRUE(decoded);
    const image::Image rgba = image::to_rgba8(*decoded);
    for (std::size_t i = 0; i < std::size_t{W} * H; ++i)
        for (std::uint16_t c = 0; c < 3; ++c) {
            // Pixel 3's red of -0.178 must become 0, and pixel 24's 1.376 must become 255. The
            // 0.51 below allows rounding to the nearest level but not truncation.
            const double v = std::clamp(value(i, c, true), 0.0, 1.0);
            EXPECT_NEAR(rgba.as<std::uint8_t>()[i * 4 + c], v * 255, 0.51) << i;
        }
}

// What a TIFF says of its samples, read as it says it or as the format's readers assume when it
// says nothing: no PhotometricInterpretation is black at zero (grey) or RGB at every depth, and
// associated alpha's colours are divided by it again.
TEST(TiffSampleFormats, PhotometricDefaultAndAssociatedAlpha) {
    test_support::TempFolder folder;
    struct Case {
        const char* name;
        std::uint16_t spp, bits;
        std::uint16_t alpha;  // the extra sample's kind, 0 for none
        bool drop_photometric;
        // In the file's own depth. With associated alpha the colours are already multiplied: 100
        // at alpha 128 comes back as 100 * 255 / 128 = 199. The 16-bit cases are the 8-bit values
        // times 257, and a 4-bit 3 is 3 * 17 = 51.
        std::vector<std::uint16_t> written;  // one pixel's samples, repeated
        std::array<int, 4> expected;        // 8-bit RGBA
    };
    const Case cases[] = {
        {"grey 1-bit without photometric", 1, 1, 0, true, {1}, {255, 255, 255, 255}},
        {"grey 4-bit without photometric", 1, 4, 0, true, {3}, {51, 51, 51, 255}},
        {"grey 8-bit without photometric", 1, 8, 0, true, {40}, {40, 40, 40, 255}},
        {"grey 16-bit without photometric", 1, 16, 0, true, {40 * 257}, {40, 40, 40, 255}},
        {"RGB 8-bit without photometric", 3, 8, 0, true, {200, 100, 50}, {200, 100, 50, 255}},
        {"RGBA 8-bit, associated alpha", 4, 8, EXTRASAMPLE_ASSOCALPHA, false, {100, 50, 25, 128}, {199, 100, 50, 128}},
        {"RGBA 16-bit, associated alpha", 4, 16, EXTRASAMPLE_ASSOCALPHA, false, {25700, 12850, 6425, 32896}, {199, 100, 50, 128}},
        {"RGBA 8-bit, unassociated alpha", 4, 8, EXTRASAMPLE_UNASSALPHA, false, {200, 100, 50, 128}, {200, 100, 50, 128}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        constexpr std::uint32_t side = 8;
        Bytes file = forged_photos::written_tiff(folder / "t.tif", [&](TIFF* tiff) {
            TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, side);
            TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, side);
            TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, c.spp);
            TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, c.bits);
            // Always written at first, even for the cases without it; the field is taken out of
            // the finished bytes further down.
            TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, c.spp >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK);
            TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
            TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, side);
            if (c.alpha) TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, &c.alpha);
            // The strip size follows from the fields set above, so it must be asked for after
            // them. With `side` rows to a strip, this one strip holds the whole image.
            Bytes strip(static_cast<std::size_t>(TIFFStripSize(tiff)), 0);
            const std::size_t row_bits = std::size_t{side} * c.spp * c.bits, row_bytes = (row_bits + 7) / 8;
            for (std::uint32_t y = 0; y < side; ++y)
                for (std::size_t i = 0; i < std::size_t{side} * c.spp; ++i) {
                    const std::uint32_t v = c.written[i % c.spp];
                    if (c.bits == 16) {
                        std::memcpy(&strip[y * row_bytes + i * 2], &v, 2);
                    } else {
                        const std::size_t bit = i * c.bits;
                        // Again highest bit first. The second 4-bit sample, 3, starts at bit 4 and
                        // sets bits 6 and 7, so two such samples give the byte 0x33. Eight-bit
                        // samples take this path too and land as plain bytes.
                        for (int b = c.bits - 1; b >= 0; --b)
                            if (v >> b & 1) strip[y * row_bytes + (bit + c.bits - 1 - b) / 8] |= std::uint8_t(0x80 >> (bit + c.bits - 1 - b) % 8);
                    }
                }
            TIFFWriteEncodedStrip(tiff, 0, strip.data(), static_cast<tmsize_t>(strip.size()));
        });
        // Threshholding keeps the directory in order in place of the tag.
        if (c.drop_photometric) forged_photos::rename_tiff_field(file, TIFFTAG_PHOTOMETRIC, TIFFTAG_THRESHHOLDING);
        auto decoded = decode_tiff(file);
        ASSERT_TRUE(decoded) << decoded.error().error.full();
        const image::Image rgba = image::to_rgba8(*decoded);
        // The first and the last pixel are enough, since all pixels are alike; the last one also
        // depends on the row stride being right.
        for (std::size_t i : {std::size_t{0}, rgba.as<std::uint8_t>().size() - 4})
            for (int k = 0; k < 4; ++k) EXPECT_NEAR(rgba.as<std::uint8_t>()[i + k], c.expected[k], 1) << "channel " << k;
    }
}

}  // namespace tiff_sample_formats_test
}  // namespace vantrel_core::photo::codecs
