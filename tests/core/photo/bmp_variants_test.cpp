// Every kind of BMP a photo may come in, written here byte by byte, decodes to the pixels it was
// written with; cut-off and forged ones are refused or said to be incomplete.
#include "core/photo/codecs.hpp"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "image_fixtures.hpp"

namespace vantrel_core::photo::codecs {
namespace bmp_variants_test {

using Bytes = std::vector<std::uint8_t>;
using Rgb = std::array<std::uint8_t, 3>;

// Seven pixels make most row widths fall short of a multiple of four bytes, so padding comes into
// play: 7 bytes become 8 at 8 bits, 21 become 24 at 24 bits. At 32 bits a row is 28 bytes and
// needs none.
constexpr std::uint32_t W = 7, H = 4;
const std::array<Rgb, 4> colours{Rgb{250, 10, 10}, Rgb{10, 240, 20}, Rgb{30, 40, 230}, Rgb{128, 200, 60}};

// Palette index of each pixel (rows from the top); row 1 is one long run for the RLE coders.
unsigned index_at(std::uint32_t x, std::uint32_t y, unsigned levels = 4) {
    // For the default four levels, row 1 reads 2 2 2 2 2 0 3: a run of five, then a stretch of two
    // that is too short for a literal group. The other rows hold no equal neighbours, for example
    // 0 3 2 1 0 3 2 at the top, so each is one literal group of seven. Changing this pattern
    // changes which branches of rle() are reached.
    if (y == 1 && x < 5) return 2 % levels;
    return (x * 3 + y * 5) % levels;
}

// The casts keep the low bits alone, so a value over 65535 is cut without notice.
void le16(Bytes& b, std::uint32_t v) { b.insert(b.end(), {std::uint8_t(v), std::uint8_t(v >> 8)}); }
void le32(Bytes& b, std::uint32_t v) {
    b.insert(b.end(), {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)});
}

// The Windows information header: 40 bytes, or longer with the bit-field masks (and zeros) after.
Bytes info_header(std::uint32_t size, std::int32_t height, std::uint32_t bits, std::uint32_t compression,
                  std::uint32_t colours_used = 0, std::array<std::uint32_t, 4> masks = {}) {
    // The fields go in file order and must stay so, because the tests patch finished files by byte
    // offset: the width, for example, lies 4 bytes into the header and so at byte 18 of the file.
    Bytes b;
    le32(b, size);
    le32(b, W);
    // A negative height marks rows stored from the top; the cast writes its two's complement, so
    // -4 becomes FC FF FF FF.
    le32(b, static_cast<std::uint32_t>(height));
    le16(b, 1);
    le16(b, bits);
    le32(b, compression);
    le32(b, 0);
    le32(b, 2835);
    le32(b, 2835);
    le32(b, colours_used);
    le32(b, 0);
    // Masks are added while the header has room: a 52-byte header takes three, a 108-byte one
    // takes all four, and a 40-byte one takes none, so there the caller puts them after the
    // header.
    for (int c = 0; c < 4 && b.size() < size; ++c) le32(b, masks[c]);
    // Besides filling long headers with zeros, the resize shortens small ones: a size of 16 keeps
    // the fields up to the bit depth and drops the compression and the colour count.
    b.resize(size, 0);
    return b;
}

// The OS/2 1.x header: 12 bytes with 16-bit sizes.
Bytes core_header(std::uint32_t bits) {
    Bytes b;
    le32(b, 12);
    le16(b, W);
    le16(b, H);
    le16(b, 1);
    le16(b, bits);
    return b;
}

// Entries are stored blue, green, red, with a fourth zero byte in the Windows form and none in the
// OS/2 1.x form. Those past the four test colours are black, so a wrongly read large index shows
// up as a wrong colour.
Bytes palette_bytes(std::size_t entries, std::size_t entry_size) {
    Bytes b;
    for (std::size_t i = 0; i < entries; ++i) {
        const Rgb c = i < colours.size() ? colours[i] : Rgb{0, 0, 0};
        b.insert(b.end(), {c[2], c[1], c[0]});
        if (entry_size == 4) b.push_back(0);
    }
    return b;
}

Bytes file(const Bytes& header, const Bytes& after_header, const Bytes& pixels) {
    Bytes b{'B', 'M'};
    // The file header takes 14 bytes: two letters and three 32-bit values. With a 40-byte header,
    // four palette entries of 4 bytes and four 8-byte rows the total is 102 bytes and the pixels
    // start at 70.
    le32(b, static_cast<std::uint32_t>(14 + header.size() + after_header.size() + pixels.size()));
    le32(b, 0);
    le32(b, static_cast<std::uint32_t>(14 + header.size() + after_header.size()));
    b.insert(b.end(), header.begin(), header.end());
    b.insert(b.end(), after_header.begin(), after_header.end());
    b.insert(b.end(), pixels.begin(), pixels.end());
    return b;
}

// Rows of `bits`-bit pixels, each padded to four bytes, bottom-up unless `top_down`.
Bytes rows(std::uint32_t bits, bool top_down, const std::function<std::uint32_t(std::uint32_t, std::uint32_t)>& pixel) {
    Bytes b;
    // Rounds the row's bits up to whole 32-bit words: 7 pixels of 24 bits are 168 bits, (168 + 31)
    // / 32 gives 6 words, so 24 bytes.
    const std::size_t stride = (W * bits + 31) / 32 * 4;
    for (std::uint32_t r = 0; r < H; ++r) {
        // This has to agree with the sign of the height in the header, or the picture comes out
        // upside down.
        const std::uint32_t y = top_down ? r : H - 1 - r;
        Bytes row(stride, 0);
        for (std::uint32_t x = 0; x < W; ++x) {
            const std::uint32_t v = pixel(x, y);
            if (bits < 8) {
                const std::size_t bit = std::size_t{x} * bits;
                // The leftmost pixel takes the highest bits of its byte. At 2 bits, pixel 1 starts
                // at bit 2 and is shifted by 8 - 2 - 2 = 4; the OR keeps the neighbours already in
                // that byte.
                row[bit / 8] |= std::uint8_t(v << (8 - bits - bit % 8));
            } else {
                for (std::uint32_t k = 0; k < bits / 8; ++k) row[x * (bits / 8) + k] = std::uint8_t(v >> (8 * k));
            }
        }
        b.insert(b.end(), row.begin(), row.end());
    }
    return b;
}

// Both RLE coders: equal neighbours as runs, other stretches of three or more as literal groups.
Bytes rle(bool four) {
    Bytes b;
    for (std::uint32_t r = 0; r < H; ++r) {
        const std::uint32_t y = H - 1 - r;
        std::uint32_t x = 0;
        while (x < W) {
            std::uint32_t run = 1;
            while (x + run < W && index_at(x + run, y) == index_at(x, y)) ++run;
            if (run >= 2) {
                const unsigned v = index_at(x, y);
                // A run is a count and a byte; for RLE4 that byte holds two alternating pixels, so
                // the same index goes into both halves.
                b.insert(b.end(), {std::uint8_t(run), std::uint8_t(four ? v << 4 | v : v)});
                x += run;
                continue;
            }
            // Grows the literal stretch until the next two pixels are equal, which leaves that
            // pair to start a run on the next pass.
            std::uint32_t n = 1;
            while (x + n < W && !(x + n + 1 < W && index_at(x + n, y) == index_at(x + n + 1, y))) ++n;
            // After a zero byte the counts 0, 1 and 2 mean end of line, end of image and a jump,
            // so a literal group can't be shorter than three. One or two pixels are written as
            // runs of length one instead.
            if (n < 3) {
                for (std::uint32_t i = 0; i < n; ++i) {
                    const unsigned v = index_at(x + i, y);
                    b.insert(b.end(), {1, std::uint8_t(four ? v << 4 : v)});
                }
            } else {
                b.insert(b.end(), {0, std::uint8_t(n)});
                Bytes group;
                for (std::uint32_t i = 0; i < n; ++i) {
                    const unsigned v = index_at(x + i, y);
                    if (!four) group.push_back(std::uint8_t(v));
                    else if (i % 2 == 0) group.push_back(std::uint8_t(v << 4));
                    else group.back() |= std::uint8_t(v);
                }
                // Literal groups must fill a whole number of 16-bit words. Seven RLE8 pixels are 7
                // bytes and get one more; seven RLE4 pixels pack into 4 bytes and need nothing.
                if (group.size() % 2) group.push_back(0);
                b.insert(b.end(), group.begin(), group.end());
            }
            x += n;
        }
        // The last row ends with the end-of-image code 0 1, the others with the end-of-line code 0
        // 0.
        b.insert(b.end(), {0, std::uint8_t(r + 1 == H ? 1 : 0)});
    }
    return b;
}

// A colour as a bit field of `bits` bits and what it stands for in 8 bits.
std::uint32_t quantised(std::uint8_t c, unsigned bits) { return (c * ((1u << bits) - 1) + 127) / 255; }
// Gives the 8-bit value a decoder should reach after the loss of precision: 250 in 5 bits is 30,
// and 30 expands to 247. With 8 bits the value comes back unchanged, so one formula serves the
// wide formats too.
std::uint8_t expanded(std::uint8_t c, unsigned bits) {
    const unsigned top = (1u << bits) - 1;
    return std::uint8_t((quantised(c, bits) * 255 + top / 2) / top);
}

// Places the reduced channels at their shifts. Colour 250, 10, 10 as 5-6-5 gives 30, 2 and 1,
// which pack to 0xF041. The shifts must match the masks the header declares.
std::uint32_t packed(Rgb c, std::array<unsigned, 3> bits, std::array<unsigned, 3> shifts) {
    std::uint32_t v = 0;
    for (int k = 0; k < 3; ++k) v |= quantised(c[k], bits[k]) << shifts[k];
    return v;
}

// A file together with what is needed to work out its expected pixels; the pixels themselves are
// recomputed from index_at() rather than stored.
struct Variant {
    std::string name;
    Bytes bytes;
    // The colour each pixel was written with (per channel bits, 8 unless a bit field is narrower).
    std::array<unsigned, 3> bits{8, 8, 8};
    // Must equal the number of levels the pixels were drawn with: 2 for the 1-bit files, where
    // index_at() takes its values modulo 2.
    unsigned levels = 4;
    // Whether the decoded image is expected to have an alpha channel in its layout.
    bool alpha = false;
};

std::vector<Variant> variants() {
    std::vector<Variant> v;
    // The inner lambda copies levels, so it stays valid after pal has returned.
    auto pal = [](unsigned levels) { return [levels](std::uint32_t x, std::uint32_t y) { return index_at(x, y, levels); }; };
    // Serves both 24 and 32 bits: rows() writes the low byte first, which gives blue, green, red,
    // and at 32 bits a fourth byte of zero.
    auto bgr = [](std::uint32_t x, std::uint32_t y) {
        const Rgb c = colours[index_at(x, y)];
        return std::uint32_t{c[2]} | std::uint32_t{c[1]} << 8 | std::uint32_t{c[0]} << 16;
    };
    auto p555 = [](std::uint32_t x, std::uint32_t y) { return packed(colours[index_at(x, y)], {5, 5, 5}, {10, 5, 0}); };
    auto p565 = [](std::uint32_t x, std::uint32_t y) { return packed(colours[index_at(x, y)], {5, 6, 5}, {11, 5, 0}); };
    const std::array<std::uint32_t, 4> m565{0xF800, 0x07E0, 0x001F, 0};
    const std::array<std::uint32_t, 4> m888{0xFF0000, 0xFF00, 0xFF, 0};
    // Red in the low byte, alpha in the high one: masks, not byte order, decide.
    const std::array<std::uint32_t, 4> mabgr{0xFF, 0xFF00, 0xFF0000, 0xFF000000};
    auto abgr = [](std::uint32_t x, std::uint32_t y) {
        const Rgb c = colours[index_at(x, y)];
        return std::uint32_t{c[0]} | std::uint32_t{c[1]} << 8 | std::uint32_t{c[2]} << 16 | 0xFF000000u;
    };

    v.push_back({"1-bit palette", file(info_header(40, H, 1, 0), palette_bytes(2, 4), rows(1, false, pal(2))), {8, 8, 8}, 2});
    v.push_back({"2-bit palette", file(info_header(40, H, 2, 0), palette_bytes(4, 4), rows(2, false, pal(4)))});
    v.push_back({"4-bit palette", file(info_header(40, H, 4, 0), palette_bytes(16, 4), rows(4, false, pal(4)))});
    v.push_back({"8-bit palette", file(info_header(40, H, 8, 0), palette_bytes(256, 4), rows(8, false, pal(4)))});
    v.push_back({"8-bit palette of 4 colours", file(info_header(40, H, 8, 0, 4), palette_bytes(4, 4), rows(8, false, pal(4)))});
    // The negative height and the top_down argument go together; the decoded picture must be the
    // same as for the bottom-up file before it.
    v.push_back({"8-bit top-down", file(info_header(40, -std::int32_t(H), 8, 0, 4), palette_bytes(4, 4), rows(8, true, pal(4)))});
    v.push_back({"RLE8", file(info_header(40, H, 8, 1, 4), palette_bytes(4, 4), rle(false))});
    v.push_back({"RLE4", file(info_header(40, H, 4, 2, 4), palette_bytes(4, 4), rle(true))});
    v.push_back({"16-bit 555", file(info_header(40, H, 16, 0), {}, rows(16, false, p555)), {5, 5, 5}});
    // Pixels of 16 bits don't index a palette, yet one may sit between header and pixels. The
    // pixel offset from file() has to be followed, or the palette's 16 bytes would be read as
    // pixels.
    v.push_back({"16-bit with a palette", file(info_header(40, H, 16, 0, 4), palette_bytes(4, 4), rows(16, false, p555)), {5, 5, 5}});
    Bytes masks565;
    for (int c = 0; c < 3; ++c) le32(masks565, m565[c]);
    v.push_back({"16-bit 565 bit fields", file(info_header(40, H, 16, 3), masks565, rows(16, false, p565)), {5, 6, 5}});
    // From 52 bytes on the masks are part of the header, so nothing follows it; the 40-byte header
    // above has the same masks after it.
    v.push_back({"16-bit 565, 52-byte header", file(info_header(52, H, 16, 3, 0, m565), {}, rows(16, false, p565)), {5, 6, 5}});
    v.push_back({"16-bit 565, version 4 header", file(info_header(108, H, 16, 3, 0, m565), {}, rows(16, false, p565)), {5, 6, 5}});
    v.push_back({"24-bit", file(info_header(40, H, 24, 0), {}, rows(24, false, bgr))});
    v.push_back({"24-bit top-down", file(info_header(40, -std::int32_t(H), 24, 0), {}, rows(24, true, bgr))});
    v.push_back({"24-bit with a palette", file(info_header(40, H, 24, 0, 4), palette_bytes(4, 4), rows(24, false, bgr))});
    v.push_back({"32-bit", file(info_header(40, H, 32, 0), {}, rows(32, false, bgr))});
    Bytes masks888;
    for (int c = 0; c < 3; ++c) le32(masks888, m888[c]);
    v.push_back({"32-bit bit fields", file(info_header(40, H, 32, 3), masks888, rows(32, false, bgr))});
    Bytes masks_abgr;
    for (int c = 0; c < 4; ++c) le32(masks_abgr, mabgr[c]);
    v.push_back({"32-bit alpha bit fields", file(info_header(40, H, 32, 6), masks_abgr, rows(32, false, abgr)), {8, 8, 8}, 4, true});
    v.push_back({"32-bit, version 5 header with alpha", file(info_header(124, H, 32, 3, 0, mabgr), {}, rows(32, false, abgr)), {8, 8, 8}, 4, true});
    v.push_back({"OS/2 1.x 1-bit", file(core_header(1), palette_bytes(2, 3), rows(1, false, pal(2))), {8, 8, 8}, 2});
    v.push_back({"OS/2 1.x 8-bit", file(core_header(8), palette_bytes(256, 3), rows(8, false, pal(4)))});
    v.push_back({"OS/2 1.x 24-bit", file(core_header(24), {}, rows(24, false, bgr))});
    v.push_back({"OS/2 2.x 4-bit", file(info_header(64, H, 4, 0, 4), palette_bytes(4, 4), rows(4, false, pal(4)))});
    v.push_back({"OS/2 2.x RLE8", file(info_header(64, H, 8, 1, 4), palette_bytes(4, 4), rle(false))});
    // The shortened header has no colour count, so the palette is the full 256 entries that 8 bits
    // imply.
    v.push_back({"OS/2 2.x 8-bit, 16-byte header", file(info_header(16, H, 8, 0), palette_bytes(256, 4), rows(8, false, pal(4)))});
    return v;
}

TEST(BmpVariants, EveryVariantDecodesToThePixelsItWasWrittenWith) {
    for (const Variant& v : variants()) {
        SCOPED_TRACE(v.name);
        bool incomplete = false;
        auto decoded = decode_bmp(v.bytes, &incomplete);
        ASSERT_TRUE(decoded) << decoded.error().error.full();
        EXPECT_FALSE(incomplete);
        ASSERT_EQ(decoded->width, W);
        ASSERT_EQ(decoded->height, H);
        // Palette, bit-field and true-colour files are compared in one layout, four bytes a pixel,
        // whatever layout the decoder chose.
        const image::Image rgba = image::to_rgba8(*decoded);
        const auto& s = rgba.as<std::uint8_t>();
        for (std::uint32_t y = 0; y < H; ++y)
            for (std::uint32_t x = 0; x < W; ++x) {
                // The expected colour is reduced to the variant's channel widths before comparing;
                // the tolerance of one leaves room for a decoder that rounds the expansion
                // differently.
                const Rgb c = colours[index_at(x, y, v.levels)];
                const std::size_t at = (std::size_t{y} * W + x) * 4;
                for (int k = 0; k < 3; ++k)
                    EXPECT_NEAR(s[at + k], expanded(c[k], v.bits[k]), 1) << "pixel " << x << "," << y << " channel " << k;
                EXPECT_EQ(s[at + 3], 255);
            }
        EXPECT_EQ(decoded->layout == image::Layout::Rgba8, v.alpha);
    }
}

TEST(BmpVariants, AlphaIsKeptAndAnAlphaNeverWrittenMeansOpaque) {
    const std::array<std::uint32_t, 4> masks{0xFF0000, 0xFF00, 0xFF, 0xFF000000};
    // Red, green and blue are 0x33, 0x66 and 0x99 throughout; odd columns have alpha 128 and even
    // ones 0, so zero alpha occurs beside a used alpha channel.
    const auto half = [](std::uint32_t x, std::uint32_t) { return 0x00336699u | (x % 2 ? 0x80000000u : 0u); };
    const auto none = [](std::uint32_t, std::uint32_t) { return 0x00336699u; };
    auto translucent = decode_bmp(file(info_header(124, H, 32, 3, 0, masks), {}, rows(32, false, half)));
    ASSERT_TRUE(translucent);
    // Samples 3 and 7 are the alphas of the first two pixels. A zero stays zero here because other
    // pixels show that the channel is in use.
    EXPECT_EQ(translucent->as<std::uint8_t>()[3], 0);
    EXPECT_EQ(translucent->as<std::uint8_t>()[7], 128);
    // The same header and mask with alpha zero in all pixels: the channel counts as unused and the
    // result is opaque instead of invisible.
    auto opaque = decode_bmp(file(info_header(124, H, 32, 3, 0, masks), {}, rows(32, false, none)));
    ASSERT_TRUE(opaque);
    EXPECT_EQ(opaque->as<std::uint8_t>()[3], 255);
    EXPECT_EQ(opaque->as<std::uint8_t>()[0], 0x33);
}

TEST(BmpVariants, CutOffAndForgedFilesAreRefusedOrIncomplete) {
    const auto pal = [](std::uint32_t x, std::uint32_t y) { return index_at(x, y); };
    const Bytes whole = file(info_header(40, H, 8, 0, 4), palette_bytes(4, 4), rows(8, false, pal));
    // The last row's padding may be missing and the photo is whole; a byte of its pixels missing
    // leaves that row, the top one as the rows are stored, missing. Below half its rows it is
    // refused.
    Bytes unpadded = whole;
    unpadded.resize(whole.size() - 1);
    bool incomplete = false;
    EXPECT_TRUE(decode_bmp(unpadded, &incomplete));
    EXPECT_FALSE(incomplete);
    Bytes cut = whole;
    cut.resize(whole.size() - 2);
    auto missing_row = decode_bmp(cut, &incomplete);
    ASSERT_TRUE(missing_row) << missing_row.error().error.full();
    EXPECT_TRUE(incomplete);
    const auto& px = missing_row->as<std::uint8_t>();
    // Pixel 0 of this row was still in the file, yet it is mid-grey like the last one: a row that
    // isn't whole is filled as a unit, not up to the cut.
    EXPECT_EQ(px[0], 128);
    EXPECT_EQ(px[(W - 1) * 3 + 2], 128);
    auto complete = decode_bmp(whole);
    ASSERT_TRUE(complete);
    EXPECT_TRUE(std::equal(px.begin() + W * 3, px.end(), complete->as<std::uint8_t>().begin() + W * 3));
    Bytes below_half = whole;
    // Takes away three stored rows of 8 bytes, leaving one row of four.
    below_half.resize(whole.size() - 3 * 8);
    auto refused = decode_bmp(below_half);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().error.full(), "a BMP image of 7 × 4 px needs more data than the file holds");

