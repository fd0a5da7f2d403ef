// Value runs of the byte stream and block lists of the block-structured decompressors.
#include "brisco/decompressors/byte_stream.hpp"

#include <gtest/gtest.h>

#include <array>

namespace block_runs_test {

using namespace brisco::decompressors;

TEST(ByteStreamRuns, ReadInTheStreamOrder) {
    const std::vector<std::uint8_t> bytes = {0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x02, 0xAA, 0xBB};
    ByteStream be{bytes, 0, false};
    // The two bounds only give a count, here 2 - 0 values or 8 bytes; reading starts at the
    // stream's position. With 8-bit bounds the values are returned as 64-bit numbers, with 16-bit
    // bounds as 32-bit ones.
    auto run = be.read_u32_run(std::uint8_t(0), std::uint8_t(2));
    ASSERT_TRUE(run);
    EXPECT_EQ(*run, (std::vector<std::uint64_t>{256, 2}));
    EXPECT_EQ(be.position, 8u);
    // One value, as 8 - 7 is 1, taken from bytes 8 and 9, where the previous run stopped.
    auto tail = be.read_u16_run(std::uint16_t(7), std::uint16_t(8));
    ASSERT_TRUE(tail);
    EXPECT_EQ(*tail, std::vector<std::uint16_t>{0xAABB});

    ByteStream le{bytes, 0, true};
    auto words = le.read_u32_run(std::uint16_t(10), std::uint16_t(12));
    ASSERT_TRUE(words);
    EXPECT_EQ(*words, (std::vector<std::uint32_t>{0x00010000, 0x02000000}));
    auto halves = le.read_u16_run(std::uint16_t(0), std::uint16_t(1));
    ASSERT_TRUE(halves);
    EXPECT_EQ(*halves, std::vector<std::uint16_t>{0xBBAA});
}

TEST(ByteStreamRuns, EmptyRangesAndShortData) {
    const std::vector<std::uint8_t> bytes = {1, 2, 3, 4, 5, 6};
    ByteStream s{bytes, 2, false};
    // A reversed range such as 5 to 2 counts as empty, instead of wrapping to a huge count.
    for (auto [a, b] : {std::pair{3, 3}, std::pair{5, 2}}) {
        auto r = s.read_u32_run(std::uint8_t(a), std::uint8_t(b));
        ASSERT_TRUE(r);
        EXPECT_TRUE(r->empty());
    }
    EXPECT_EQ(s.position, 2u);
    // Two 32-bit values need 8 bytes, 4 remain: nothing is read.
    EXPECT_FALSE(s.read_u32_run(std::uint16_t(0), std::uint16_t(2)));
    EXPECT_EQ(s.position, 2u);
    EXPECT_FALSE(s.read_u16_run(std::uint16_t(0), std::uint16_t(3)));
    // The position lies beyond the 6 bytes, so the remaining length must not be found by a
    // subtraction that wraps.
    ByteStream past{bytes, 100, false};
    EXPECT_FALSE(past.read_u16_run(std::uint16_t(0), std::uint16_t(1)));
}

TEST(BlockList, RunningOffsets) {
    const std::array<std::uint8_t, 16> header{1, 2, 3};
    const std::array<std::uint8_t, 36> params{9};
    const std::vector<std::uint64_t> sizes = {100, 50, 25};
    std::uint64_t position = 4096;
    // The position is advanced past the blocks: 4096 + 100 + 50 + 25 leaves 4271, and each block
    // starts where the one before it ends.
    auto blocks = block_list(std::span<const std::uint64_t>(sizes), 0, position, header, params);
    ASSERT_TRUE(blocks);
    ASSERT_EQ(blocks->size(), 3u);
    const std::uint64_t offsets[] = {4096, 4196, 4246};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ((*blocks)[i].offset, offsets[i]);
        EXPECT_EQ((*blocks)[i].size, sizes[i]);
        EXPECT_EQ((*blocks)[i].index, i);
        EXPECT_EQ((*blocks)[i].header, header);
        EXPECT_EQ((*blocks)[i].params, params);
    }
    EXPECT_EQ(position, 4271u);

    // The first size still fits, reaching UINT64_MAX - 5, but adding 20 overflows. The position
    // then keeps its old value, with no partial advance.
    std::uint64_t far = UINT64_MAX - 10;
    const std::vector<std::uint64_t> big = {5, 20};
    EXPECT_FALSE(block_list(std::span<const std::uint64_t>(big), 7, far, header, params));
    EXPECT_EQ(far, UINT64_MAX - 10);
}

}  // namespace block_runs_test
