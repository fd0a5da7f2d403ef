/*
 * Checks the CIFF parser at two levels: single ten-byte records, then whole trees of nested heaps
 * made by the heap builder. A record's tag word says whether its data sits in the record or
 * elsewhere in the heap, and which type it has. The tree tests cover lookup across heaps and the
 * difference between faults that drop one sub-heap and faults that fail the whole file. The last
 * one makes a heap refer to itself to show that the work is bounded.
 */
#include "brisco/formats/ciff/ciff.hpp"

#include "fixtures/ciff_builder.hpp"

#include <gtest/gtest.h>

namespace ciff_test {

using brisco::formats::ciff::CiffEntry;
using brisco::formats::ciff::CiffIfd;
using brisco::formats::ciff::CiffTag;
using fixtures::ByteVec;
using fixtures::CiffHeap;

TEST(CiffEntry, DataInTheRecord) {
    // A heap holding one record at 26 (the record table starts with its count at 24).
    ByteVec file(26, 0);
    // Bit 0x4000 marks data held in the record. Masking off the top two bits leaves tag 0x080A,
    // and bits 0x3800 give type 0x0800. The eight data bytes follow the two-byte word, hence
    // offset 28.
    fixtures::put_le(file, 0x480A, 2);
    fixtures::put_text(file, "EOS 10D!");
    auto e = CiffEntry::create(file, 0, 26);
    ASSERT_TRUE(e.has_value()) << e.error();
    EXPECT_EQ(e->tag, 0x080A);
    EXPECT_EQ(e->typ, 0x0800);
    EXPECT_EQ(e->count, 8u);
    EXPECT_EQ(e->data_offset, 28u);
    EXPECT_EQ(e->data, fixtures::text_bytes("EOS 10D!"));
}

TEST(CiffEntry, DataInTheHeap) {
    // The heap starts at 26 and the value lies 0x20 into it, at 58. The record is appended after
    // the value, so its own position is the file size less 10. Its 8 bytes hold two 32-bit values,
    // hence a count of 2.
    ByteVec file(26 + 0x20 + 8, 0);
    const ByteVec data{1, 0, 0, 0, 0x78, 0x56, 0x34, 0x12};
    std::copy(data.begin(), data.end(), file.begin() + 26 + 0x20);
    ByteVec record;
    fixtures::put_le(record, 0x1835, 2);
    fixtures::put_le(record, 8, 4);
    fixtures::put_le(record, 0x20, 4);
    file.insert(file.end(), record.begin(), record.end());
    auto e = CiffEntry::create(file, 26, file.size() - 10);
    ASSERT_TRUE(e.has_value()) << e.error();
    EXPECT_EQ(e->data_offset, 58u);
    EXPECT_EQ(e->typ, 0x1800);
    EXPECT_EQ(e->count, 2u);
    EXPECT_EQ(e->get_u32(1).value(), 0x12345678u);
    EXPECT_EQ(e->get_u32(0).value(), 1u);
}

TEST(CiffEntry, Failures) {
    struct Case {
        std::uint16_t word;
        std::uint32_t size, offset;
        std::string error;
    };
    // The first two words have a location in their top two bits that is neither heap nor record.
    // In the last case offset plus size passes 2^32 and would wrap to 3, inside the ten-byte file,
    // so the sum needs more than 32 bits.
    const std::vector<Case> cases = {
        {0x8001, 0, 0, "CIFF: Don't know about data location 8000"},
        {0xC001, 0, 0, "CIFF: Don't know about data location c000"},
        {0x1001, 100, 0, "CIFF: data of tag 0x1001 (100 bytes at 0) lies outside the file"},
        {0x1001, 4, 0xFFFFFFFF, "CIFF: data of tag 0x1001 (4 bytes at 4294967295) lies outside the file"},
    };
    for (const auto& c : cases) {
        ByteVec file;
        fixtures::put_le(file, c.word, 2);
        fixtures::put_le(file, c.size, 4);
        fixtures::put_le(file, c.offset, 4);
        auto e = CiffEntry::create(file, 0, 0);
        ASSERT_FALSE(e.has_value());
        EXPECT_EQ(e.error(), c.error);
    }
    // One byte short of a record.
    EXPECT_FALSE(CiffEntry::create(ByteVec(9, 0), 0, 0).has_value());
}

TEST(CiffEntry, GetU32ByType) {
    struct Case {
        std::uint16_t typ;
        std::size_t index;
        std::optional<std::uint32_t> value;
    };
    const ByteVec data{0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08};
    // The index counts values, not bytes. Index 3 of a two-byte type reads bytes 6 and 7,
    // little-endian, as 0x0807, and index 1 of a four-byte type reads the last four bytes. Index 4
    // and index 2 then run past the eight bytes. Types 0x0800 and 0x3800 are refused whatever the
    // index.
    const std::vector<Case> cases = {
        {0x0000, 7, 0x08},       {0x1000, 3, 0x0807},     {0x1800, 1, 0x08070605}, {0x2000, 0, 0x04030201},
        {0x2800, 1, 0x08070605}, {0x3000, 1, 0x08070605}, {0x1000, 4, {}},         {0x1800, 2, {}},
        {0x0800, 0, {}},         {0x3800, 0, {}},
    };
    for (const auto& c : cases) {
        CiffEntry e;
        e.typ = c.typ;
        e.data = data;
        auto v = e.get_u32(c.index);
        EXPECT_EQ(v.has_value(), c.value.has_value()) << c.typ << " " << c.index;
        if (v && c.value) {
            EXPECT_EQ(*v, *c.value);
        }
    }
    CiffEntry text;
    text.typ = 0x0800;
    // The data is empty too, but the error names the type, printed in decimal: 2048 is 0x0800.
    EXPECT_EQ(text.get_u32(0).error(), "Trying to read typ 2048 for a u32");
}

TEST(CiffEntry, Strings) {
    auto strings = [](ByteVec d) {
        CiffEntry e;
        e.data = std::move(d);
        return e.get_strings();
    };
    using S = std::vector<std::string>;
    ByteVec make = fixtures::text_bytes("Canon");
    make.push_back(0);
    fixtures::put_text(make, "Canon EOS D30");
    make.push_back(0);
    // A NUL ends a string, so the last one adds no empty string, while two in a row do. Text
    // without a final NUL is kept, and a byte that is not valid UTF-8 becomes U+FFFD.
    EXPECT_EQ(strings(make), (S{"Canon", "Canon EOS D30"}));
    EXPECT_EQ(strings({'A', 0, 0}), (S{"A", ""}));
    EXPECT_EQ(strings({'A', 'B'}), (S{"AB"}));
    EXPECT_EQ(strings({0xFF, 'x', 0}), (S{"\xEF\xBF\xBDx"}));
    EXPECT_EQ(strings({}), S{});
}

CiffHeap image_props() {
    CiffHeap props;
    props.add(0x080A, [] {
        ByteVec b = fixtures::text_bytes("Canon");
        b.push_back(0);
        fixtures::put_text(b, "Canon EOS D30");
        b.push_back(0);
        return b;
    }());
    // Four 16-bit values fill exactly the eight bytes a record can hold itself.
    props.add_inline(0x1031, {1, 0, 2, 0, 3, 0, 4, 0});
    return props;
}

TEST(CiffIfd, ReadsATreeOfHeaps) {
    CiffHeap root;
    root.add(0x2005, ByteVec(40, 0xAB)).add_sub(0x300A, image_props()).add(0x1030, {9, 0});
    const ByteVec file = fixtures::ciff_file(root);
    auto tree = CiffIfd::new_file(file);
    ASSERT_TRUE(tree.has_value()) << tree.error();
    // The sub-heap counts as a child and not as an entry, so two of the three records remain.
    EXPECT_EQ(tree->entries.size(), 2u);
    ASSERT_EQ(tree->sub_ifds.size(), 1u);
    // This record is in the sub-heap, so the lookup has to go down from the root.
    const CiffEntry* mm = tree->find_entry(CiffTag::MakeModel);
    ASSERT_NE(mm, nullptr);
    EXPECT_EQ(mm->get_strings().at(1), "Canon EOS D30");
    EXPECT_EQ(tree->find_entry(0x1031)->get_u32(3).value(), 4u);
    EXPECT_EQ(tree->find_entry(0x2005)->data.size(), 40u);
    EXPECT_EQ(tree->find_entry(0x1234), nullptr);
}

TEST(CiffIfd, LaterRecordReplacesEarlier) {
    CiffHeap root;
    root.add(0x1030, {1, 0}).add(0x1030, {2, 0});
    auto tree = CiffIfd::new_file(fixtures::ciff_file(root));
    ASSERT_TRUE(tree.has_value()) << tree.error();
    EXPECT_EQ(tree->find_entry(0x1030)->get_u32(0).value(), 2u);
}

TEST(CiffIfd, FailedSubHeapIsKeptAsAnEntry) {
    CiffHeap broken;
    // The table offset points far outside this small heap, so reading it fails. The parent
    // survives and keeps the record as plain data.
    broken.add(0x1030, {1, 0}).table_offset_override(1000);
    CiffHeap root;
    root.add_sub(0x300A, broken);
    auto tree = CiffIfd::new_file(fixtures::ciff_file(root));
    ASSERT_TRUE(tree.has_value()) << tree.error();
    EXPECT_TRUE(tree->sub_ifds.empty());
    ASSERT_NE(tree->find_entry(0x300A), nullptr);
}

TEST(CiffIfd, DepthIsBounded) {
    CiffHeap heap;
    heap.add(0x1030, {1, 0});
    // Each round wraps the heap in another, which makes 13 nested heaps in all, more than the walk
    // will follow.
    for (int i = 0; i < 12; ++i) {
        CiffHeap outer;
        outer.add(0x1030, {static_cast<std::uint8_t>(i + 2), 0}).add_sub(0x300A, heap);
        heap = outer;
    }
    auto tree = CiffIfd::new_file(fixtures::ciff_file(heap));
    ASSERT_TRUE(tree.has_value()) << tree.error();
    int depth = 1;
    const CiffIfd* d = &*tree;
    // Every heap here has at most one sub-heap, so following the first child measures the full
    // depth.
    while (!d->sub_ifds.empty()) {
        d = &d->sub_ifds.front();
        ++depth;
    }
    EXPECT_EQ(depth, 10);
    // The deepest heap read drops its sub-heap record.
    EXPECT_EQ(d->find_entry(0x300A), nullptr);
}

TEST(CiffIfd, HeapTableMustLieInsideTheHeap) {
    struct Case {
        std::uint32_t table;
        const char* text;
    };
    // The first offset is beyond the heap and so large that 32-bit additions to it could wrap.
    // Offset 3 is inside, but the record count read there asks for more room than the heap has.
    for (const Case c : {Case{0xFFFFFFF0, "lies outside its heap"}, Case{3, "don't fit"}}) {
        CiffHeap root;
        root.add(0x1030, {1, 0}).table_offset_override(c.table);
        auto tree = CiffIfd::new_file(fixtures::ciff_file(root));
        ASSERT_FALSE(tree.has_value());
        EXPECT_NE(tree.error().find(c.text), std::string::npos) << tree.error();
    }
    // Too small for its table offset, and a file too short for a header.
    EXPECT_FALSE(CiffIfd::create(ByteVec(10, 0), 4, 7, 1).has_value());
    // Five bytes cannot hold the byte order mark and the four-byte heap start. The next file can,
    // but its heap start lies far past the end.
    EXPECT_FALSE(CiffIfd::new_file(ByteVec{'I', 'I', 0, 0, 0}).has_value());
    EXPECT_FALSE(CiffIfd::new_file(ByteVec{'I', 'I', 0xFF, 0xFF, 0xFF, 0xFF, 0}).has_value());
}

TEST(CiffIfd, RecordErrorEndsTheWalk) {
    CiffHeap root;
    // Unlike a sub-heap that can't be read, a bad record in the root fails the whole file, and the
    // good record before it is lost too.
    root.add(0x1030, {1, 0}).add_raw(0x8001, 0, 0);
    auto tree = CiffIfd::new_file(fixtures::ciff_file(root));
    ASSERT_FALSE(tree.has_value());
    EXPECT_EQ(tree.error(), "CIFF: Don't know about data location 8000");
}

// 65,535 sub-heap records of one heap all naming the heap itself: without a bound on the total
// work the walk would visit 65,535^9 heaps.
TEST(CiffIfd, SelfReferencingHeapsAreBounded) {
    ByteVec heap;
    const std::uint16_t n = 65535;
    fixtures::put_le(heap, n, 2);
    // Two bytes of count, ten for each record and four for the table offset: 655,356 bytes.
    const std::uint32_t heap_size = 2 + 10u * n + 4;
    for (std::uint32_t i = 0; i < n; ++i) {
        // Type 0x2800 marks a sub-heap. With the full heap size and offset 0, the record describes
        // the very heap it is in.
        fixtures::put_le(heap, 0x2801, 2);
        fixtures::put_le(heap, heap_size, 4);
        fixtures::put_le(heap, 0, 4);
    }
    // The heap ends with the offset of its record table, which here starts at 0.
    fixtures::put_le(heap, 0, 4);
    ByteVec file = fixtures::ciff_file(CiffHeap());
    // Keeps the header from the builder and drops its empty heap, so the handmade one starts at
    // 26.
    file.resize(26);
    fixtures::put_bytes(file, heap);
    auto tree = CiffIfd::new_file(file);
    ASSERT_FALSE(tree.has_value());
    // Running out of the record budget has to end the whole walk. If it were treated like a broken
    // sub-heap and kept as an entry, the loop would go on to the next record.
    EXPECT_EQ(tree.error(), "CIFF: heap tree holds too many records");
}

}  // namespace ciff_test