    // 70 bytes claiming 16384 × 16384 px.
    Bytes forged = file(info_header(40, 16384, 24, 0), {}, Bytes(16, 0x40));
    // Bytes 18 to 21 hold the width, lowest byte first, so 0x40 in the second makes 0x4000 =
    // 16384.
    forged[18] = 0, forged[19] = 0x40, forged[20] = 0, forged[21] = 0;
    ASSERT_EQ(forged.size(), 70u);
    auto huge = decode_bmp(forged);
    ASSERT_FALSE(huge);
    EXPECT_EQ(huge.error().error.full(), "a BMP image of 16384 × 16384 px needs more data than the file holds");
    // The data is one run of 255 pixels and the end-of-image code, far too little for the claimed
    // size even though RLE data has no fixed length.
    Bytes forged_rle = file(info_header(40, 16384, 8, 1, 4), palette_bytes(4, 4), Bytes{255, 1, 0, 1});
    forged_rle[18] = 0, forged_rle[19] = 0x40, forged_rle[20] = 0, forged_rle[21] = 0;
    auto huge_rle = decode_bmp(forged_rle);
    ASSERT_FALSE(huge_rle);
    EXPECT_EQ(huge_rle.error().error.full(), "a BMP image of 16384 × 16384 px needs more data than the file holds");

