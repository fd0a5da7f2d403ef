/*
 * Checks the unpackers that turn packed bits into 16-bit samples or floats, by worked bytes and
 * against randomly filled streams. The same bytes go through a strip form that decodes the whole
 * buffer, a row form that picks one row, and a tile form that writes into a window of a larger
 * image. Results come back as an expected-like value, so the tests look at success first, then at
 * the samples or the error text. Outputs are often filled with a marker value beforehand, which
 * makes a sample that was skipped or written out of place show up.
 */
#include "brisco/decompressors/packed.hpp"

#include "plugin/decompressors/helpers.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <random>

namespace packed_test {

using brisco::ByteView;
using brisco::Endian;
using brisco::packed::PackedScheme;
using Bytes = std::vector<std::uint8_t>;
using Samples = std::vector<std::uint16_t>;

// One row of packed input with the samples it must give. The row's width isn't stored: the test
// takes it from the number of samples.
struct IntCase {
    std::uint32_t bits;
    Endian endian;
    Bytes bytes;
    Samples samples;
};

TEST(Unpack, WorkedBytes) {
    // The 14-bit row reads 0x12345678 from the top bit down: the first 14 bits give 0x048D, the
    // next 14 give 0x0567, and the last 4 bits are left over. The 10 and 12-bit rows expect the
    // same samples for both byte orders; in this table only 16 bits tell them apart.
    const IntCase cases[] = {
        {8, Endian::Big, {0x12, 0xFF}, {0x12, 0xFF}},
        {10, Endian::Big, {0x12, 0x34, 0x56, 0x78, 0x9A}, {0x048, 0x345, 0x19E, 0x09A}},
        {10, Endian::Little, {0x12, 0x34, 0x56, 0x78, 0x9A}, {0x048, 0x345, 0x19E, 0x09A}},
        {12, Endian::Big, {0x12, 0x34, 0x56}, {0x123, 0x456}},
        {12, Endian::Little, {0x12, 0x34, 0x56}, {0x123, 0x456}},
        {16, Endian::Big, {0x12, 0x34}, {0x1234}},
        {16, Endian::Little, {0x12, 0x34}, {0x3412}},
        {14, Endian::Little, {0x12, 0x34, 0x56, 0x78}, {0x048D, 0x0567}},
        {4, Endian::Big, {0xAB}, {0xA, 0xB}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bits);
        const PackedScheme s{c.bits, c.endian};
        const std::uint64_t w = c.samples.size();
        // 0xEEEE is no expected sample here, so one that the unpacker leaves out fails the
        // comparison.
        Samples out(w, 0xEEEE);
        ASSERT_TRUE(brisco::packed::unpack_strip(s, out, ByteView(c.bytes), w));
        EXPECT_EQ(out, c.samples);
        Samples row(w, 0xEEEE);
        // The input is a single row, so row 0 must match what the strip form gave.
        ASSERT_TRUE(brisco::packed::unpack_row(s, row, ByteView(c.bytes), 0, w));
        EXPECT_EQ(row, c.samples);
    }
}

TEST(Unpack, LengthChecks) {
    // Two rows of six 10-bit samples need 15 bytes.
    Bytes in(14, 0xFF);
    // The 7s show that the length is checked before decoding starts: a refused call must leave
    // them as they are.
    Samples out(12, 7);
    auto r = brisco::packed::unpack_strip({10, Endian::Big}, out, ByteView(in), 6);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), "unpack_10be(): buffer too short (14 < 15)");
    EXPECT_EQ(out, Samples(12, 7));  // nothing written
    // 12 samples of 10 bits are 120 bits, exactly 15 bytes. Rows follow each other without
    // padding: rounding each 60-bit row up to 8 bytes would ask for 16.
    in.push_back(0xFF);
    EXPECT_TRUE(brisco::packed::unpack_strip({10, Endian::Big}, out, ByteView(in), 6));

    // The error's prefix tells which unpacker the scheme was sent to. 16 bits has one for each
    // byte order, while 11 bits, which has none of its own here, goes to the generic one.
    const std::pair<PackedScheme, const char*> names[] = {
        {{8, Endian::Big}, "unpack_8bit"},          {{12, Endian::Big}, "unpack_12be"},
        {{16, Endian::Big}, "unpack_16be"},         {{16, Endian::Little}, "unpack_16le"},
        {{11, Endian::Little}, "unpack_generic_msb"}};
    for (const auto& [s, name] : names) {
        Samples o(4);
        auto e = brisco::packed::unpack_strip(s, o, ByteView(Bytes{}), 4);
        ASSERT_FALSE(e);
        EXPECT_EQ(e.error().substr(0, e.error().find('(')), name);
    }
    // The needed length is four samples times the sample size, so 24-bit floats ask for 4 × 3 = 12
    // bytes.
    const std::pair<PackedScheme, const char*> fnames[] = {
        {{16, Endian::Big}, "unpack_f16be(): buffer too short (0 < 8)"},
        {{16, Endian::Little}, "unpack_f16le(): buffer too short (0 < 8)"},
        {{24, Endian::Big}, "unpack_f24be(): buffer too short (0 < 12)"},
        {{24, Endian::Little}, "unpack_f24le(): buffer too short (0 < 12)"},
        {{32, Endian::Big}, "unpack_f32be(): buffer too short (0 < 16)"},
        {{32, Endian::Little}, "unpack_f32le(): buffer too short (0 < 16)"}};
    for (const auto& [s, text] : fnames) {
        std::vector<float> o(4);
        auto e = brisco::packed::unpack_f32_strip(s, o, ByteView(Bytes{}), 4);
        ASSERT_FALSE(e);
        EXPECT_EQ(e.error(), text);
    }

    // Row form: the length covers rows 0 to r only, so a buffer ending inside row r + 1 still
    // decodes row r.
    Bytes img = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE};
    Samples row(2);
    // Two 12-bit samples take 3 bytes, so row 1 is bytes 3 to 5: 0x78 0x9A 0xBC gives 0x789 and
    // 0xABC.
    ASSERT_TRUE(brisco::packed::unpack_row({12, Endian::Big}, row, ByteView(img), 1, 2));
    EXPECT_EQ(row, (Samples{0x789, 0xABC}));
    auto shortrow = brisco::packed::unpack_row({12, Endian::Big}, row, ByteView(img), 2, 2);
    ASSERT_FALSE(shortrow);
    // The needed length counts from the start of the buffer: rows 0 to 2 take 3 × 3 = 9 bytes, and
    // 7 are there.
    EXPECT_EQ(shortrow.error(), "unpack_12be(): buffer too short (7 < 9)");
}

