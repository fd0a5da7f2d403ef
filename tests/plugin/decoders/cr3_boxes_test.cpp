// Canon's CMP1 and CDI1 boxes: fields, the conditional median bits and the cursor at the box end.
#include "brisco/formats/bmff/cr3_boxes.hpp"
#include "fixtures/bytes.hpp"

#include <gtest/gtest.h>

namespace cr3_boxes_test {

using namespace brisco;
using namespace brisco::formats::bmff;
using fixtures::ByteVec;
using fixtures::put_be;

// A CMP1 box of `size` bytes at offset 0 (its header included), the rest of the bytes zero.
ByteVec cmp1(std::uint32_t size, std::uint8_t planes, std::uint32_t ext_header, std::uint32_t sixth = 0,
             std::uint8_t median = 0, std::size_t total = 0) {
    // The 8-byte header and the fixed fields put ext_header at offset 40, twelve 4-byte values at
    // 44 to 91 with `sixth` at 64, and the median byte at 92.
    ByteVec b;
    put_be(b, size, 4);
    fixtures::put_text(b, "CMP1");
    put_be(b, 0x0102, 2);  // unknown1
    put_be(b, 0x30, 2);    // header_size
    put_be(b, 0x100, 2);   // version
    put_be(b, 0x0003, 2);  // version_sub
    put_be(b, 6000, 4);
    put_be(b, 4000, 4);
    put_be(b, 3000, 4);
    put_be(b, 4000, 4);
    b.push_back(14);
    // Two 4-bit fields share the byte: with planes = 4 it is 0x41, read back as n_planes 4 and
    // cfa_layout 1. A plane count above 15 would not fit.
    b.push_back(static_cast<std::uint8_t>(planes << 4 | 1));
    b.push_back(0x23);
    // The highest and the lowest bit are set, which the reader returns as both tile flags true.
    b.push_back(0x81);
    put_be(b, 0x20, 4);
    put_be(b, ext_header, 4);
    for (int i = 0; i < 5; ++i) put_be(b, 0, 4);
    put_be(b, sixth, 4);
    for (int i = 0; i < 6; ++i) put_be(b, 0, 4);
    b.push_back(median);
    // This resize can grow the data but not cut it: 93 bytes are already written, so a box of 52
    // is followed by 41 bytes that don't belong to it.
    b.resize(std::max<std::size_t>(total, std::max<std::size_t>(b.size(), size)), 0);
    return b;
}

// The box reader takes a header that is already consumed, so the two reads must run in this order
// on the same cursor. A header error is handed on unchanged.
BmffResult<cr3::Cmp1Box> read_cmp1(Cursor& c) {
    auto header = BoxHeader::read(c);
    if (!header) return std::unexpected(header.error());
    return cr3::Cmp1Box::read(c, *header);
}

TEST(Cr3Boxes, Cmp1Fields) {
    const auto bytes = cmp1(52, 4, 0);
    Cursor c(bytes);
    auto b = read_cmp1(c);
    ASSERT_TRUE(b) << b.error().message();
    EXPECT_EQ(b->unknown1, 0x0102);
    EXPECT_EQ(b->header_size, 0x30);
    EXPECT_EQ(b->version, 0x100);
    EXPECT_EQ(b->version_sub, 3);
    EXPECT_EQ(b->f_width, 6000u);
    EXPECT_EQ(b->f_height, 4000u);
    EXPECT_EQ(b->tile_width, 3000u);
    EXPECT_EQ(b->tile_height, 4000u);
    EXPECT_EQ(b->n_bits, 14);
    EXPECT_EQ(b->n_planes, 4);
    EXPECT_EQ(b->cfa_layout, 1);
    EXPECT_EQ(b->enc_type, 2);
    EXPECT_EQ(b->image_levels, 3);
    EXPECT_TRUE(b->has_tile_cols);
    EXPECT_TRUE(b->has_tile_rows);
    EXPECT_EQ(b->mdat_hdr_size, 0x20u);
    EXPECT_EQ(b->median_bits, 14);
    // The data is 93 bytes long, so 52 shows that the cursor stops at the box's declared end and
    // not at the end of the data.
    EXPECT_EQ(c.position(), 52u);
}

TEST(Cr3Boxes, MedianBits) {
    struct Case {
        std::uint32_t size;
        std::uint8_t planes;
        std::uint32_t ext;
        std::uint32_t sixth;
        std::uint8_t expected;
    };
    // The expected 14 is the n_bits byte, used when the extra values don't apply. The stored
    // median is 11, so the two sources can't be confused.
    const Case cases[] = {
        {52, 4, 0x8000'0000, 0x4000'0000, 14},  // too small for the extra values
        {90, 4, 0x8000'0000, 0x4000'0000, 11},  // twelve values skipped, then the byte
        {90, 4, 0x8000'0000, 0, 14},            // bit 30 clear
        {80, 4, 0x8000'0000, 0x4000'0000, 14},  // below 85 bytes
        {90, 3, 0x8000'0000, 0x4000'0000, 14},  // not four planes
        {90, 4, 0x4000'0000, 0x4000'0000, 14},  // bit 31 clear
    };
    for (const auto& c : cases) {
        const auto bytes = cmp1(c.size, c.planes, c.ext, c.sixth, 11, 120);
        Cursor cur(bytes);
        auto b = read_cmp1(cur);
        ASSERT_TRUE(b) << b.error().message();
        EXPECT_EQ(b->median_bits, c.expected) << c.size;
        EXPECT_EQ(cur.position(), c.size);
    }
}

TEST(Cr3Boxes, ShortDataFails) {
    auto bytes = cmp1(52, 4, 0);
    // The size field still says 52, but the data now ends in the middle of tile_height, which
    // covers offsets 28 to 31.
    bytes.resize(30);
    Cursor c(bytes);
    auto b = read_cmp1(c);
    ASSERT_FALSE(b);
    EXPECT_NE(b.error().message().find("failed to fill whole buffer"), std::string::npos) << b.error().message();
    EXPECT_EQ(c.position(), bytes.size());
}

TEST(Cr3Boxes, Cdi1) {
    ByteVec bytes;
    put_be(bytes, 16, 4);
    fixtures::put_text(bytes, "CDI1");
    // The flags are the three bytes after the version, big-endian: 0x010203 = 66051. The four 0xEE
    // bytes fill the box to 16, and 0x99 lies just after it to catch a cursor that runs on.
    bytes.insert(bytes.end(), {0x07, 0x01, 0x02, 0x03, 0xEE, 0xEE, 0xEE, 0xEE, 0x99});
    Cursor c(bytes);
    auto header = BoxHeader::read(c);
    ASSERT_TRUE(header);
    auto b = cr3::Cdi1Box::read(c, *header);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->version, 7);
    EXPECT_EQ(b->flags, 66051u);
    EXPECT_EQ(c.position(), 16u);

    // Ten bytes leave the 8-byte header whole, then the version and a single flags byte. The
    // header therefore reads, the box fails, and the cursor rests at the end of the data.
    bytes.resize(10);
    Cursor cut(bytes);
    auto h2 = BoxHeader::read(cut);
    ASSERT_TRUE(h2);
    EXPECT_FALSE(cr3::Cdi1Box::read(cut, *h2));
    EXPECT_EQ(cut.position(), 10u);
}

}  // namespace cr3_boxes_test