    // RLE data that stops before the image ends: what it holds, said incomplete.
    Bytes rle_data = rle(false);
    // The stream is 44 bytes, and its first 22 hold the bottom two rows complete, up to just
    // before the second row's end-of-line code.
    rle_data.resize(rle_data.size() / 2);
    // An earlier call left this true; clearing it makes sure the check below sees the result of
    // this decode.
    incomplete = false;
    auto partial = decode_bmp(file(info_header(40, H, 8, 1, 4), palette_bytes(4, 4), rle_data), &incomplete);
    ASSERT_TRUE(partial) << partial.error().error.full();
    EXPECT_TRUE(incomplete);

    struct Case {
        const char* name;
        Bytes bytes;
        const char* text;
    };
    Bytes past_end = whole;
    // Bytes 10 and 11 are the low half of the pixel offset, which becomes 65535 in a file of 102
    // bytes.
    past_end[10] = 0xFF, past_end[11] = 0xFF;
    Bytes no_width = whole;
    no_width[18] = no_width[19] = no_width[20] = no_width[21] = 0;
    // Apart from the first, each case breaks or picks a single property. The 64-bit one carries
    // its full 224 bytes of pixels, so the depth and not a lack of data refuses it. Compression 3
    // means Huffman in the 64-byte OS/2 header but bit fields in the Windows ones. The last file
    // is 18 bytes long and declares a 40-byte header.
    const Case cases[] = {
        {"pixel data past the end", past_end, "the BMP pixel data is out of place"},
        {"no width", no_width, "the BMP image has no pixels"},
        {"64-bit", file(info_header(40, H, 64, 0), {}, Bytes(W * H * 8, 0)), "BMP images of 64 bits per pixel are not supported"},
        {"OS/2 Huffman", file(info_header(64, H, 1, 3), palette_bytes(2, 4), Bytes(64, 0)), "OS/2 BMP images with Huffman coding are not supported"},
        {"header past the end", Bytes{'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0}, "the BMP header is damaged"},
    };
    for (const Case& c : cases) {
        auto r = decode_bmp(c.bytes);
        ASSERT_FALSE(r) << c.name;
        EXPECT_EQ(r.error().error.full(), c.text) << c.name;
    }
}

}  // namespace bmp_variants_test
}  // namespace vantrel_core::photo::codecs
