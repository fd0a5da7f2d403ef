/*
 * Builds small record tables in memory, puts them behind ten filler bytes and checks what
 * parse_fuji_records makes of them. A table is a four-byte big-endian record count followed by
 * records of tag, size and data. The tests pin down which tags become entries and with which value
 * type, how far a record moves the read position, and when running out of bytes is an error. A
 * failure is compared by the exact text that error_text takes from the error.
 */
#include "brisco/decoders/raf_records.hpp"

#include "brisco/rawsource.hpp"
#include "fixtures/raf_builder.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace raf_records_test {

using brisco::RawSource;
using brisco::decoders::raf::parse_fuji_records;
using brisco::formats::tiff::Value;
using fixtures::ByteVec;
using fixtures::RafRecords;

// Compared for equality in the EndOfFile cases, so a change of wording in the library has to be
// repeated here.
const std::string EOF_TEXT = "I/O error: failed to fill whole buffer";

// The records at offset 10 behind some leading bytes.
RawSource file_with(const ByteVec& records, std::size_t trailing = 0) {
    // The filler is 0xEE rather than zero: a parser that ignored its offset would read a count of
    // 0xEEEEEEEE and fail, while zeros would pass for an empty table.
    ByteVec bytes(10 + records.size() + trailing, 0);
    std::fill_n(bytes.begin(), 10, 0xEE);
    std::copy(records.begin(), records.end(), bytes.begin() + 10);
    return RawSource::from_vec(std::move(bytes));
}

// Dereferences without a test, so it is meant for errors that carry a decoder-failed value.
std::string error_text(const brisco::BriscoError& e) { return e.decoder_failed_value()->text; }

TEST(RafRecords, KeptValuesByTag) {
    RafRecords r;
    r.add_u16(0x0100, {4000, 6000})
        .add(0x0130, {1, 2, 3})
        .add_u32_le(0xC000, {0x11223344, 7})
        .add(0x9200, {9, 9, 9, 9})
        .add(0x1234, ByteVec(10, 1))
        .add_u16(0x2FF0, {302, 512, 302, 700});
    auto ifd = parse_fuji_records(file_with(r.build()), 10);
    ASSERT_TRUE(ifd.has_value()) << ifd.error().message();
    EXPECT_EQ(ifd->offset, 10u);
    EXPECT_EQ(ifd->next_ifd, 0u);
    EXPECT_TRUE(ifd->sub.empty());
    // Six records go in and four come out; 0x9200 and 0x1234 are dropped without an error.
    EXPECT_EQ(ifd->entries.size(), 4u);
    EXPECT_EQ(ifd->get_entry(0x0100)->value, Value::short_({4000, 6000}));
    EXPECT_EQ(ifd->get_entry(0x0130)->value, Value::byte({1, 2, 3}));
    EXPECT_EQ(ifd->get_entry(0xC000)->value, Value::long_({0x11223344, 7}));
    EXPECT_EQ(ifd->get_entry(0x2FF0)->value, Value::short_({302, 512, 302, 700}));
    EXPECT_FALSE(ifd->get_entry(0x0100)->offset.has_value());
    EXPECT_EQ(ifd->get_entry(0x9200), nullptr);
    EXPECT_EQ(ifd->get_entry(0x1234), nullptr);
}

TEST(RafRecords, OddSizeAdvancesByTheValuesRead) {
    // Size 5 gives two values; the next record starts 8 bytes after this one, inside its data.
    ByteVec records;
    fixtures::put_be(records, 2, 4);
    fixtures::put_be(records, 0x0100, 2);
    // Five bytes hold two whole 16-bit values, so the step is 4 header bytes plus 4 data bytes.
    // Stepping by the stated size would land one byte late and read the tag as 0x1000 instead of
    // 0x0110.
    fixtures::put_be(records, 5, 2);
    fixtures::put_be(records, 0x0001, 2);
    fixtures::put_be(records, 0x0002, 2);
    // Second record: tag 0x0110, size 2, value 0x0303.
    fixtures::put_be(records, 0x0110, 2);
    fixtures::put_be(records, 2, 2);
    fixtures::put_be(records, 0x0303, 2);
    auto ifd = parse_fuji_records(file_with(records), 10);
    ASSERT_TRUE(ifd.has_value()) << ifd.error().message();
    EXPECT_EQ(ifd->get_entry(0x0100)->value, Value::short_({1, 2}));
    EXPECT_EQ(ifd->get_entry(0x0110)->value, Value::short_({0x0303}));
}

