/*
 * Checks two readers of colour data: parse_colordata, which picks values out of 16-bit words at
 * given positions, and colordata_wb_old, which follows a directory entry into the file. For the
 * second, note_with builds a small TIFF in memory and returns the parsed directory together with
 * the file its offsets refer to. Besides the values, the tests pin down the bounds, the result for
 * an absent entry and the error texts.
 */
#include "brisco/decoders/cr2_colordata.hpp"

#include "brisco/rawsource.hpp"
#include "fixtures/tiff_builder.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace cr2_colordata_test {

using brisco::RawSource;
using brisco::decoders::cr2::colordata_wb_old;
using brisco::decoders::cr2::parse_colordata;
using brisco::formats::tiff::Ifd;
using fixtures::Dir;
using fixtures::Field;

TEST(ColorData, ValuesAtTheGivenPositions) {
    // Each position read holds a different value, so a mixed-up index shows.
    std::vector<std::uint16_t> words(40, 0);
    words[0] = 7;
    words[5] = 100, words[6] = 200, words[7] = 201, words[8] = 150;
    words[20] = 256, words[21] = 257, words[22] = 258, words[23] = 259;
    words[30] = 15000, words[31] = 16000;
    auto full = parse_colordata(words, 7, 5, 20, 30, 31);
    ASSERT_TRUE(full.has_value());
    EXPECT_EQ(full->version, 7);
    EXPECT_EQ(full->wb, (std::array<float, 4>{100.0f, 200.0f, 201.0f, 150.0f}));
    EXPECT_EQ(full->blacklevels, (std::array<std::uint16_t, 4>{256, 257, 258, 259}));
    EXPECT_EQ(full->first_white_level, 15000);
    EXPECT_EQ(full->second_white_level, 16000);

    auto wb_only = parse_colordata(words, 7, 5, std::nullopt, std::nullopt, std::nullopt);
    ASSERT_TRUE(wb_only.has_value());
    EXPECT_EQ(wb_only->wb[3], 150.0f);
    EXPECT_FALSE(wb_only->blacklevels.has_value());
    EXPECT_FALSE(wb_only->first_white_level.has_value());
    EXPECT_FALSE(wb_only->second_white_level.has_value());
}

TEST(ColorData, PositionsBeyondTheWordsFail) {
    const std::vector<std::uint16_t> words(10, 1);
    // Four words from position 7 would end at index 10 of a 10-word list; from 6 they end at 9 and
    // just fit.
    EXPECT_FALSE(parse_colordata(words, 1, 7, {}, {}, {}).has_value());
    EXPECT_TRUE(parse_colordata(words, 1, 6, {}, {}, {}).has_value());
    EXPECT_FALSE(parse_colordata(words, 1, 0, 8, {}, {}).has_value());
    EXPECT_FALSE(parse_colordata(words, 1, 0, {}, 10, {}).has_value());
    EXPECT_FALSE(parse_colordata(words, 1, 0, {}, {}, SIZE_MAX).has_value());
    // Adding 4 to SIZE_MAX - 1 wraps round to 2, so a bounds check built on that sum would wrongly
    // accept the position.
    EXPECT_FALSE(parse_colordata(words, 1, SIZE_MAX - 1, {}, {}, {}).has_value());
}

struct Note {
    RawSource file;
    Ifd ifd;
};

// With nullopt the 0x4001 entry is left out, and the 0x0001 entry keeps the directory from being
// empty.
Note note_with(std::optional<std::vector<std::uint8_t>> colordata, fixtures::Order order = fixtures::Order::Little) {
    Dir d;
    d.add(0x0001, Field::short_({1, 2, 3}));
    if (colordata) d.add(0x4001, Field::undefined(*colordata));
    auto built = fixtures::TiffFile{order, 42, {d}}.build();
    brisco::Cursor c(built.bytes);
    auto ifd = Ifd::parse(c, built.chain[0], 0, 0,
                          order == fixtures::Order::Little ? brisco::Endian::Little : brisco::Endian::Big, {});
    EXPECT_TRUE(ifd.has_value());
    return {RawSource::from_vec(built.bytes), *ifd};
}

TEST(ColorDataWbOld, ReadsFixedBytes) {
    std::vector<std::uint8_t> data(200, 0);
    const std::vector<std::uint8_t> wb{0x00, 0x02, 0x00, 0x04, 0x00, 0x06, 0x00, 0x01};
    // Read as little-endian words from byte 156 these are 512, 1024, 1536 and 256. The two middle
    // ones are averaged to 1280, and the fourth coefficient stays NaN.
    std::copy(wb.begin(), wb.end(), data.begin() + 156);
    auto n = note_with(data);
    auto v = colordata_wb_old(&n.ifd, n.file);
    ASSERT_TRUE(v.has_value()) << v.error().message();
    EXPECT_EQ((*v)[0], 512.0f);
    EXPECT_EQ((*v)[1], 1280.0f);
    EXPECT_EQ((*v)[2], 256.0f);
    EXPECT_TRUE(std::isnan((*v)[3]));

    auto be = note_with(data, fixtures::Order::Big);
    auto vb = colordata_wb_old(&be.ifd, be.file);
    ASSERT_TRUE(vb.has_value());
    // In a big-endian file the same leading bytes 00 02 read as 2.
    EXPECT_EQ((*vb)[0], 2.0f);
}

TEST(ColorDataWbOld, AbsentEntryGivesNaN) {
    auto n = note_with(std::nullopt);
    // A missing directory and a directory without the entry count as the same case, and neither is
    // an error.
    for (const Ifd* ifd : {static_cast<const Ifd*>(nullptr), static_cast<const Ifd*>(&n.ifd)}) {
        auto v = colordata_wb_old(ifd, n.file);
        ASSERT_TRUE(v.has_value());
        for (float x : *v) EXPECT_TRUE(std::isnan(x));
    }
}

TEST(ColorDataWbOld, Failures) {
    // 100 bytes end before the values at byte 156.
    auto n = note_with(std::vector<std::uint8_t>(100, 1));
    auto short_entry = colordata_wb_old(&n.ifd, n.file);
    ASSERT_FALSE(short_entry.has_value());

    // Works on a copy, so that n.ifd keeps its offset.
    Ifd no_offset = n.ifd;
    no_offset.entries.at(0x4001).offset.reset();
    auto v = colordata_wb_old(&no_offset, n.file);
    ASSERT_FALSE(v.has_value());
    EXPECT_EQ(v.error().decoder_failed_value()->text, "General error: Entry for tag ColorData has no offset");

    auto big = note_with(std::vector<std::uint8_t>(200, 1));
    const auto& bytes = big.file.bytes();
    // The directory still describes 200 bytes, so the entry's own length is no obstacle and it is
    // the read from the shortened file that fails.
    auto cut = RawSource::from_vec(std::vector<std::uint8_t>(bytes.begin(), bytes.end() - 20));
    auto eof = colordata_wb_old(&big.ifd, cut);
    ASSERT_FALSE(eof.has_value());
    EXPECT_EQ(eof.error().decoder_failed_value()->text, "I/O error: failed to fill whole buffer");
}

}  // namespace cr2_colordata_test
