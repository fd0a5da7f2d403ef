/*
 * Builds whole TIFF files in memory and checks how TiffReader::create walks them: header, byte
 * order, then the chain of root directories through their next pointers. Most directories hold a
 * single numbered entry, so a test can tell which one it got. The chain tests cover the ways a
 * walk ends: the last directory, the first-only flag, a pointer back to a directory already read,
 * and the cap on the number of directories. The last tests look up entries across the chain and
 * pick the main image.
 */
#include "brisco/formats/tiff/reader.hpp"

#include "tiff_helpers.hpp"

#include <gtest/gtest.h>

namespace reader_test {

using brisco::Cursor;
using brisco::Endian;
using brisco::formats::tiff::Ifd;
using brisco::formats::tiff::main_image_ifd;
using brisco::formats::tiff::TiffReader;
using brisco::formats::tiff::Value;
using fixtures::Dir;
using fixtures::Field;
using fixtures::Order;
using fixtures::TiffFile;

// The value under 0x100 serves as the directory's serial number in the tests below.
Dir tagged(std::uint32_t n) { return std::move(Dir().add(0x100, Field::long_({n}))); }

TEST(TiffReader, AcceptedHeaders) {
    struct Case {
        Order order;
        std::uint16_t magic;
    };
    // The marks 42 and 85 are accepted in both byte orders; 0x4F52 is tried in little-endian files
    // and 0x5352 in big-endian ones.
    for (auto c : std::vector<Case>{{Order::Little, 42}, {Order::Little, 0x4F52}, {Order::Little, 85},
                                    {Order::Big, 85}, {Order::Big, 0x5352}, {Order::Big, 42}}) {
        SCOPED_TRACE(c.magic);
        auto built = TiffFile{c.order, c.magic, {tagged(1)}}.build();
        Cursor cursor(built.bytes);
        auto r = TiffReader::create(cursor, false);
        ASSERT_TRUE(r.has_value()) << r.error().message();
        EXPECT_EQ(r->root_ifd().endian, c.order == Order::Little ? Endian::Little : Endian::Big);
        EXPECT_EQ(r->root_ifd().base, 0u);
    }
    // The letters IIRO as bytes.
    auto built = TiffFile{Order::Little, 0x4F52, {tagged(1)}}.build();
    // Stored low byte first, 0x4F52 becomes 0x52 0x4F, the letters R and O behind the II of the
    // byte order.
    EXPECT_EQ(std::string(built.bytes.begin(), built.bytes.begin() + 4), "IIRO");
}

TEST(TiffReader, RefusedHeaders) {
    struct Case {
        std::vector<std::uint8_t> bytes;
        std::string message;
    };
    // The unknown marker 0x58 0x59 is reported as 0x5958, that is, read low byte first while no
    // byte order is known yet. A root offset of 0 means there is no directory. The last three
    // inputs stop inside the marker, the magic and the offset.
    const std::vector<Case> cases = {
        {{'I', 'I', 43, 0, 8, 0, 0, 0}, "General error: Invalid magic marker for TIFF: 43"},
        {{0x58, 0x59, 42, 0, 8, 0, 0, 0}, "General error: TIFF: don't know marker 0x5958"},
        {{'M', 'M', 0, 42, 0, 0, 0, 0}, "General error: Invalid TIFF header, contains no root IFD"},
        {{'M'}, "I/O error: failed to fill whole buffer"},
        {{'M', 'M', 0}, "I/O error: failed to fill whole buffer"},
        {{'M', 'M', 0, 42, 0, 0, 8}, "I/O error: failed to fill whole buffer"},
    };
    for (const auto& c : cases) {
        Cursor cursor(c.bytes);
        auto r = TiffReader::create(cursor, false);
        ASSERT_FALSE(r.has_value());
        EXPECT_EQ(r.error().message(), c.message);
    }
}

TEST(TiffReader, ChainsAndOnlyFirst) {
    auto built = TiffFile{Order::Big, 42, {tagged(1), tagged(2), tagged(3)}}.build();
    Cursor c1(built.bytes);
    auto all = TiffReader::create(c1, false);
    ASSERT_TRUE(all.has_value());
    ASSERT_EQ(all->ifds().size(), 3u);
    // The list keeps the order of the chain, so the third directory built is at index 2.
    EXPECT_EQ(all->ifds()[2].get_entry(0x100)->value, Value::long_({3}));
    Cursor c2(built.bytes);
    // The second argument stops the walk after the first directory, even though its next pointer
    // leads on.
    EXPECT_EQ(TiffReader::create(c2, true)->ifds().size(), 1u);

    // An empty last directory fails the whole read.
    auto bad = TiffFile{Order::Big, 42, {tagged(1), tagged(2), Dir()}}.build();
    Cursor c3(bad.bytes);
    // The two good directories in front are not returned; the error replaces the whole result.
    auto r = TiffReader::create(c3, false);
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(r.error().message(), "General error: TIFF is invalid, IFD must contain at least one entry");
}

TEST(TiffReader, NextPointerLoopsEnd) {
    TiffFile f{Order::Little, 42, {tagged(1), tagged(2), tagged(3)}};
    // Built twice because the offset of the second directory is known only after a build. The
    // second build must lay the file out alike, so that chain[1] still points at that directory.
    auto plain = f.build();
    f.last_next = plain.chain[1];
    auto built = f.build();
    base::log::Capture capture;
    Cursor c(built.bytes);
    auto r = TiffReader::create(c, false);
    ASSERT_TRUE(r.has_value());
    // The loop ends the walk with a log line and no error, and the three directories appear once
    // each.
    EXPECT_EQ(r->ifds().size(), 3u);
    EXPECT_TRUE(capture.contains("brisco::formats::tiff::reader", "points back to an earlier IFD"));

    // A directory pointing at itself.
    TiffFile self{Order::Little, 42, {tagged(9)}};
    // The directory begins right behind the eight-byte header, so a next pointer of 8 leads back
    // to itself.
    self.last_next = 8;
    auto s = self.build();
    Cursor c2(s.bytes);
    EXPECT_EQ(TiffReader::create(c2, false)->ifds().size(), 1u);
}

TEST(TiffReader, LongRootChainsAreCut) {
    TiffFile f{Order::Little, 42, {}};
    // The 1100 directories are distinct and free of loops, so the cap alone ends this walk. Those
    // beyond it are dropped and the read still succeeds.
    for (std::uint32_t i = 0; i < 1100; ++i) f.chain.push_back(tagged(i));
    auto built = f.build();
    Cursor c(built.bytes);
    auto r = TiffReader::create(c, false);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->ifds().size(), TiffReader::MAX_ROOT_IFDS);
}

