/*
 * Checks the packed-sample decoders by feeding them small byte buffers and comparing the samples,
 * the required input length and the errors. Tables of cases hold most decoders behind one callable
 * signature, so the same loop covers layouts that differ in bit order, word size, padding and row
 * order. Other tests build streams bit by bit from known samples and expect those samples back, or
 * trace single rows by hand. The 8-bit decoder takes a lookup table as well and has a test of its
 * own.
 */
#include "brisco/decompressors/decompress.hpp"

#include "plugin/decompressors/helpers.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <numeric>
#include <random>

namespace decompress_test {

using brisco::BriscoResult;
using brisco::ByteView;
using brisco::PixU16;
using Bytes = std::vector<std::uint8_t>;
using Samples = std::vector<std::uint16_t>;
using Plain = std::function<BriscoResult<PixU16>(ByteView, std::uint64_t, std::uint64_t, bool)>;

Samples samples_of(const PixU16& p) { return Samples(p.data.begin(), p.data.end()); }

// One row of w samples with its expected values; the height is always 1. Plain is a std::function,
// so a lambda can bind the row stride that the padded decoders take as an extra argument.
struct LayoutCase {
    const char* name;
    Plain fn;
    Bytes bytes;
    std::uint64_t w;
    Samples want;
};

TEST(Decompress, WorkedBytesOfEveryLayout) {
    // The same bytes tell the layouts apart. In LE12, 12 34 56 gives 0x12 plus the low nibble of
    // 0x34 as the top, 0x412, then 0x56 above the high nibble, 0x563; in BE12 the nibbles read
    // straight on as 0x123 and 0x456. In the ten-bit case the bytes 12 34 form the word 0x3412,
    // whose top ten bits are 0x0D0. The right-aligned word cases set bits above the sample, as in
    // 0xF123, which must be masked off. The 0xEE after ten samples is the control byte and must
    // not appear in the output.
    const LayoutCase cases[] = {
        {"LE12", brisco::decompress_12le, {0x12, 0x34, 0x56}, 2, {0x412, 0x563}},
        {"BE12 interlaced", brisco::decompress_12be_interlaced_unaligned, {0x12, 0x34, 0x56}, 2, {0x123, 0x456}},
        {"BE12 16-bit aligned", brisco::decompress_12le_16bitaligned, {0x12, 0x34, 0x56, 0x00}, 2, {0x123, 0x456}},
        {"LE14", [](ByteView b, auto w, auto h, bool d) { return brisco::decompress_14le_padded(b, w, h, 7, d); },
         {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE}, 4, {0x3412, 0x2158, 0x09A7, 0x37AF}},
        {"MSB16 ten", brisco::decompress_10le_lsb16, {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0, 0x11, 0x22}, 8,
         {0x0D0, 0x127, 0x215, 0x2BC, 0x26B, 0x30D, 0x388, 0x211}},
        {"word 12 BE", brisco::decompress_12be_unpacked, {0xF1, 0x23}, 1, {0x123}},
        {"word 12 LE", brisco::decompress_12le_unpacked, {0x23, 0xF1}, 1, {0x123}},
        {"word 14 BE", brisco::decompress_14be_unpacked, {0xC1, 0x23}, 1, {0x123}},
        {"word 14 LE", brisco::decompress_14le_unpacked, {0x23, 0xC1}, 1, {0x123}},
        {"word 12 BE high", brisco::decompress_12be_unpacked_left_aligned, {0x12, 0x34}, 1, {0x123}},
        {"word 12 LE high", brisco::decompress_12le_unpacked_left_aligned, {0x30, 0x12}, 1, {0x123}},
        {"word 16 LE", brisco::decompress_16le_skiplines, {0x34, 0x12, 0xFF, 0xFF}, 1, {0x1234}},
        {"16 BE", brisco::decompress_16be, {0x12, 0x34}, 1, {0x1234}},
        {"16 LE", brisco::decompress_16le, {0x12, 0x34}, 1, {0x3412}},
        {"12 BE", brisco::decompress_12be, {0x12, 0x34, 0x56}, 2, {0x123, 0x456}},
        {"control LE12", brisco::decompress_12le_wcontrol,
         {0x12, 0x34, 0x56, 0x12, 0x34, 0x56, 0x12, 0x34, 0x56, 0x12, 0x34, 0x56, 0x12, 0x34, 0x56, 0xEE}, 10,
         {0x412, 0x563, 0x412, 0x563, 0x412, 0x563, 0x412, 0x563, 0x412, 0x563}},
        {"control BE12", brisco::decompress_12be_wcontrol,
         {0x12, 0x34, 0x56, 0x12, 0x34, 0x56, 0x12, 0x34, 0x56, 0x12, 0x34, 0x56, 0x12, 0x34, 0x56, 0xEE}, 10,
         {0x123, 0x456, 0x123, 0x456, 0x123, 0x456, 0x123, 0x456, 0x123, 0x456}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto out = c.fn(ByteView(c.bytes), c.w, 1, false);
        ASSERT_TRUE(out.has_value()) << out.error().message();
        EXPECT_TRUE(out->initialized);
        EXPECT_EQ(samples_of(*out), c.want);
    }
}

// The minimum is the exact number of input bytes a w by h image needs. Packed layouts round the
// total bits up, so 3 x 3 samples of 12 bits are 108 bits and 14 bytes. Padded layouts need the
// stride times the height. With control bytes, 8 samples take 12 bytes plus 1, so two rows need
// 26. Interlaced input has its second field at byte 2048, so one row of 3 bytes there makes 2051.
// Skipped lines count too: 3 x 2 samples of 2 bytes, doubled, are 24.
struct MinimumCase {
    const char* name;
    Plain fn;
    std::uint64_t w, h, minimum;
};

TEST(Decompress, MinimumLengths) {
    const auto padded12 = [](ByteView b, auto w, auto h, bool d) { return brisco::decompress_12le_padded(b, w, h, 8, d); };
    const auto padded14 = [](ByteView b, auto w, auto h, bool d) { return brisco::decompress_14le_padded(b, w, h, 9, d); };
    const MinimumCase cases[] = {
        {"decompress_12le", brisco::decompress_12le, 3, 3, 14},
        {"decompress_12le_padded", padded12, 4, 3, 24},
        {"decompress_12le_16bitaligned", brisco::decompress_12le_16bitaligned, 3, 2, 8},
        {"decompress_12le_wcontrol", brisco::decompress_12le_wcontrol, 10, 2, 32},
        {"decompress_12be_wcontrol", brisco::decompress_12be_wcontrol, 8, 2, 26},
        {"decompress_12be_interlaced", brisco::decompress_12be_interlaced, 2, 3, 2051},
        {"decompress_12be_interlaced_unaligned", brisco::decompress_12be_interlaced_unaligned, 2, 3, 9},
        {"decompress_10le_lsb16", brisco::decompress_10le_lsb16, 3, 3, 12},
        {"decompress_14le_padded", padded14, 4, 2, 18},
        {"decompress_12be_unpacked", brisco::decompress_12be_unpacked, 3, 2, 12},
        {"decompress_12le_unpacked", brisco::decompress_12le_unpacked, 3, 2, 12},
        {"decompress_14be_unpacked", brisco::decompress_14be_unpacked, 3, 2, 12},
        {"decompress_14le_unpacked", brisco::decompress_14le_unpacked, 3, 2, 12},
        {"decompress_12be_unpacked_left_aligned", brisco::decompress_12be_unpacked_left_aligned, 3, 2, 12},
        {"decompress_12le_unpacked_left_aligned", brisco::decompress_12le_unpacked_left_aligned, 3, 2, 12},
        {"decompress_16le_skiplines", brisco::decompress_16le_skiplines, 3, 2, 24},
        {"decompress_16be", brisco::decompress_16be, 3, 2, 12},
        {"decompress_16le", brisco::decompress_16le, 3, 2, 12},
        {"decompress_12be", brisco::decompress_12be, 3, 3, 14},
        {"decompress_12be_msb16", brisco::decompress_12be_msb16, 3, 3, 14},
        {"decompress_12be_msb32", brisco::decompress_12be_msb32, 3, 3, 14},
        {"decompress_14be_msb32", brisco::decompress_14be_msb32, 3, 3, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fill value has no influence on the checks, which look at sizes and messages only.
        Bytes in(c.minimum, 0xA5);
        // A dummy decode returns no samples and is marked uninitialized, yet it must check the
        // length just as a real one does.
        for (bool dummy : {false, true}) {
            auto ok = c.fn(ByteView(in), c.w, c.h, dummy);
            ASSERT_TRUE(ok.has_value()) << ok.error().message();
            EXPECT_EQ(ok->initialized, !dummy);
            EXPECT_EQ(ok->data.size(), dummy ? 0 : c.w * c.h);
            // One byte less must fail. The name in the case table is also part of the expected
            // message, so it has to match the name the decoder reports.
            auto short_in = c.fn(ByteView(std::span(in).first(c.minimum - 1)), c.w, c.h, dummy);
            ASSERT_FALSE(short_in.has_value());
            EXPECT_EQ(brisco_test::text(short_in.error()),
                      fmt::format("{}(): buffer too short ({} < {})", c.name, c.minimum - 1, c.minimum));
        }
        // Absurd sizes from a damaged file fail instead of overflowing.
        EXPECT_FALSE(c.fn(ByteView(in), std::uint64_t(1) << 40, std::uint64_t(1) << 40, false).has_value());
    }
}

TEST(Decompress, RowGeometry) {
    // 16-bit aligned rows with W = 3: stride 4, one pair per row, third sample 0.
    auto aligned = brisco::decompress_12le_16bitaligned(ByteView(Bytes{0x12, 0x34, 0x56, 0x99, 0xAB, 0xCD, 0xEF, 0x99}),
                                                        3, 2, false);
    // The bytes 12 34 56 give 0x123 and 0x456; the 0x99 at the end of each stride belongs to no
    // complete sample and must not show up.
    ASSERT_TRUE(aligned);
    EXPECT_EQ(samples_of(*aligned), (Samples{0x123, 0x456, 0, 0xABC, 0xDEF, 0}));

    // 16-bit aligned, W = 3: the row's 4 bytes hold only two samples and half of the third,
    // which stays 0 rather than being read from the next row.
    // Control bytes with W = 8: stride 13; the eight samples are the first of a group of ten.
    auto control = brisco::decompress_12be_wcontrol(ByteView(Bytes(26, 0xFF)), 8, 2, false);
    // Two strides of 13 bytes are the 26 bytes passed in, and with all bits set each of the 16
    // samples is 0xFFF.
    ASSERT_TRUE(control);
    EXPECT_EQ(samples_of(*control), Samples(16, 0xFFF));

    // Interlaced, W = 2, H = 3: rows 0 and 2 from bytes 0 to 5, row 1 from 2048.
    Bytes inter(2051, 0);
    // The bytes 11 12 22 unpack to 0x111 and 0x222. The first field stores rows 0 and 2 back to
    // back, so 0x333 and 0x444 come second in the input but last in the output.
    inter[0] = 0x11; inter[1] = 0x12; inter[2] = 0x22;
    inter[3] = 0x33; inter[4] = 0x34; inter[5] = 0x44;
    inter[2048] = 0x55; inter[2049] = 0x56; inter[2050] = 0x66;
    auto i = brisco::decompress_12be_interlaced(ByteView(inter), 2, 3, false);
    ASSERT_TRUE(i);
    EXPECT_EQ(samples_of(*i), (Samples{0x111, 0x222, 0x555, 0x666, 0x333, 0x444}));
    // The same three rows without the gap: the second field follows directly at byte 6 instead of
    // 2048.
    Bytes unaligned = {0x11, 0x12, 0x22, 0x33, 0x34, 0x44, 0x55, 0x56, 0x66};
    auto u = brisco::decompress_12be_interlaced_unaligned(ByteView(unaligned), 2, 3, false);
    ASSERT_TRUE(u);
    EXPECT_EQ(samples_of(*u), (Samples{0x111, 0x222, 0x555, 0x666, 0x333, 0x444}));

    // Skipped lines: output rows 0 and 1 are stored lines 0 and 2.
    Bytes skip = {1, 0, 9, 9, 2, 0, 9, 9};
    auto s = brisco::decompress_16le_skiplines(ByteView(skip), 1, 2, false);
    ASSERT_TRUE(s);
    EXPECT_EQ(samples_of(*s), (Samples{1, 2}));

    // 12-bit little-endian with W = 3: rows start at bits 0, 36 and 72 (row 1 in the middle of
    // byte 4) and decode all three samples.
    Bytes le(14);
    // Byte i holds i + 1, so a sample shows where it was read. Row 1 starts at bit 36, the high
    // nibble of byte 4 (0x05), which is 0; byte 5 (0x06) goes above it and gives 0x060. Row 2
    // starts at byte 9 and takes 0x0A and the low nibble of 0x0B, giving 0xB0A.
    std::iota(le.begin(), le.end(), 1);
    auto l = brisco::decompress_12le(ByteView(le), 3, 3, false);
    ASSERT_TRUE(l);
    EXPECT_EQ(l->at(1, 0), 0x060);
    EXPECT_EQ(l->at(2, 0), 0xB0A);
    EXPECT_EQ(l->at(2, 2), 0xE0D);
}

TEST(Decompress, EightBitTable) {
    std::vector<std::uint16_t> curve(256);
    for (std::size_t i = 0; i < 256; ++i) curve[i] = static_cast<std::uint16_t>(i * 16);
    const auto table = brisco::LookupTable::create(curve);
    // Dither terms (v & 0x7FF) of a row starting 78 56 34 12: 0x678, 0x194, 0x547, 0x097.
    const Bytes in = {0x78, 0x56, 0x34, 0x12};
    auto out = brisco::decompress_8bit_wtable(ByteView(in), table, 4, 1, false);
    ASSERT_TRUE(out);
    // The generator starts from the row's first four bytes read as a little-endian number. The
    // same bytes are also the samples, so they serve twice.
    std::uint32_t v = 0x12345678;
    const std::uint32_t terms[] = {0x678, 0x194, 0x547, 0x097};
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(v & 0x7FF, terms[x]);
        const auto& e = table.entries()[in[x]];
        // The dither term scales delta and is added to base with rounding. For the first byte,
        // 120, the entry has base 1912 and delta 32: (1656 * 32 + 1024) >> 12 is 13, so the sample
        // is 1925.
        EXPECT_EQ(out->data[x], static_cast<std::uint16_t>(e.base + (((v & 0x7FF) * e.delta + 0x400) >> 12)));
        // This advance must come after the sample is computed, since the first sample uses the
        // seed itself.
        v = (v & 0xFFFF) * 15700 + (v >> 16);
    }
    // Equal rows decode equally.
    Bytes two = {1, 2, 3, 4, 1, 2, 3, 4};
    // Each row seeds the generator anew from its own bytes; state carried over from row 0 would
    // make row 1 differ.
    auto rows = brisco::decompress_8bit_wtable(ByteView(two), table, 4, 2, false);
    ASSERT_TRUE(rows);
    EXPECT_TRUE(std::equal(rows->row(0).begin(), rows->row(0).end(), rows->row(1).begin()));

    // A short table or a row without four seed bytes fails instead of reading past them.
    const auto small = brisco::LookupTable::create(std::vector<std::uint16_t>(4, 1));
    EXPECT_FALSE(brisco::decompress_8bit_wtable(ByteView(in), small, 4, 1, false).has_value());
    EXPECT_FALSE(brisco::decompress_8bit_wtable(ByteView(Bytes{1, 2, 3}), table, 3, 1, false).has_value());
    // The image has four bytes in total, but each row has only two, and the seed must come from
    // within the row.
    EXPECT_FALSE(brisco::decompress_8bit_wtable(ByteView(Bytes{1, 2, 3, 4}), table, 2, 2, false).has_value());
}

TEST(Decompress, WordStreamsRoundTrip) {
    std::mt19937 rng(11);
    for (auto [bits, word_bytes, fn] : {std::tuple{12u, 2u, Plain(brisco::decompress_12be_msb16)},
                                        std::tuple{12u, 4u, Plain(brisco::decompress_12be_msb32)},
                                        std::tuple{14u, 4u, Plain(brisco::decompress_14be_msb32)}}) {
        SCOPED_TRACE(testing::Message() << bits << " bits in words of " << word_bytes);
        const std::uint64_t w = 8, h = 4;
        Samples want(w * h);
        brisco_test::BitWriter bw;
        for (auto& s : want) {
            s = static_cast<std::uint16_t>(rng() & ((1u << bits) - 1));
            bw.put(s, bits);
        }
        Bytes stream = bw.finish();
        // Rounds up to whole words so that the reversal below never runs past the end. With 32
        // samples the streams are 48 and 56 bytes, already whole words; other sizes would depend
        // on this step.
        stream.resize((stream.size() + word_bytes - 1) / word_bytes * word_bytes);
        // Words are stored little-endian: reverse each word's bytes.
        for (std::size_t i = 0; i < stream.size(); i += word_bytes)
            std::reverse(stream.begin() + i, stream.begin() + i + word_bytes);
        auto out = fn(ByteView(stream), w, h, false);
        ASSERT_TRUE(out) << out.error().message();
        EXPECT_EQ(samples_of(*out), want);
    }
}

// The 12-bit pair layouts against bit-by-bit references, at widths that end inside a pair and
// rows that start inside a byte: every sample decodes.
TEST(Decompress, TwelveBitRowsOfAnyWidth) {
    std::mt19937 rng(9);
    // Odd widths make row 1 start in the middle of a byte: at w = 1 it begins at bit 12. They also
    // leave the last sample of a row without a partner in its three-byte pair.
    for (std::uint64_t w : {1u, 2u, 3u, 5u, 7u}) {
        SCOPED_TRACE(w);
        const std::uint64_t h = 3;
        Samples want(w * h);
        for (auto& v : want) v = static_cast<std::uint16_t>(rng() & 0xFFF);
        // Most significant bit first, and least significant bit first.
        brisco_test::BitWriter msb;
        for (auto v : want) msb.put(v, 12);
        const Bytes be = msb.finish();
        Bytes le((w * h * 12 + 7) / 8, 0);
        // Bit k of sample i goes to bit i * 12 + k, counted from the lowest bit of byte 0. Bit 0
        // of sample 1 is bit 12, which is bit 4 of byte 1.
        for (std::uint64_t i = 0; i < w * h; ++i)
            for (unsigned k = 0; k < 12; ++k)
                if (want[i] >> k & 1) le[(i * 12 + k) / 8] |= static_cast<std::uint8_t>(1u << ((i * 12 + k) % 8));

        auto a = brisco::decompress_12be(ByteView(be), w, h, false);
        ASSERT_TRUE(a) << a.error().message();
        EXPECT_EQ(samples_of(*a), want);
        auto b = brisco::decompress_12le(ByteView(le), w, h, false);
        ASSERT_TRUE(b) << b.error().message();
        EXPECT_EQ(samples_of(*b), want);

        // Rows 0 and 2 in the first field, row 1 in the second.
        brisco_test::BitWriter fields;
        // Rows are packed without padding. The two rows of the first field take 24 * w bits, so
        // the second field starts on a whole byte, 3 * w, at any width.
        for (std::uint64_t r : {0u, 2u, 1u})
            for (std::uint64_t x = 0; x < w; ++x) fields.put(want[r * w + x], 12);
        auto c = brisco::decompress_12be_interlaced_unaligned(ByteView(fields.finish()), w, h, false);
        ASSERT_TRUE(c) << c.error().message();
        EXPECT_EQ(samples_of(*c), want);
    }
}

TEST(Decompress, PackedRowsMatchTheUnpackers) {
    // A 12-bit image of odd width through the row driver and the 12-bit unpacker.
    std::mt19937 rng(5);
    // Fifteen samples of 12 bits need 22.5 bytes; the integer division gives 22 and the 1 covers
    // the half byte.
    Bytes in(3 * 5 * 3 / 2 + 1);
    for (auto& b : in) b = static_cast<std::uint8_t>(rng());
    auto a = brisco::decompress_12be(ByteView(in), 5, 3, false);
    ASSERT_TRUE(a);
    // With a height of 1 there is only row 0, read from the start of the input, so its five
    // samples must equal the first five of the packed image.
    auto b = brisco::decompress_12be_interlaced_unaligned(ByteView(in), 5, 1, false);
    ASSERT_TRUE(b);
    EXPECT_TRUE(std::equal(b->data.begin(), b->data.end(), a->data.begin()));
}

}  // namespace decompress_test