TEST(RafRecords, LaterRecordReplacesEarlier) {
    RafRecords r;
    r.add(0x0130, {1}).add(0x0130, {2, 2});
    auto ifd = parse_fuji_records(file_with(r.build()), 10);
    ASSERT_TRUE(ifd.has_value());
    EXPECT_EQ(ifd->get_entry(0x0130)->value, Value::byte({2, 2}));
}

TEST(RafRecords, Counts) {
    RafRecords many;
    // The limit applies to records announced, not to entries kept: 4000 empty records of an unkept
    // tag pass and leave the directory empty.
    for (int i = 0; i < 4000; ++i) many.add(0x1234, {});
    auto ok = parse_fuji_records(file_with(many.build()), 10);
    ASSERT_TRUE(ok.has_value()) << ok.error().message();
    EXPECT_TRUE(ok->entries.empty());

    // No record follows the count here, so getting this message and not the end-of-file text shows
    // that the count is checked before records are read.
    auto too_many = parse_fuji_records(file_with(RafRecords().count(4001).build()), 10);
    ASSERT_FALSE(too_many.has_value());
    EXPECT_EQ(error_text(too_many.error()), "too many entries in IFD (4001)");

    auto none = parse_fuji_records(file_with(RafRecords().build()), 10);
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->entries.empty());
}

TEST(RafRecords, EndOfFile) {
    struct Case {
        const char* name;
        ByteVec records;
        std::uint32_t offset;
    };
    RafRecords valid_then_missing;
    // One record is present but three are announced, so the read fails at the second one and the
    // first is not returned.
    valid_then_missing.add_u16(0x0100, {1, 2}).count(3);
    ByteVec cut_header = RafRecords().add_u16(0x0100, {1}).build();
    // Six bytes are the count and the tag; the record's size field is missing.
    cut_header.resize(6);
    ByteVec cut_values = RafRecords().add_u16(0x0100, {1, 2, 3}).build();
    cut_values.resize(cut_values.size() - 1);
    ByteVec cut_bytes = RafRecords().add(0x0131, ByteVec(36, 1)).build();
    cut_bytes.resize(cut_bytes.size() - 1);
    ByteVec cut_longs = RafRecords().add_u32_le(0xC000, {1, 2}).build();
    // Leaves the second 32-bit value with two of its four bytes.
    cut_longs.resize(cut_longs.size() - 2);
    const std::vector<Case> cases = {
        {"more records announced than present", valid_then_missing.build(), 10},
        {"a cut record header", cut_header, 10},
        {"cut 16-bit values", cut_values, 10},
        {"cut bytes", cut_bytes, 10},
        {"cut 32-bit values", cut_longs, 10},
        {"offset past the end is clamped", {}, 0xFFFFFFFF},
        {"fewer than 4 bytes at the offset", {0, 0, 0}, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto ifd = parse_fuji_records(file_with(c.records), c.offset);
        ASSERT_FALSE(ifd.has_value());
        EXPECT_EQ(error_text(ifd.error()), EOF_TEXT);
    }
}

TEST(RafRecords, SkippedRecordMayRunPastTheEnd) {
    // An unknown record is skipped by its size; only a following record read can fail.
    ByteVec records = RafRecords().add(0x1234, ByteVec(2, 0)).build();
    // The record still states a size of 2 with no data behind it. It is the last one announced, so
    // nothing is read at the skipped-to position.
    records.resize(records.size() - 2);
    auto ifd = parse_fuji_records(file_with(records), 10);
    ASSERT_TRUE(ifd.has_value());
}

}  // namespace raf_records_test