TEST(TiffReader, EntryLookupsAndExtraTags) {
    Dir kodak;
    kodak.add(0xFA00, Field::short_({5}));
    Dir first;
    first.add(271, Field::ascii("Maker")).sub_ifds(33424, {kodak});
    Dir second;
    second.add(305, Field::ascii("Soft")).add(271, Field::ascii("Other"));
    auto built = TiffFile{Order::Little, 42, {first, second}}.build();
    Cursor c(built.bytes);
    // Tag 33424 is followed as a pointer to sub-directories because it is listed here; the second
    // read below, without the list, has no sub-directory for it.
    auto r = TiffReader::create(c, false, std::vector<std::uint16_t>{33424});
    ASSERT_TRUE(r.has_value());
    EXPECT_TRUE(r->has_entry(305));
    // The lookup covers the directories of the chain but not their sub-directories, where 0xFA00
    // sits.
    EXPECT_FALSE(r->has_entry(0xFA00));
    // Tag 271 is in both directories and the earlier one wins; 305 is found in the second because
    // the first lacks it.
    EXPECT_EQ(*r->get_entry(271)->value.as_string(), "Maker");
    EXPECT_EQ(*r->get_entry(305)->value.as_string(), "Soft");
    EXPECT_EQ(r->get_entry(0x9999), nullptr);
    ASSERT_NE(r->root_ifd().get_sub_ifd(33424), nullptr);

    Cursor c2(built.bytes);
    EXPECT_EQ(TiffReader::create(c2, false)->root_ifd().get_sub_ifd(33424), nullptr);
}

TEST(TiffReader, MainImageIfd) {
    Dir sub;
    sub.add(254, Field::long_({0})).add(0x100, Field::long_({2}));
    Dir root;
    root.add(254, Field::long_({1})).sub_ifds(330, {sub});
    Dir second;
    second.add(254, Field::long_({0})).add(0x100, Field::long_({3}));
    auto built = TiffFile{Order::Little, 42, {root, second}}.build();
    Cursor c(built.bytes);
    auto r = TiffReader::create(c, false);
    ASSERT_TRUE(r.has_value());
    // The root has 254 set to 1 and is passed over. Its sub-directory and the second root
    // directory both have 0; getting the value 2 and not 3 shows that sub-directories are tried
    // before the next in the chain.
    const Ifd* main = main_image_ifd(r->ifds());
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->get_entry(0x100)->value, Value::long_({2}));

    auto none = TiffFile{Order::Little, 42, {tagged(1)}}.build();
    Cursor c2(none.bytes);
    // A directory without tag 254 does not count as a main image, so a file may have none.
    EXPECT_EQ(main_image_ifd(TiffReader::create(c2, false)->ifds()), nullptr);

    // A value that does not convert counts as 0 (after the forcing getter's log line).
    auto odd = TiffFile{Order::Little, 42, {Dir().add(254, Field::ascii("x"))}}.build();
    Cursor c3(odd.bytes);
    auto r3 = TiffReader::create(c3, false);
    // Comparing addresses shows that the result points into the reader's own list, so it must not
    // be used after the reader is gone.
    EXPECT_EQ(main_image_ifd(r3->ifds()), &r3->ifds()[0]);
}

}  // namespace reader_test
