/*
 * Checks the bit reader, which takes bits from a byte cursor starting with the highest bit, and
 * the white levels computed from a bit depth. Both are driven with small literal inputs whose
 * results can be worked out by hand.
 */
#include "brisco/bits.hpp"
#include "brisco/rawimage/white_level.hpp"

#include <gtest/gtest.h>

namespace bits_test {

using brisco::BitReader;
using brisco::Cursor;
using brisco::WhiteLevel;

TEST(BitReader, ReadsMostSignificantFirst) {
    struct Case {
        std::vector<std::uint8_t> bytes;
        std::vector<std::uint32_t> reads;
        std::vector<std::uint32_t> want;
    };
    // In the first case 0xB4 is 10110100, so three bits give 101 = 5 and the next five give 10100
    // = 20. The second case makes a 32-bit read start in the middle of a byte and span five bytes.
    // Reads of zero bits give 0 and consume nothing.
    const std::vector<Case> cases = {
        {{0xB4, 0x0F}, {3, 5, 8}, {5, 20, 15}},
        {{0x12, 0x34, 0x56, 0x78, 0x9A}, {4, 32}, {1, 0x23456789}},
        {{0xFF, 0xFF, 0xFF, 0xFF}, {32}, {0xFFFFFFFF}},
        {{0xAB}, {0, 8, 0}, {0, 0xAB, 0}},
        {{0x80, 0x01}, {1, 15}, {1, 1}},
        {{0xF0, 0x0F, 0xF0}, {12, 12}, {0xF00, 0xFF0}},
    };
    for (const auto& c : cases) {
        BitReader r{Cursor(c.bytes)};
        for (std::size_t i = 0; i < c.reads.size(); ++i) {
            auto v = r.read_bits(c.reads[i]);
            ASSERT_TRUE(v.has_value());
            EXPECT_EQ(*v, c.want[i]) << "read " << i;
        }
    }
    // The A of 0x9A stays queued.
    const std::vector<std::uint8_t> bytes = {0x12, 0x34, 0x56, 0x78, 0x9A};
    // The braces matter: with parentheses this line would declare a function.
    BitReader r{Cursor(bytes)};
    (void)r.read_bits(4);
    (void)r.read_bits(32);
    // Five bytes hold 40 bits and 36 have been read.
    EXPECT_EQ(r.pending_bits(), 4u);
    EXPECT_EQ(*r.read_bits(4), 0xAu);
}

TEST(BitReader, FailsAtTheEnd) {
    const std::vector<std::uint8_t> one = {0xFF};
    BitReader r{Cursor(one)};
    auto v = r.read_bits(9);
    ASSERT_FALSE(v.has_value());
    EXPECT_EQ(v.error().message, "failed to fill whole buffer");
    // The failed read has already used up the single byte, so even one bit can't be read
    // afterwards.
    EXPECT_EQ(r.cursor().position(), 1u);
    EXPECT_FALSE(r.read_bits(1).has_value());
}

TEST(WhiteLevel, FromBits) {
    // The level is 2^14 - 1 = 16383, repeated three times for the second argument.
    EXPECT_EQ(WhiteLevel::from_bits(14, 3)->levels, (std::vector<std::uint32_t>{16383, 16383, 16383}));
    EXPECT_EQ(WhiteLevel::from_bits(0, 1)->levels, std::vector<std::uint32_t>{0});
    EXPECT_EQ(WhiteLevel::from_bits(12, 1)->levels, std::vector<std::uint32_t>{4095});
    // The upper limit: shifting a 32-bit 1 by 32 would be undefined, so this depth needs wider
    // arithmetic or a case of its own.
    EXPECT_EQ(WhiteLevel::from_bits(32, 1)->levels, std::vector<std::uint32_t>{4294967295u});
    auto bad = WhiteLevel::from_bits(33, 1);
    ASSERT_FALSE(bad.has_value());
    EXPECT_EQ(bad.error().message(),
              "Failed to decode image, possibly corrupt image: Whitelevel can only be calculated for max. 32 bits, but "
              "33 bits given");
}

}  // namespace bits_test