TEST(Unpack, UnsupportedSchemes) {
    Samples o(2);
    for (std::uint32_t bits : {0u, 17u, 20u}) {
        // 64 bytes are plenty for two samples of these sizes, so the refusal comes from the bit
        // count and not from the length check.
        auto e = brisco::packed::unpack_strip({bits, Endian::Big}, o, ByteView(Bytes(64)), 2);
        ASSERT_FALSE(e);
        EXPECT_EQ(e.error(), fmt::format("unsupported packed compression scheme: {} bps", bits));
    }
    std::vector<float> f(2);
    // 8 bits is a valid integer scheme but not a float one, and the "f32: " prefix tells the two
    // refusals apart.
    auto e = brisco::packed::unpack_f32_row({8, Endian::Big}, f, ByteView(Bytes(64)), 0, 2);
    ASSERT_FALSE(e);
    EXPECT_EQ(e.error(), "f32: unsupported packed compression scheme: 8 bps");
}

// Every integer layout against a bit-by-bit reference (most significant bit first, as 16-bit
// big-endian data is too), at widths that end inside a group and rows that start inside a byte:
// every sample of every row decodes, in every form.
TEST(Unpack, EveryLayoutRoundTripsInEveryForm) {
    // The fixed seed gives the same samples on each run, so a failure can be repeated.
    std::mt19937 rng(7);
    for (std::uint32_t bits = 1; bits <= 16; ++bits)
        for (std::uint64_t w : {1u, 2u, 3u, 5u, 7u, 8u}) {
            SCOPED_TRACE(fmt::format("{} bits, width {}", bits, w));
            const std::uint64_t h = 3;
            Samples want(w * h);
            brisco_test::BitWriter bw;
            for (auto& s : want) {
                // The mask keeps the low bits: for 10 bits it is 0x3FF. At 16 bits the shift is
                // done in 32 bits, so the mask is 0xFFFF and doesn't wrap.
                s = static_cast<std::uint16_t>(rng() & ((1u << bits) - 1));
                bw.put(s, bits);
            }
            const Bytes in = bw.finish();
            const PackedScheme scheme{bits, Endian::Big};
            Samples strip(w * h, 0xEEEE);
            ASSERT_TRUE(brisco::packed::unpack_strip(scheme, strip, ByteView(in), w));
            EXPECT_EQ(strip, want);
            // At 10 bits and width 3, row 1 starts at bit 30, which is 6 bits into byte 3, so the
            // row form has to start in the middle of a byte.
            for (std::uint64_t r = 0; r < h; ++r) {
                Samples row(w, 0xEEEE);
                ASSERT_TRUE(brisco::packed::unpack_row(scheme, row, ByteView(in), r, w));
                EXPECT_EQ(row, Samples(want.begin() + r * w, want.begin() + (r + 1) * w)) << "row " << r;
            }
            // Tile form: window rows 1 to h at the stride, starting one sample in; nothing else written.
            const std::uint64_t stride = w + 2;
            // At width 3 the stride is 5 and the image holds 20 samples. The window's last row
            // covers indexes 16 to 18, which leaves index 19 as a marker inside the array.
            Samples image(stride * (h + 1), 0xAAAA);
            brisco::packed::TileWindow<std::uint16_t> win{std::span(image).subspan(1), w, 1, h + 1, stride};
            ASSERT_TRUE(brisco::packed::unpack_tile(scheme, win, ByteView(in), w));
            for (std::uint64_t r = 0; r < h; ++r) {
                // The 1 is the sample that the window's span skips, and r + 1 is there because the
                // window begins at image row 1.
                const auto at = image.begin() + static_cast<std::ptrdiff_t>(1 + (r + 1) * stride);
                EXPECT_EQ(Samples(at, at + static_cast<std::ptrdiff_t>(w)),
                          Samples(want.begin() + r * w, want.begin() + (r + 1) * w)) << "tile row " << r;
                // The sample just after the row lies in the gap that the stride leaves, so it must
                // still hold the marker.
                EXPECT_EQ(image[1 + (r + 1) * stride + w], 0xAAAA);
            }
            // This is the first sample of the window's row 0, which lies above the rows it covers.
            EXPECT_EQ(image[1], 0xAAAA);
        }
}

