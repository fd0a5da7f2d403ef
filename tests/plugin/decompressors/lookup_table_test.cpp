#include "brisco/decompressors/lookup_table.hpp"

#include "plugin/decompressors/helpers.hpp"

#include <gtest/gtest.h>

namespace lookup_table_test {

using brisco::LookupTable;
using brisco::PixU16;
using Entry = LookupTable::Entry;

TEST(LookupTable, EntriesFromACurve) {
    const std::vector<std::uint16_t> curve = {0, 10, 30, 31, 65535};
    const auto t = LookupTable::create(curve);
    ASSERT_EQ(t.size(), 5u);
    EXPECT_EQ(t.entries()[0], (Entry{0, 0, 10}));            // value 0 keeps base 0
    EXPECT_EQ(t.entries()[1], (Entry{10, 2, 30}));           // 10 - 32 / 4
    EXPECT_EQ(t.entries()[2], (Entry{30, 25, 21}));          // 30 - 23 / 4
    EXPECT_EQ(t.entries()[3], (Entry{31, 49191, 65505}));    // 31 - 65507 / 4, wrapped
    EXPECT_EQ(t.entries()[4], (Entry{65535, 49159, 65504}));  // last: next is itself

    // Extended to 2^bits entries by repeating the last value; never past 65536 entries.
    const auto ext = LookupTable::create_with_bits(std::vector<std::uint16_t>{5, 7}, 3);
    ASSERT_EQ(ext.size(), 8u);
    EXPECT_EQ(ext.entries()[7].value, 7);
    EXPECT_EQ(ext.entries()[7].delta, 0);
    EXPECT_EQ(LookupTable::create_with_bits(std::vector<std::uint16_t>{1, 2, 3}, 1).size(), 3u);
    EXPECT_EQ(LookupTable::create_with_bits(std::vector<std::uint16_t>{1}, 31).size(), 65536u);
}

TEST(LookupTable, DitheredRows) {
    // Entries 1 -> (base 100, delta 4096) and 2 -> (base 200, delta 4096), built by hand.
    std::uint32_t r = 65538;
    EXPECT_EQ(LookupTable::dither_step(100, 4096, r), 102);
    EXPECT_EQ(r, 31401u);
    EXPECT_EQ(LookupTable::dither_step(200, 4096, r), 881);
    EXPECT_EQ(LookupTable::dither_step(100, 4096, r), 1240);
    std::uint32_t any = 12345;
    EXPECT_EQ(LookupTable::dither_step(77, 0, any), 77);  // delta 0 gives the base

    // A curve whose entries 1 and 2 have deltas of 4096 and bases of 100 and 200.
    std::vector<std::uint16_t> curve(65536, 0);
    curve[0] = 0;
    curve[1] = 1124;  // base = 1124 - (4098 / 4) = 100 with delta = curve[2] - curve[0] = 4096
    curve[2] = 4096;
    curve[3] = 5220;  // delta of entry 2 = 5220 - 1124 = 4096, base = 4096 - 1024 = 3072
    const auto t = LookupTable::create(curve);
    EXPECT_EQ(t.entries()[1], (Entry{1124, 100, 4096}));
    auto image = PixU16::new_with({1, 2, 1, 1, 2, 1}, 3, 2);
    ASSERT_TRUE(brisco::dither_rows(image, t));
    // Rows with the same values map identically; the first two samples seed from their old values.
    EXPECT_EQ(image.at(0, 0), 102);
    EXPECT_EQ(image.at(0, 0), image.at(1, 0));
    EXPECT_EQ(image.at(0, 2), image.at(1, 2));
    std::uint32_t r2 = 65538;
    (void)LookupTable::dither_step(100, 4096, r2);
    EXPECT_EQ(image.at(0, 1), LookupTable::dither_step(3072, 4096, r2));
}

TEST(LookupTable, SamplesOutsideTheTableFail) {
    const auto t = LookupTable::create(std::vector<std::uint16_t>{1, 2, 3, 4});
    std::uint32_t r = 0;
    EXPECT_TRUE(t.dither(3, r).has_value());
    EXPECT_FALSE(t.dither(4, r).has_value());
    auto image = PixU16::new_with({1, 2, 3, 9}, 2, 2);
    EXPECT_FALSE(brisco::dither_rows(image, t).has_value());
    auto narrow = PixU16::new_with({1, 2}, 1, 2);
    EXPECT_FALSE(brisco::dither_rows(narrow, t).has_value());
    EXPECT_TRUE(LookupTable::create({}).dither(0, r).error().message().find("outside") != std::string::npos);
}

}  // namespace lookup_table_test
