/*
 * Checks the v1 ARW decoder against a small encoder kept beside the tests. Lists of differences
 * are packed by encode into variable-length codes and passed to decompress_v1, and the expected
 * samples are the running sum of those differences cut to 16 bits. The sum carries on from one
 * column to the next, so the order of the differences decides where each total lands. Hand-written
 * bit patterns check the code itself without the encoder.
 */
#include "brisco/decompressors/arw_v1.hpp"

#include "plugin/decompressors/helpers.hpp"

#include <gtest/gtest.h>

#include <random>

namespace arw_v1_test {

using brisco::ByteView;
using Bytes = std::vector<std::uint8_t>;

// The encoder of the prefix code: the shortest length n whose range holds the difference.
void put_difference(brisco_test::BitWriter& bw, std::int32_t d) {
    // Zero has a code of its own and must leave here, because __builtin_clz is undefined for 0.
    if (d == 0) {
        bw.put(0b011, 3);
        return;
    }
    const std::uint32_t mag = static_cast<std::uint32_t>(d < 0 ? -d : d);
    std::uint32_t n = 32 - static_cast<std::uint32_t>(__builtin_clz(mag));
    // A negative d is raised by 2^n - 1, so its top bit is 0 where a positive one has 1. For d =
    // -3, n is 2 and v is -3 + 3 = 0, which gives the bits 10 00.
    const std::uint32_t v = d > 0 ? static_cast<std::uint32_t>(d) : static_cast<std::uint32_t>(d + ((1 << n) - 1));
    // Length 16 is fourteen zeros and a 1; length 17 is fifteen zeros without a closing 1, so both
    // prefixes take 15 bits.
    if (n == 1) bw.put(0b11, 2);
    else if (n == 2) bw.put(0b10, 2);
    else if (n == 3) bw.put(0b010, 3);
    else if (n <= 16) bw.put(1, 2 + (n - 4) + 1);  // 00, n - 4 zeros, 1
    else bw.put(0, 2 + 13);
    bw.put(v, n);
}

Bytes encode(const std::vector<std::int32_t>& diffs) {
    brisco_test::BitWriter bw;
    for (auto d : diffs) put_difference(bw, d);
    auto bytes = bw.finish();
    bytes.resize(bytes.size() + 4, 0);  // room for the decoder's look-ahead at the end
    return bytes;
}

TEST(ArwV1, PrefixCodes) {
    struct Case {
        std::vector<std::pair<std::uint32_t, unsigned>> bits;
        std::int16_t want;
    };
    const Case cases[] = {
        {{{0b111, 3}}, 1},
        {{{0b1000, 4}}, -3},
        {{{0b011, 3}}, 0},
        {{{0b010111, 6}}, 7},
        {{{0b001, 3}, {0b0000, 4}}, -15},
    };
    for (const auto& c : cases) {
        brisco_test::BitWriter bw;
        for (auto [v, n] : c.bits) bw.put(v, n);
        bw.put(0xFFFF, 16);
        auto bytes = bw.finish();
        auto out = brisco::arw::decompress_v1(ByteView(bytes), 1, 1, false);
        ASSERT_TRUE(out.has_value()) << out.error().message();
        EXPECT_EQ(static_cast<std::int16_t>(out->data[0]), c.want);
    }
}

TEST(ArwV1, ColumnsFromTheRightEvenRowsFirst) {
    auto four = encode({1, 1, 1, 1});
    auto out = brisco::arw::decompress_v1(ByteView(four), 1, 4, false);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->data, (std::vector<std::uint16_t>{1, 3, 2, 4}));  // rows 0, 2, 1, 3

    // Two differences cover rows 0 and 2; row 1 gets none and is expected to stay 0.
    auto three = encode({5, 5});
    auto odd = brisco::arw::decompress_v1(ByteView(three), 1, 3, false);
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->data, (std::vector<std::uint16_t>{5, 0, 10}));

    auto cols = encode({9, 1});
    auto right = brisco::arw::decompress_v1(ByteView(cols), 2, 1, false);
    ASSERT_TRUE(right);
    EXPECT_EQ(right->data, (std::vector<std::uint16_t>{10, 9}));  // the rightmost column comes first
}

TEST(ArwV1, RoundTripOfEveryLength) {
    std::mt19937 rng(3);
    const std::uint64_t w = 7, h = 6;
    std::vector<std::int32_t> diffs;
    // Both signs of lengths 0 to 17 make 36 differences, which must fit in the 42 samples. Each
    // magnitude lies in 2^(n-1) to 2^n - 1, so it needs exactly n bits.
    for (std::uint32_t n = 0; n <= 17; ++n)
        for (int sign : {1, -1}) diffs.push_back(n == 0 ? 0 : sign * static_cast<std::int32_t>((1u << (n - 1)) + rng() % (1u << (n - 1))));
    while (diffs.size() < w * h) diffs.push_back(static_cast<std::int32_t>(rng() % 2001) - 1000);
    auto out = brisco::arw::decompress_v1(ByteView(encode(diffs)), w, h, false);
    ASSERT_TRUE(out) << out.error().message();
    std::uint32_t sum = 0;
    std::size_t i = 0;
    for (std::uint64_t col = w; col-- > 0;)
        for (std::uint64_t row : {0, 2, 4, 1, 3, 5}) {
            sum += static_cast<std::uint32_t>(diffs[i++]);
            ASSERT_EQ(out->at(row, col), static_cast<std::uint16_t>(sum)) << row << " " << col;
        }
}

TEST(ArwV1, TruncatedStreamsAndDummy) {
    // 0xFF holds two whole codes (11 1) and two spare bits; 0x00 0x01 holds the 15-zero prefix of
    // length 17 and then one bit instead of 17.
    for (Bytes in : {Bytes{}, Bytes{0xFF}, Bytes{0x00, 0x01}}) {
        auto out = brisco::arw::decompress_v1(ByteView(in), 4, 4, false);
        ASSERT_FALSE(out.has_value());
        EXPECT_EQ(brisco_test::text(out.error()), "Can't refill bitpump, buffer exhausted");
    }
    auto dummy = brisco::arw::decompress_v1(ByteView(Bytes{}), 4, 4, true);
    ASSERT_TRUE(dummy);
    EXPECT_FALSE(dummy->initialized);
    auto none = brisco::arw::decompress_v1(ByteView(Bytes{}), 4, 0, false);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->data.empty());
}

}  // namespace arw_v1_test