TEST(Unpack, TileWindowOutsideTheImageIsRefused) {
    Samples image(8);
    // Rows 0 to 2 at a stride of 4 need 12 samples, but the image has 8. The 64 input bytes exceed
    // the 24 needed, so it is the window that gets refused.
    brisco::packed::TileWindow<std::uint16_t> win{std::span(image), 4, 0, 3, 4};
    auto e = brisco::packed::unpack_tile({16, Endian::Big}, win, ByteView(Bytes(64)), 4);
    EXPECT_FALSE(e);
}

TEST(Unpack, StripChunks) {
    const Bytes a = {1, 2}, b = {3};
    const std::span<const std::uint8_t> strips[] = {a, b};
    Samples out(2);
    ASSERT_TRUE(brisco::packed::unpack_strip_chunk({8, Endian::Big}, strips, 0, out, 2));
    EXPECT_EQ(out, (Samples{1, 2}));
    // Strip 1 has one byte for two 8-bit samples. Index 2 is past the end of the list and must
    // come back as an error too.
    EXPECT_FALSE(brisco::packed::unpack_strip_chunk({8, Endian::Big}, strips, 1, out, 2));
    EXPECT_FALSE(brisco::packed::unpack_strip_chunk({8, Endian::Big}, strips, 2, out, 2));
}

