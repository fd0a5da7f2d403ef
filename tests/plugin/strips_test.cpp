/*
 * Checks how a directory's strip and tile tags are turned into byte ranges of a file. Directories
 * are put together directly from tag and value pairs, with no TIFF parsing, and are resolved
 * against a file of chosen length; where then turns a returned span back into offset and size.
 * Strips and tiles follow different rules on the directory's base, on lists of unequal length and
 * on value types, and the tests set these side by side. Tags 273 and 279 are the strip offsets and
 * byte counts, 324 and 325 those of the tiles.
 */
#include "brisco/formats/tiff/ifd.hpp"
#include "brisco/contract.hpp"
#include "brisco/rawsource.hpp"

#include "tiff_helpers.hpp"

#include <gtest/gtest.h>

namespace strips_test {

using brisco::RawSource;
using brisco::formats::tiff::DataMode;
using brisco::formats::tiff::Ifd;
using brisco::formats::tiff::TiffEntry;
using brisco::formats::tiff::Value;

// A directory with the given image tags, read against a file of `len` bytes.
Ifd dir(std::vector<std::pair<std::uint16_t, Value>> tags, std::uint32_t base = 0) {
    Ifd d;
    d.base = base;
    // The key and the entry's own tag are set from the same number; a tag given twice keeps the
    // later value.
    for (auto& [t, v] : tags) d.entries[t] = TiffEntry{t, v, 0};
    return d;
}

RawSource file(std::size_t len) {
    std::vector<std::uint8_t> b(len);
    // The contents repeat every 256 bytes, which is enough because the tests compare positions and
    // not values.
    for (std::size_t i = 0; i < len; ++i) b[i] = static_cast<std::uint8_t>(i);
    return RawSource::from_vec(std::move(b));
}

// Subtracting the pointers makes sense only when the span lies in the bytes of this same source,
// so a copied range cannot be located this way.
std::pair<std::uint64_t, std::uint64_t> where(const RawSource& f, std::span<const std::uint8_t> s) {
    return {static_cast<std::uint64_t>(s.data() - f.bytes().data()), s.size()};
}

TEST(StripData, ContiguityAndSpan) {
    const RawSource f = file(2000);
    // Each strip begins where the one before ends: 1000 + 100 = 1100 and 1100 + 50 = 1150. The
    // contiguous span therefore runs from 1000 over 100 + 50 + 10 = 160 bytes.
    auto three = dir({{273, Value::long_({1000, 1100, 1150})}, {279, Value::long_({100, 50, 10})}}).strip_data(f);
    ASSERT_TRUE(three.has_value());
    ASSERT_EQ(three->strips.size(), 3u);
    EXPECT_EQ(where(f, three->strips[1]), (std::pair<std::uint64_t, std::uint64_t>{1100, 50}));
    ASSERT_TRUE(three->contiguous.has_value());
    EXPECT_EQ(where(f, *three->contiguous), (std::pair<std::uint64_t, std::uint64_t>{1000, 160}));

    // The first strip ends at 1100 and the next begins at 1200. That is not an error: the strips
    // are returned and just the joint span is absent.
    auto gap = dir({{273, Value::long_({1000, 1200})}, {279, Value::long_({100, 100})}}).strip_data(f);
    ASSERT_TRUE(gap.has_value());
    EXPECT_EQ(gap->strips.size(), 2u);
    EXPECT_FALSE(gap->contiguous.has_value());

    auto one = dir({{273, Value::long_({10})}, {279, Value::long_({20})}}).strip_data(f);
    ASSERT_TRUE(one.has_value());
    EXPECT_EQ(where(f, *one->contiguous), where(f, one->strips[0]));
}

TEST(StripData, Failures) {
    const RawSource f = file(2000);
    struct Case {
        std::string name;
        Ifd d;
        std::string message;
    };
    // Missing tags and wrong types have separate messages: with no strip offsets there is no strip
    // data, while SHORT offsets or absent counts are an invalid datatype. Lists that are present
    // but empty count as no strip data. The last case asks for 1990 + 11 = 2001 bytes of a
    // 2000-byte file.
    const std::vector<Case> cases = {
        {"no strips", dir({}), "General error: IFD contains no strip data"},
        {"SHORT offsets", dir({{273, Value::short_({1})}, {279, Value::long_({1})}}),
         "General error: Invalid datatype for StripOffsets"},
        {"missing counts", dir({{273, Value::long_({1})}}), "General error: Invalid datatype for StripByteCounts"},
        {"lengths differ", dir({{273, Value::long_({1, 2})}, {279, Value::long_({1, 1, 1})}}),
         "General error: Can't get data from strips: offsets has len 2 but sizes has len 3"},
        {"empty lists", dir({{273, Value::long_({})}, {279, Value::long_({})}}),
         "General error: IFD contains no strip data"},
        {"past the end", dir({{273, Value::long_({1990})}, {279, Value::long_({11})}}),
         "I/O error: subview(): Offset 1990+11 is behind EOF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = c.d.strip_data(f);
        ASSERT_FALSE(r.has_value());
        EXPECT_EQ(r.error().message(), c.message);
    }
    // Ending exactly at the end of the file is fine.
    EXPECT_TRUE(dir({{273, Value::long_({1990})}, {279, Value::long_({10})}}).strip_data(f).has_value());
}

TEST(StripData, BaseAppliesToStripsNotTiles) {
    const RawSource f = file(6000);
    // The strip offset counts from the directory's base, 5000 + 100 = 5100; the tile offset below
    // is taken from the start of the file as it stands, 100.
    auto strips = dir({{273, Value::long_({100})}, {279, Value::long_({10})}}, 5000).strip_data(f);
    ASSERT_TRUE(strips.has_value());
    EXPECT_EQ(where(f, strips->strips[0]).first, 5100u);
    auto tiles = dir({{324, Value::long_({100})}, {325, Value::long_({10})}}, 5000).tile_data(f);
    ASSERT_TRUE(tiles.has_value());
    EXPECT_EQ(where(f, (*tiles)[0]).first, 100u);
}

TEST(TileData, ShorterListWinsAndFailures) {
    const RawSource f = file(1000);
    // The fourth offset has no byte count and is left out without an error, whereas strip_data
    // fails on lists of different length.
    auto tiles = dir({{324, Value::long_({0, 100, 200, 300})}, {325, Value::long_({10, 10, 10})}}).tile_data(f);
    ASSERT_TRUE(tiles.has_value());
    EXPECT_EQ(tiles->size(), 3u);
    EXPECT_EQ(dir({{325, Value::long_({1})}}).tile_data(f).error().message(),
              "General error: Invalid datatype for TileOffsets");
    EXPECT_EQ(dir({{324, Value::long_({1})}, {325, Value::short_({1})}}).tile_data(f).error().message(),
              "General error: Invalid datatype for TileByteCounts");
    EXPECT_EQ(dir({{324, Value::long_({999})}, {325, Value::long_({2})}}).tile_data(f).error().message(),
              "I/O error: subview(): Offset 999+2 is behind EOF");
}

TEST(DataMode, StripsTilesAndSingleStrip) {
    // With both kinds of offsets present, strips take precedence.
    EXPECT_EQ(*dir({{273, Value::long_({1})}, {324, Value::long_({1})}}).data_mode(), DataMode::Strips);
    EXPECT_EQ(*dir({{324, Value::long_({1})}}).data_mode(), DataMode::Tiles);
    EXPECT_EQ(dir({}).data_mode().error().message(), "General error: IFD has no StripOffsets or TileOffsets tag");

    EXPECT_FALSE(dir({{324, Value::long_({1})}}).contains_singlestrip_image());
    EXPECT_FALSE(dir({{273, Value::long_({1, 2})}}).contains_singlestrip_image());
    // One strip offset is enough, and it may be a SHORT, a type that strip_data refuses.
    EXPECT_TRUE(dir({{273, Value::short_({1})}}).contains_singlestrip_image());

    const RawSource f = file(100);
    // The base is added here as well: 5 + 10 = 15. SHORT values serve for both offset and count.
    auto s = dir({{273, Value::short_({10})}, {279, Value::short_({20})}}, 5).singlestrip_data(f);
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(where(f, *s), (std::pair<std::uint64_t, std::uint64_t>{15, 20}));
    EXPECT_EQ(dir({{273, Value::long_({10})}}).singlestrip_data(f).error().message(), "General error: tag not found");
    EXPECT_EQ(dir({{273, Value::long_({90})}, {279, Value::long_({11})}}).singlestrip_data(f).error().message(),
              "I/O error: subview(): Offset 90+11 is behind EOF");
    // Without a strip offset the call breaks its precondition and throws, unlike the missing count
    // above, which comes back as an error. Callers should ask contains_singlestrip_image first.
    EXPECT_THROW((void)dir({}).singlestrip_data(f), brisco::ContractViolation);
}

}  // namespace strips_test
