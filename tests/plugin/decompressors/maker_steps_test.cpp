/*
 * Checks the small decoding steps used for single camera makers: Fuji tables and line borders, the
 * QTK and IIQ row steps, and the NEF layout and black level choices. Each step is called directly
 * on hand-built buffers or tag directories, without a whole image file. The dither generator state
 * is passed by reference, so expected values must be computed in the same left-to-right order as
 * the samples. Refused arguments are tested beside the accepted ones.
 */
#include "brisco/decompressors/maker_steps.hpp"

#include "plugin/decompressors/helpers.hpp"

#include <gtest/gtest.h>

namespace maker_steps_test {

using brisco::PixU16;
using brisco::formats::tiff::Ifd;
using brisco::formats::tiff::TiffEntry;
using brisco::formats::tiff::Value;

TEST(FujiSteps, QuantisationZones) {
    // Entry i stands for the value i - 3. Here -3 and -2 keep their zones, -1 to 1 fall into zone
    // 0, 2 and 3 follow, and the slot left over stays 0. The table has 2^(2 + 1) = 8 entries.
    auto t = brisco::fuji::quant_table(2, {1, 2, 3, 4}, 3);
    ASSERT_TRUE(t);
    EXPECT_EQ(*t, (std::vector<std::int32_t>{-3, -2, 0, 0, 0, 2, 3, 0}));
    auto full = brisco::fuji::quant_table(3, {1, 2, 3, 4}, 7);
    ASSERT_TRUE(full);
    EXPECT_EQ(*full, (std::vector<std::int32_t>{-4, -4, -4, -4, -3, -2, 0, 0, 0, 2, 3, 4, 4, 4, 4, 0}));
    auto over = brisco::fuji::quant_table(1, {1, 2, 3, 4}, 1000);  // stops when the table is full
    ASSERT_TRUE(over);
    EXPECT_EQ(over->size(), 4u);
    // By the same rule 40 would mean 2^41 entries, and it is refused.
    EXPECT_FALSE(brisco::fuji::quant_table(40, {1, 2, 3, 4}, 3).has_value());
}

TEST(FujiSteps, LineBorders) {
    std::vector<std::vector<std::int16_t>> storage = {{0, 1, 2, 3, 0}, {9, 4, 5, 6, 9}, {9, 7, 8, 9, 9}};
    // The spans refer to the vectors in storage, so the changes are read back there; resizing an
    // inner vector would leave its span dangling.
    std::vector<std::span<std::int16_t>> lines(storage.begin(), storage.end());
    ASSERT_TRUE(brisco::fuji::extend_line_borders(lines, 3, 1, 2));
    EXPECT_EQ(storage[1], (std::vector<std::int16_t>{1, 4, 5, 6, 3}));
    EXPECT_EQ(storage[2], (std::vector<std::int16_t>{4, 7, 8, 9, 6}));
    EXPECT_TRUE(brisco::fuji::extend_line_borders(lines, 3, 2, 1));  // nothing to do
    EXPECT_FALSE(brisco::fuji::extend_line_borders(lines, 3, 0, 1));  // no line above line 0
    EXPECT_FALSE(brisco::fuji::extend_line_borders(lines, 3, 1, 3));
    EXPECT_FALSE(brisco::fuji::extend_line_borders(lines, 4, 1, 2));  // lines too short
}

TEST(QtkSteps, CurveRows) {
    std::vector<std::uint16_t> inter(brisco::qtk::INTERMEDIATE_ROWS * brisco::qtk::INTERMEDIATE_COLS, 0);
    // Rows are 644 samples apart. The output starts at row 2, column 2 of this buffer, so at(2, 2)
    // becomes out.at(0, 0).
    auto at = [&](std::uint64_t r, std::uint64_t c) -> std::uint16_t& { return inter[r * 644 + c]; };
    at(2, 2) = 1;
    at(2, 3) = 2;
    at(2, 4) = 1;
    at(3, 2) = 3;
    std::vector<std::uint16_t> curve(4096);
    for (std::size_t i = 0; i < curve.size(); ++i) curve[i] = static_cast<std::uint16_t>(i * 4);
    const auto table = brisco::LookupTable::create(curve);
    auto out = PixU16::create(3, 2);
    ASSERT_TRUE(brisco::qtk::curve_rows(inter, table, out, 640));
    // The seed is the row's first sample times 65536 plus its second: 1 * 65536 + 2.
    std::uint32_t r = 65538;
    EXPECT_EQ(out.at(0, 0), table.dither_unchecked(1, r));
    EXPECT_EQ(out.at(0, 1), table.dither_unchecked(2, r));
    EXPECT_EQ(out.at(0, 2), table.dither_unchecked(1, r));

    at(3, 3) = 5000;  // beyond the curve
    EXPECT_FALSE(brisco::qtk::curve_rows(inter, table, out, 640).has_value());
    auto tall = PixU16::create(3, 483);
    // The bad sample is cleared first, so the failure that follows can only come from the height.
    at(3, 3) = 0;
    EXPECT_FALSE(brisco::qtk::curve_rows(inter, table, tall, 640).has_value());
    EXPECT_FALSE(brisco::qtk::curve_rows(std::span(inter).first(100), table, out, 640).has_value());
}

TEST(IiqSteps, FormatFiveCurveAndConstants) {
    // The callback fills the row and the curve is applied afterwards: 255 comes out as 65532,
    // while 256 and 0 are unchanged.
    auto out = brisco::iiq::decode_rows(5, 3, 1, false, [](std::uint64_t, std::span<std::uint16_t> row, const auto& c) {
        EXPECT_EQ(c.shift, 0u);
        EXPECT_EQ(c.bit_lengths[9], 13);
        row[0] = 255;
        row[1] = 256;
        row[2] = 0;
    });
    ASSERT_TRUE(out);
    EXPECT_EQ(out->data, (std::vector<std::uint16_t>{65532, 256, 0}));
    EXPECT_EQ(brisco::iiq::row_constants(3)->shift, 2u);
    EXPECT_EQ(brisco::iiq::row_constants(0)->constant, 2u);
    EXPECT_FALSE(brisco::iiq::row_constants(1).has_value());
    auto dummy = brisco::iiq::decode_rows(5, 3, 1, true, [](std::uint64_t, std::span<std::uint16_t>, const auto&) {});
    ASSERT_TRUE(dummy);
    EXPECT_FALSE(dummy->initialized);
    EXPECT_EQ(brisco_test::text(brisco::x3f::not_implemented()), "X3F decoding not implemented yet");
}

// Builds a directory with just the five tags that plain_layout looks up, each stored under its own
// number.
Ifd strip_ifd(std::uint32_t w, std::uint32_t h, std::uint32_t bps, std::uint32_t compression, std::uint32_t bytes) {
    Ifd ifd;
    ifd.entries[256] = TiffEntry{256, Value::long_({w})};
    ifd.entries[257] = TiffEntry{257, Value::long_({h})};
    ifd.entries[258] = TiffEntry{258, Value::short_({static_cast<std::uint16_t>(bps)})};
    ifd.entries[259] = TiffEntry{259, Value::short_({static_cast<std::uint16_t>(compression)})};
    ifd.entries[279] = TiffEntry{279, Value::long_({bytes})};
    return ifd;
}

TEST(NefSteps, PlainLayout) {
    // The pair expected below holds whether the layout is plain and the padding bytes per row. An
    // exact size is 18,000,000 bytes; 24,000 more over 3000 rows is 8 per row and still plain. One
    // further byte also divides to 8 but leaves a remainder, so it is not plain.
    const std::uint32_t w = 4000, h = 3000, exact = w * h * 12 / 8;
    using P = std::pair<bool, std::uint32_t>;
    EXPECT_EQ(*brisco::nef::plain_layout(strip_ifd(w, h, 12, 34713, exact)), (P{true, 0}));
    EXPECT_EQ(*brisco::nef::plain_layout(strip_ifd(w, h, 12, 1, 5)), (P{true, 0}));
    EXPECT_EQ(*brisco::nef::plain_layout(strip_ifd(w, h, 12, 34713, exact + 8 * h)), (P{true, 8}));
    EXPECT_EQ(*brisco::nef::plain_layout(strip_ifd(w, h, 12, 34713, exact + 16 * h)), (P{false, 16}));
    EXPECT_EQ(*brisco::nef::plain_layout(strip_ifd(w, h, 12, 34713, exact + 8 * h + 1)), (P{false, 8}));
    EXPECT_EQ(*brisco::nef::plain_layout(strip_ifd(w, h, 12, 34713, exact - 1)), (P{false, 0}));
    // A height of 0 would make the padding per row a division by zero, so an error is expected.
    auto zero = brisco::nef::plain_layout(strip_ifd(w, 0, 12, 34713, 100));
    EXPECT_FALSE(zero.has_value());

    const std::pair<std::uint16_t, const char*> order[] = {{256, "ImageWidth"},  {257, "ImageLength"},
                                                           {258, "BitsPerSample"}, {259, "Compression"},
                                                           {279, "StripByteCounts"}};
    Ifd ifd = strip_ifd(w, h, 12, 34713, exact);
    // Tags are removed from last to first and stay removed. The error must name the latest one
    // removed, which proves that the tags are looked up in the listed order.
    for (auto it = std::rbegin(order); it != std::rend(order); ++it) {
        ifd.entries.erase(it->first);
        auto e = brisco::nef::plain_layout(ifd);
        ASSERT_FALSE(e.has_value());
        EXPECT_EQ(brisco_test::text(e.error()), std::string("Couldn't find tag TiffCommonTag::") + it->second);
    }
}

TEST(NefSteps, BlackLevel) {
    brisco::Cfa bayer;
    bayer.width = 2;
    bayer.height = 2;
    Ifd makernote;
    // A missing tag or directory is a success without a value, not an error, hence one dereference
    // here and two where a level exists.
    EXPECT_EQ(*brisco::nef::blacklevel(&makernote, 12, bayer), std::nullopt);
    EXPECT_EQ(*brisco::nef::blacklevel(nullptr, 12, bayer), std::nullopt);
    makernote.entries[0x3D] = TiffEntry{0x3D, Value::short_({1024, 1024, 1024, 1024})};
    const std::array<std::uint32_t, 4> quarter = {256, 256, 256, 256}, whole = {1024, 1024, 1024, 1024};
    // At 12 bits the stored levels are divided by 4, so 1024 becomes 256; at 14 bits they are used
    // as they are.
    EXPECT_EQ(**brisco::nef::blacklevel(&makernote, 12, bayer), brisco::Blacklevel::create(quarter, 2, 2, 1));
    EXPECT_EQ(**brisco::nef::blacklevel(&makernote, 14, bayer), brisco::Blacklevel::create(whole, 2, 2, 1));
    // Four levels fit a 2 x 2 pattern; a 6 x 6 one is refused.
    brisco::Cfa xtrans;
    xtrans.width = 6;
    xtrans.height = 6;
    EXPECT_FALSE(brisco::nef::blacklevel(&makernote, 14, xtrans).has_value());
}

}  // namespace maker_steps_test