// Floats are compared by their bits because == takes -0.0f for 0.0f and finds a NaN unequal to
// itself.
std::uint32_t bits_of(float f) { return std::bit_cast<std::uint32_t>(f); }

TEST(Unpack, HalfAnd24BitFloats) {
    struct Case {
        std::uint32_t bits;
        Bytes be;
        float want;
    };
    // The 24-bit values have a sign bit, 7 exponent bits with a bias of 63, and 16 fraction bits.
    // 0x408000 has exponent 64 and fraction one half, so it is 1.5 × 2 = 3. 0x000001 is subnormal:
    // 2^-62 × 2^-16 = 2^-78.
    const Case cases[] = {
        {16, {0x3C, 0x00}, 1.0f},
        {16, {0x7C, 0x00}, INFINITY},
        {16, {0xFC, 0x00}, -INFINITY},
        {16, {0x80, 0x00}, -0.0f},
        {16, {0x00, 0x01}, std::ldexp(1.0f, -24)},
        {16, {0x03, 0xFF}, std::ldexp(1023.0f, -24)},
        {16, {0xC0, 0x00}, -2.0f},
        {24, {0x3F, 0x00, 0x00}, 1.0f},
        {24, {0x7F, 0x00, 0x00}, INFINITY},
        {24, {0x00, 0x00, 0x01}, std::ldexp(1.0f, -78)},
        {24, {0x80, 0x00, 0x00}, -0.0f},
        {24, {0x40, 0x80, 0x00}, 3.0f},
        {32, {0x3F, 0x80, 0x00, 0x00}, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bits << " " << c.want);
        // The little-endian form is the same value with its bytes reversed, so one table serves
        // both orders.
        Bytes le(c.be.rbegin(), c.be.rend());
        for (auto [endian, bytes] : {std::pair{Endian::Big, c.be}, std::pair{Endian::Little, le}}) {
            std::vector<float> out(1);
            ASSERT_TRUE(brisco::packed::unpack_f32_strip({c.bits, endian}, out, ByteView(bytes), 1));
            EXPECT_EQ(bits_of(out[0]), bits_of(c.want));
        }
    }
    // NaN keeps sign and payload.
    const float nan = brisco::packed::f16_to_f32(0x7E00);
    EXPECT_TRUE(std::isnan(nan));
    // The half's 10 fraction bits move up by 13: 0x200 becomes 0x400000, which joins the exponent
    // 0x7F800000. A 24-bit fraction moves up by 7, so 0x0001 becomes 0x80 below.
    EXPECT_EQ(bits_of(nan), 0x7FC00000u);
    EXPECT_EQ(bits_of(brisco::packed::f24_to_f32(0xFF0001)), 0xFF800080u);
    // Every half converts exactly (compare with the compiler's own conversion).
    for (std::uint32_t h = 0; h < 65536; ++h) {
        const float f = brisco::packed::f16_to_f32(static_cast<std::uint16_t>(h));
        const float ref = static_cast<float>(std::bit_cast<_Float16>(static_cast<std::uint16_t>(h)));
        // The compiler's conversion may set the quiet bit of a signalling NaN, so NaNs are only
        // required to stay NaN, while other values must match bit for bit.
        if (std::isnan(ref)) {
            ASSERT_TRUE(std::isnan(f)) << h;
        } else {
            ASSERT_EQ(bits_of(f), bits_of(ref)) << h;
        }
    }
}

}  // namespace packed_test
