/*
 * Builds small TIFF files in memory, parses them and checks the directories that come out, for
 * well-formed input as well as for damaged and forged input. Most tests go through parse_first,
 * which starts at a known directory and bypasses the header; those of parse_root begin at the
 * header and follow the chain of directories. Where an offset can't be known in advance, a test
 * builds or parses once to find the position, patches the bytes and parses again. Problems that
 * don't fail the parse show only in the log, so a Capture has to exist before the call it
 * observes.
 */
#include "brisco/formats/tiff/ifd.hpp"

#include "tiff_helpers.hpp"

#include <gtest/gtest.h>

namespace ifd_test {

using brisco::Cursor;
using brisco::Endian;
using brisco::formats::tiff::Ifd;
using brisco::formats::tiff::TiffError;
using brisco::formats::tiff::Value;
using fixtures::Dir;
using fixtures::Field;
using fixtures::Order;
using fixtures::TiffFile;
using namespace brisco_test;

constexpr std::uint16_t SUB_IFDS = 330;
// Tags whose values the parser follows as pointers to directories, among them the SubIFDs, Exif
// and GPS pointers. A tag that isn't passed is read as an ordinary entry; one that is passed stays
// in the entries as well.
const std::vector<std::uint16_t> ROOT_TAGS = {330, 34665, 34853, 34675};

// Parses the first directory of a built file directly.
Ifd parse_first(const fixtures::Built& built, Order order, std::span<const std::uint16_t> tags = ROOT_TAGS) {
    // Goes straight to the position the builder reports, with base and correction 0. An error
    // gives an empty Ifd, so the caller's expectations fail instead of a bad access. The result
    // must not refer to the file's bytes, as several callers pass a temporary that is gone when
    // they look at the entries.
    Cursor c(built.bytes);
    auto ifd = Ifd::parse(c, built.chain.at(0), 0, 0, endian_of(order), tags);
    EXPECT_TRUE(ifd.has_value()) << (ifd ? "" : ifd.error().message());
    return ifd ? std::move(*ifd) : Ifd{};
}

// An entry whose value lies far beyond the end of any fixture: it always fails.
Dir& bad_entry(Dir& d, std::uint16_t tag) { return d.raw_entry(tag, 4, 100, 0x00FFFF00); }

TEST(IfdParse, EveryFieldTypeInBothByteOrders) {
    for (Order order : {Order::Little, Order::Big}) {
        SCOPED_TRACE(order == Order::Little ? "II" : "MM");
        Dir d;
        // The values are chosen to show mistakes: 65535 and 0xDEADBEEF would turn negative if read
        // as signed, and -70000 doesn't fit in 16 bits. Five bytes or more lie outside the entry,
        // while the single SSHORT fits into its value field, so both ways of storing are covered.
        d.add(1, Field::byte({1, 2, 3, 4, 5}))
            .add(2, Field::ascii("Maker"))
            .add(3, Field::short_({1, 65535}))
            .add(4, Field::long_({7, 0xDEADBEEF}))
            .add(5, Field::rational({{1, 3}, {7, 2}}))
            .add(6, Field::sbyte({-1, 5}))
            .add(7, Field::undefined({9, 8, 7, 6, 5, 4}))
            .add(8, Field::sshort({-2}))
            .add(9, Field::slong({-70000, 3}))
            .add(10, Field::srational({{-7, 2}}))
            .add(11, Field::float_({1.5f, -2.25f}))
            .add(12, Field::double_({3.125}))
            .add(13, Field::raw(99, {1, 2, 3, 4, 5, 6}));
        auto built = TiffFile{order, 42, {d}}.build();
        Ifd ifd = parse_first(built, order);
        ASSERT_EQ(ifd.entries.size(), 13u);
        EXPECT_EQ(ifd.get_entry(1)->value, Value::byte({1, 2, 3, 4, 5}));
        EXPECT_EQ(*ifd.get_entry(2)->value.as_string(), "Maker");
        EXPECT_EQ(ifd.get_entry(3)->value, Value::short_({1, 65535}));
        EXPECT_EQ(ifd.get_entry(4)->value, Value::long_({7, 0xDEADBEEF}));
        EXPECT_EQ(ifd.get_entry(5)->value, Value::rational({{1, 3}, {7, 2}}));
        EXPECT_EQ(ifd.get_entry(6)->value, Value::sbyte({-1, 5}));
        EXPECT_EQ(ifd.get_entry(7)->value, Value::undefined({9, 8, 7, 6, 5, 4}));
        EXPECT_EQ(ifd.get_entry(8)->value, Value::sshort({-2}));
        EXPECT_EQ(ifd.get_entry(9)->value, Value::slong({-70000, 3}));
        EXPECT_EQ(ifd.get_entry(10)->value, Value::srational({{-7, 2}}));
        EXPECT_EQ(ifd.get_entry(11)->value, Value::float_({1.5f, -2.25f}));
        EXPECT_EQ(ifd.get_entry(12)->value, Value::double_({3.125}));
        // 99 is not a TIFF field type. The entry isn't dropped: its bytes are kept as they are,
        // together with the type number.
        EXPECT_EQ(ifd.get_entry(13)->value, Value::unknown(99, {1, 2, 3, 4, 5, 6}));
        EXPECT_EQ(ifd.endian, endian_of(order));
        EXPECT_EQ(ifd.next_ifd, 0u);
        // An entry records where its value lies, whether that is inside the entry or elsewhere.
        // Other tests rely on this to patch values in the file.
        for (const auto& [tag, e] : ifd.entries) EXPECT_TRUE(e.offset.has_value());
    }
}

TEST(IfdParse, EmptyDirectoryReadsNextPointerBehindCount) {
    Dir d;
    // The pointer to the next directory follows the table, at 2 + 12 * count, so without entries
    // it lies directly behind the two count bytes. Ifd::parse accepts an empty directory and just
    // records the pointer without following it; parse_root refuses one.
    auto built = TiffFile{Order::Little, 42, {d}, 0x1234}.build();
    Ifd ifd = parse_first(built, Order::Little);
    EXPECT_TRUE(ifd.entries.empty());
    EXPECT_EQ(ifd.next_ifd, 0x1234u);
}

TEST(IfdParse, EntryLimitStopsAt4096AndReadsNextPointerInsideTable) {
    base::log::Capture capture;
    Dir d;
    for (std::uint16_t t = 1; t <= 4097; ++t) d.add(t, Field::short_({t}));
    // The directory really holds 4097 entries and claims 5000, so it is the limit of 4096 that
    // ends the loop and not the end of the data. The parser then reads the next pointer right
    // where it stopped, which is still inside the table.
    d.count_override(5000);
    auto built = TiffFile{Order::Little, 42, {d}}.build();
    Ifd ifd = parse_first(built, Order::Little);
    EXPECT_EQ(ifd.entries.size(), 4096u);
    EXPECT_FALSE(ifd.has_entry(4097));
    // The slot of entry 4096 begins with its tag (4097) and type (3).
    EXPECT_EQ(ifd.next_ifd, 4097u | (3u << 16));
    EXPECT_TRUE(capture.contains(IFD_TARGET, "TIFF: IFD entry count 5000 is suspicious (limit 4096). The file might be corrupt."));
    EXPECT_TRUE(capture.contains(IFD_TARGET, "TIFF: Reached maximum IFD entry limit (4096). Stopping parse to prevent infinite loops."));
}

TEST(IfdParse, InlineAndOutOfLineValues) {
    Dir d;
    // Four bytes, the closing zero included, just fit into the value field; five don't.
    d.add(0x10, Field::ascii_bytes({'a', 'b', 'c', 0})).add(0x11, Field::ascii_bytes({'a', 'b', 'c', 'd', 0}));
    auto built = TiffFile{Order::Little, 42, {d}}.build();
    Ifd ifd = parse_first(built, Order::Little);
    const std::uint32_t p = built.chain[0];
    // An entry is tag (2), type (2), count (4) and value (4). Behind the two count bytes of the
    // directory, the first value field is therefore at p + 2 + 8.
    EXPECT_EQ(*ifd.get_entry(0x10)->offset, p + 2 + 8);
    EXPECT_EQ(*ifd.get_entry(0x10)->value.as_string(), "abc");
    // Two entries and the next pointer end at p + 2 + 24 + 4 = p + 30, so a value stored outside
    // the directory can't begin before that.
    EXPECT_GT(*ifd.get_entry(0x11)->offset, p + 2 + 12 * 2 + 4 - 1);
    EXPECT_EQ(*ifd.get_entry(0x11)->value.as_string(), "abcd");
}

// Entries are kept by tag, so the second one replaces the first and the directory ends up with a
// single entry.
TEST(IfdParse, LaterDuplicateTagWins) {
    Dir d;
    d.add(0x100, Field::short_({1})).add(0x100, Field::short_({2}));
    Ifd ifd = parse_first(TiffFile{Order::Big, 42, {d}}.build(), Order::Big);
    ASSERT_EQ(ifd.entries.size(), 1u);
    EXPECT_EQ(ifd.get_entry(0x100)->value, Value::short_({2}));
}

TEST(IfdParse, ConsecutiveEntryErrors) {
    struct Case {
        std::string name;
        std::vector<bool> good;  // per entry
        std::size_t entries;
        bool stopped;
    };
    // What counts is errors in a row; a good entry sets the count back. The first case has eight
    // errors but no more than four together, so it is read to its end and keeps both good entries.
    // In the second the parser gives up after the fifth error and never sees the good entry behind
    // it.
    const std::vector<Case> cases = {
        {"four bad, good, four bad", {0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, 2, false},
        {"five bad in a row", {1, 0, 0, 0, 0, 0, 1}, 1, true},
        {"bad at the end", {1, 1, 0}, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        base::log::Capture capture;
        Dir d;
        std::uint16_t tag = 0x200;
        // The tag grows for bad entries too, so no two entries share a tag and the number kept
        // equals the number of good entries read.
        for (bool g : c.good) {
            if (g)
                d.add(tag++, Field::long_({1, 2}));
            else
                bad_entry(d, tag++);
        }
        Ifd ifd = parse_first(TiffFile{Order::Little, 42, {d}}.build(), Order::Little);
        EXPECT_EQ(ifd.entries.size(), c.entries);
        EXPECT_EQ(capture.contains(IFD_TARGET, "Too many consecutive parsing errors (5). Stopping parse to prevent flood."),
                  c.stopped);
        EXPECT_TRUE(capture.contains(IFD_TARGET, "Failed to parse TIFF tag 0x"));
        EXPECT_TRUE(capture.contains(IFD_TARGET, "Io(UnexpectedEof, \"failed to fill whole buffer\")"));
    }
}

TEST(IfdParse, OffsetOverflowFailsOnlyTheEntry) {
    base::log::Capture capture;
    Dir d;
    // Two LONGs need 8 bytes, so the value field is taken as an offset, here the largest 32-bit
    // number. It is reported as an overflow and not as an end of file, and the entry behind it is
    // still read.
    d.raw_entry(0x300, 4, 2, 0xFFFFFFFF).add(0x301, Field::short_({5}));
    Ifd ifd = parse_first(TiffFile{Order::Little, 42, {d}}.build(), Order::Little);
    EXPECT_FALSE(ifd.has_entry(0x300));
    EXPECT_TRUE(ifd.has_entry(0x301));
    EXPECT_TRUE(capture.contains(IFD_TARGET, "Failed to parse TIFF tag 0x300 (Index 0). Error: Overflow(\"Offset 4294967295 is invalid for tag 0x300\")"));

    // base + offset past 32 bits.
    auto built = TiffFile{Order::Little, 42, {Dir().raw_entry(0x302, 4, 2, 0xFFFFFFF0)}}.build();
    Cursor c(built.bytes);
    capture.clear();
    // The directory's position is passed relative to the base, so the base is taken off first. For
    // the entry, 0x20 + 0xFFFFFFF0 gives 0x100000010, which no longer fits in 32 bits.
    auto ifd2 = Ifd::parse(c, built.chain[0] - 0x20, 0x20, 0, Endian::Little, {});
    ASSERT_TRUE(ifd2.has_value());
    EXPECT_TRUE(ifd2->entries.empty());
    EXPECT_TRUE(capture.contains(IFD_TARGET, "Offset 4294967280 is invalid for tag 0x302"));
}

TEST(IfdParse, UnreadableCountFailsTruncatedTableStops) {
    // The count takes two bytes and only one is there. Without a count there is no directory, so
    // this is an error of the whole call, unlike the cut table further down.
    std::vector<std::uint8_t> bytes = {1};
    Cursor c(bytes);
    auto r = Ifd::parse(c, 0, 0, 0, Endian::Little, {});
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(r.error(), TiffError::eof());
    EXPECT_EQ(r.error().message(), "I/O error: failed to fill whole buffer");

    base::log::Capture capture;
    // Count 3, one whole entry, then the file ends.
    std::vector<std::uint8_t> t = {3, 0, 0x10, 0x01, 3, 0, 1, 0, 0, 0, 7, 0, 0, 0, 0x11};
    // Of the second entry just one byte is left, half a tag. The parser keeps the entry it has,
    // reports next_ifd as 0 and still returns success.
    Cursor c2(t);
    auto ifd = Ifd::parse(c2, 0, 0, 0, Endian::Little, {});
    ASSERT_TRUE(ifd.has_value());
    EXPECT_EQ(ifd->entries.size(), 1u);
    EXPECT_EQ(ifd->next_ifd, 0u);
    EXPECT_TRUE(capture.contains(IFD_TARGET, "Truncated IFD: Could not read tag ID (Index 1). Stopping parse. Error: failed to fill whole buffer"));
}

TEST(IfdParse, SubIfdListSkipsUnreadableOffsets) {
    base::log::Capture capture;
    Dir a, b, c;
    a.add(0x1, Field::short_({1}));
    b.add(0x2, Field::short_({2}));
    c.add(0x3, Field::short_({3}));
    Dir root;
    root.sub_ifds(SUB_IFDS, {a, b, c}).add(0x100, Field::short_({3}));
    auto built = TiffFile{Order::Little, 42, {root}}.build();
    // Point the middle offset past the end of the file.
    const std::uint32_t list_at = *parse_first(built, Order::Little).get_entry(SUB_IFDS)->offset;
    const auto bad = fixtures::u32_bytes(0x7FFFFFF0, Order::Little);
    std::copy(bad.begin(), bad.end(), built.bytes.begin() + list_at + 4);
    // Drops what the first parse logged, so the count of one line below belongs to the second
    // parse alone.
    capture.clear();
    Ifd ifd = parse_first(built, Order::Little);
    // The unreadable directory leaves no gap: the third one moves up to index 1.
    ASSERT_EQ(ifd.sub.at(SUB_IFDS).size(), 2u);
    EXPECT_TRUE(ifd.sub.at(SUB_IFDS)[0].has_entry(0x1));
    EXPECT_TRUE(ifd.sub.at(SUB_IFDS)[1].has_entry(0x3));
    EXPECT_EQ(count_lines(capture, IFD_TARGET, "Error while processing TIFF sub-IFD for tag 0x14A, ignoring it: I/O error: failed to fill whole buffer"), 1u);
}
TEST(IfdParse, SubDirectoriesAreFollowedOneLevelOnly) {
    Dir exif;
    exif.add(0x9000, Field::undefined({'0', '2', '3', '0'}));
    Dir sub;
    sub.exif(exif);
    Dir root;
    // Root, sub-directory and Exif directory are nested. The sub-directory keeps its Exif pointer
    // as an entry, but the pointer isn't followed, which bounds the depth whatever a file
    // contains.
    root.sub_ifds(SUB_IFDS, {sub});
    Ifd ifd = parse_first(TiffFile{Order::Big, 42, {root}}.build(), Order::Big);
    const Ifd* s = ifd.get_sub_ifd(SUB_IFDS);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->has_entry(34665));
    EXPECT_TRUE(s->sub.empty());
}

TEST(IfdParse, SubIfdPointingAtItsOwnDirectoryDoesNotLoop) {
    auto built = TiffFile{Order::Little, 42, {Dir().add(0x100, Field::short_({1})).add(SUB_IFDS, Field::long_({8}))}}.build();
    // The SubIFDs entry holds the fixed value 8, so the test means something only if the builder
    // really puts the directory there, right behind the header.
    ASSERT_EQ(built.chain[0], 8u);
    Ifd ifd = parse_first(built, Order::Little);
    ASSERT_EQ(ifd.sub.at(SUB_IFDS).size(), 1u);
    const Ifd& self = ifd.sub.at(SUB_IFDS)[0];
    // The directory is read a second time as its own child, with the same entries, and the
    // recursion ends there because the child's pointers aren't followed.
    EXPECT_EQ(self.entries, ifd.entries);
    EXPECT_TRUE(self.sub.empty());
}

TEST(IfdParse, UndefinedAndIfdTypedPointers) {
    // An UNDEFINED pointer entry holds the directory itself.
    Dir probe;
    // Reserves 18 bytes, the size of a directory with one entry: 2 for the count, 12 for the entry
    // and 4 for the next pointer. They are filled in below once their position is known.
    probe.add(0x100, Field::short_({1})).add(34665, Field::undefined(std::vector<std::uint8_t>(18, 0)));
    auto built = TiffFile{Order::Little, 42, {probe}}.build();
    // Parsed without pointer tags, so the zeros reserved above are read as plain bytes and not as
    // a directory.
    const std::uint32_t at = *parse_first(built, Order::Little, {}).get_entry(34665)->offset;
    // Count 1; tag 5, SHORT, count 1, value 5; next 0.
    const std::vector<std::uint8_t> dir_bytes = {1, 0, 5, 0, 3, 0, 1, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0};
    std::copy(dir_bytes.begin(), dir_bytes.end(), built.bytes.begin() + at);
    Ifd ifd = parse_first(built, Order::Little);
    ASSERT_NE(ifd.get_sub_ifd(34665), nullptr);
    EXPECT_EQ(ifd.get_sub_ifd(34665)->get_entry(5)->value, Value::short_({5}));

    // An IFD-typed (13) pointer: the value field holds the offset.
    auto built2 = TiffFile{Order::Big, 42, {Dir().add(0x100, Field::short_({1})).raw_entry(34853, 13, 1, 8)}}.build();
    // The entry holds the offset 8, where its own directory lies, so the directory it leads to is
    // recognised by tag 0x100.
    Ifd ifd2 = parse_first(built2, Order::Big);
    ASSERT_NE(ifd2.get_sub_ifd(34853), nullptr);
    EXPECT_TRUE(ifd2.get_sub_ifd(34853)->has_entry(0x100));
    // With no bytes at all it is still read from its field, never past the data.
    auto built3 = TiffFile{Order::Big, 42, {Dir().add(0x100, Field::short_({1})).raw_entry(34853, 13, 0, 8)}}.build();
    Ifd ifd3 = parse_first(built3, Order::Big);
    EXPECT_NE(ifd3.get_sub_ifd(34853), nullptr);
}
TEST(IfdParse, CorrectionAppliesOnceToPointerOffsets) {
    // A directory whose stored offsets are 100 short of where things lie (corr = 100), with a
    // LONG pointer and an UNDEFINED pointer holding a directory.
    Dir inner;
    inner.add(0x7, Field::short_({7}));
    Dir probe;
    probe.add(SUB_IFDS, Field::long_({0})).add(34665, Field::undefined(std::vector<std::uint8_t>(18, 0)));
    fixtures::Writer w(Order::Little, 0);
    w.append(std::vector<std::uint8_t>(8, 0));
    const std::uint32_t inner_at = w.write_dir(inner, 0);
    const std::uint32_t at = w.write_dir(probe, 100);
    auto bytes = w.bytes();
    Cursor c0(bytes);
    // Finds the positions of both values. The offsets recorded in the entries are the real
    // positions in the file, with the correction of 100 already added.
    auto first = Ifd::parse(c0, at, 0, 100, Endian::Little, {});
    ASSERT_TRUE(first.has_value());
    const std::uint32_t list_at = *first->get_entry(SUB_IFDS)->offset;
    const std::uint32_t undef_at = *first->get_entry(34665)->offset;
    // The LONG pointer stores inner_at - 100.
    const auto stored = fixtures::u32_bytes(inner_at - 100, Order::Little);
    std::copy(stored.begin(), stored.end(), bytes.begin() + list_at);
    const std::vector<std::uint8_t> dir_bytes = {1, 0, 5, 0, 3, 0, 1, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0};
    std::copy(dir_bytes.begin(), dir_bytes.end(), bytes.begin() + undef_at);

    Cursor c(bytes);
    // The two pointers need different handling. The LONG holds a stored offset, and inner_at - 100
    // plus the correction gives inner_at. The UNDEFINED value is the directory itself at a
    // position already corrected; adding 100 once more would miss it.
    auto ifd = Ifd::parse(c, at, 0, 100, Endian::Little, ROOT_TAGS);
    ASSERT_TRUE(ifd.has_value());
    ASSERT_NE(ifd->get_sub_ifd(SUB_IFDS), nullptr);
    EXPECT_EQ(ifd->get_sub_ifd(SUB_IFDS)->get_entry(0x7)->value, Value::short_({7}));
    EXPECT_EQ(ifd->get_sub_ifd(SUB_IFDS)->offset, inner_at);
    ASSERT_NE(ifd->get_sub_ifd(34665), nullptr);
    EXPECT_EQ(ifd->get_sub_ifd(34665)->get_entry(5)->value, Value::short_({5}));
}

TEST(IfdParse, TypeMismatchOfPointerTagIsIgnored) {
    base::log::Capture capture;
    // The value 8 would be a usable position, but a SHORT is not accepted as a pointer. The
    // mismatch is logged and the parse goes on.
    Ifd ifd = parse_first(TiffFile{Order::Little, 42, {Dir().add(SUB_IFDS, Field::short_({8}))}}.build(), Order::Little);
    EXPECT_TRUE(ifd.sub.empty());
    EXPECT_TRUE(capture.contains(IFD_TARGET, "Found IFD offset tag, but type mismatch: Short([8]). Ignoring SubIFD parsing for tag 0x14A"));
}

TEST(IfdParse, ForgedValuesCannotExhaustMemory) {
    // 4096 entries, each claiming the same 256 KiB range: without a budget 1 GiB would be copied.
    const std::vector<std::uint8_t> blob(256 * 1024, 0x5A);
    fixtures::Writer w(Order::Little, 0);
    w.append({'I', 'I', 42, 0, 8, 0, 0, 0});
    const std::uint32_t blob_at = w.append(blob);
    Dir forged;
    // As many entries as the parser reads from one directory, so the entry limit doesn't help
    // here. The file itself stays small because all of them name the same bytes.
    for (std::uint16_t t = 0; t < 4096; ++t) forged.raw_entry(t + 1, 7, static_cast<std::uint32_t>(blob.size()), blob_at);
    const std::uint32_t table_at = w.write_dir(forged, 0);
    Cursor c(w.bytes());
    // Has to be read before the parse, which spends from it.
    const std::uint64_t budget = c.budget_left();
    auto ifd = Ifd::parse(c, table_at, 0, 0, Endian::Little, {});
    ASSERT_TRUE(ifd.has_value());
    std::uint64_t kept = 0;
    for (const auto& [tag, e] : ifd->entries) kept += e.value.byte_size();
    EXPECT_LE(kept, budget);
    // Running out of budget doesn't fail the directory: what was read until then is kept, and the
    // rest is missing.
    EXPECT_GT(ifd->entries.size(), 0u);
    EXPECT_LT(ifd->entries.size(), 4096u);

    // A SubIFDs list naming one directory 50000 times.
    Dir target;
    for (std::uint16_t t = 1; t <= 200; ++t) target.add(t, Field::long_({t, t}));
    fixtures::Writer w2(Order::Little, 0);
    w2.append({'I', 'I', 42, 0, 8, 0, 0, 0});
    const std::uint32_t target_at = w2.write_dir(target, 0);
    Dir lister;
    // Read in full, the list would give 50000 * 200 = 10 million entries from a small file.
    lister.add(SUB_IFDS, Field::long_(std::vector<std::uint32_t>(50000, target_at)));
    const std::uint32_t lister_at = w2.write_dir(lister, 0);
    Cursor c2(w2.bytes());
    auto big = Ifd::parse(c2, lister_at, 0, 0, Endian::Little, ROOT_TAGS);
    ASSERT_TRUE(big.has_value());
    const auto& list = big->sub.at(SUB_IFDS);
    std::uint64_t entries = 0;
    for (const auto& s : list) entries += s.entries.size();
    EXPECT_GT(list.size(), 0u);
    // Two bounds hold at once: the number of sub-directories, and the memory of their entries,
    // counted at 48 bytes each against the budget for a file of this size.
    EXPECT_LE(list.size(), Ifd::MAX_SUB_IFDS);
    EXPECT_LE(entries * 48, Cursor::default_budget(w2.bytes().size()));
}
TEST(IfdParseRoot, ChainsAreBounded) {
    struct Case {
        std::string name;
        std::size_t length;
        bool loop_back;
        // Directories behind the root, which isn't counted itself: three in the file give a chain
        // of 2. The chain ends at 11, and that number is also what stops a loop, as the same
        // directories are simply read again until it is reached.
        std::size_t chain;
    };
    for (const auto& c : std::vector<Case>{{"15 directories", 15, false, 11},
                                          {"loop back to the first", 3, true, 11},
                                          {"three directories", 3, false, 2}}) {
        SCOPED_TRACE(c.name);
        TiffFile f{Order::Big};
        // The TIFF data starts at byte 6 of the file, and its offsets count from there, so
        // parse_root is given 6 and reports it as the base.
        f.start = 6;
        for (std::size_t i = 0; i < c.length; ++i) f.chain.push_back(Dir().add(0x100, Field::long_({std::uint32_t(i)})));
        auto built = f.build();
        if (c.loop_back) {
            auto loop = f;
            // The builder reports positions in the file, while a next pointer is relative to the
            // TIFF start, so the start is subtracted. The file has to be built twice because the
            // position is known only after the first build.
            loop.last_next = built.chain[0] - f.start;
            built = loop.build();
        }
        Cursor cursor(built.bytes);
        auto root = Ifd::parse_root(cursor, 6, ROOT_TAGS);
        ASSERT_TRUE(root.has_value()) << root.error().message();
        EXPECT_EQ(root->chain.size(), c.chain);
        EXPECT_EQ(root->base, 6u);
        EXPECT_EQ(root->endian, Endian::Big);
        // The value is the directory's index: 0 has to be the root and 1 the first in the chain,
        // so the root isn't repeated there.
        EXPECT_EQ(root->get_entry(0x100)->value, Value::long_({0}));
        EXPECT_EQ(root->chain[0].get_entry(0x100)->value, Value::long_({1}));
    }
}

TEST(IfdParseRoot, HeaderFailures) {
    struct Case {
        std::vector<std::uint8_t> bytes;
        std::string message;
    };
    // The cases go through the header in reading order: byte order mark, magic number, offset of
    // the first directory, then that directory's count. The letters X and Y, 0x58 and 0x59, appear
    // as 0x5958 because the mark is read as a little-endian number. The last file has one of the
    // two count bytes.
    const std::vector<Case> cases = {
        {{'X', 'Y', 42, 0, 8, 0, 0, 0}, "General error: TIFF: don't know marker 0x5958"},
        {{'I', 'I', 85, 0, 8, 0, 0, 0}, "General error: Invalid magic marker for TIFF: 85"},
        {{'I', 'I', 42, 0, 0, 0, 0, 0}, "General error: Invalid TIFF header, contains no root IFD"},
        {{'I', 'I', 42, 0, 8, 0}, "I/O error: failed to fill whole buffer"},
        {{'I', 'I', 42, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "General error: TIFF is invalid, IFD must contain at least one entry"},
        {{'I', 'I', 42, 0, 8, 0, 0, 0, 1}, "I/O error: failed to fill whole buffer"},
    };
    for (const auto& c : cases) {
        Cursor cursor(c.bytes);
        auto r = Ifd::parse_root(cursor, 0, {});
        ASSERT_FALSE(r.has_value());
        EXPECT_EQ(r.error().message(), c.message);
    }
    // An empty directory in the chain fails the whole read.
    auto built = TiffFile{Order::Little, 42, {Dir().add(1, Field::byte({1})), Dir()}}.build();
    Cursor cursor(built.bytes);
    auto r = Ifd::parse_root(cursor, 0, {});
    ASSERT_FALSE(r.has_value());
    // text() is the bare reason; message() puts the kind of error, here "General error: ", in
    // front of it.
    EXPECT_EQ(r.error().text(), "TIFF is invalid, IFD must contain at least one entry");
}

TEST(IfdLookups, SearchesAndCopies) {
    Dir mn_holder;
    mn_holder.add(37500, Field::undefined({0, 0, 0, 0, 0}));
    Dir exif;
    exif.add(0x829A, Field::rational({{1, 100}})).sub_ifds(0x1234, {});
    Dir sub1, sub2;
    sub1.add(254, Field::long_({1}));
    sub2.add(254, Field::long_({0}));
    Dir root;
    root.add(254, Field::long_({1})).sub_ifds(SUB_IFDS, {sub1, sub2}).exif(mn_holder);
    auto built = TiffFile{Order::Little, 42, {root}}.build();
    Ifd ifd = parse_first(built, Order::Little);

    // The search begins with the directory itself and goes on into its sub-directories: the root
    // and the two SubIFDs carry tag 254, the Exif directory doesn't.
    auto with = ifd.collect_with_tag(254);
    ASSERT_EQ(with.size(), 3u);
    EXPECT_EQ(with[0], &ifd);
    // Compares addresses: the recursive search returns the entry inside the tree, not a copy, so
    // the result is valid only as long as the tree is.
    EXPECT_EQ(ifd.get_entry_recursive(37500), ifd.get_sub_ifd(34665)->get_entry(37500));
    EXPECT_EQ(ifd.get_entry_recursive(0x9999), nullptr);

    // The list holds a copy of the directory, so the results of the list searches point into the
    // list and not into ifd, as the comparison with &list[0] below shows.
    std::vector<Ifd> list{ifd};
    auto found = Ifd::find_ifds_with_tag(list, 254);
    EXPECT_EQ(found.size(), 3u);
    EXPECT_NE(Ifd::find_makernote_ifd(list), nullptr);
    EXPECT_EQ(Ifd::find_makernote_ifd(list), &list[0].sub.at(34665)[0]);

    Ifd copy;
    copy.copy_entry(ifd.entries, 254);
    // Copying a tag the source doesn't have adds nothing, so callers needn't check for it first. A
    // copied entry keeps its offset into the file.
    copy.copy_entry(ifd.entries, 0x7777);
    EXPECT_EQ(copy.entries.size(), 1u);
    EXPECT_EQ(copy.get_entry(254)->offset, ifd.get_entry(254)->offset);

    Cursor c(built.bytes);
    // Reads the four raw bytes at the entry's value from the file. The result has two levels: the
    // outer one fails when reading isn't possible, the inner one is empty when the directory has
    // no such tag.
    auto word = ifd.read_entry_word(254, c);
    ASSERT_TRUE(word.has_value());
    ASSERT_TRUE(word->has_value());
    EXPECT_EQ((*word)->bytes, (std::array<std::uint8_t, 4>{1, 0, 0, 0}));
    EXPECT_EQ((*word)->entry, ifd.get_entry(254));
    EXPECT_FALSE(ifd.read_entry_word(0x7777, c)->has_value());

    Ifd no_offset;
    // An entry made by hand has no position in a file. Since the tag does exist, this is an error
    // and not an empty result.
    no_offset.entries[0x2010] = brisco::formats::tiff::TiffEntry{0x2010, Value::long_({1}), std::nullopt};
    EXPECT_EQ(no_offset.read_entry_word(0x2010, c).error().message(),
              "General error: Entry for tag EquipmentIFD has no offset");
}

TEST(IfdLookups, GetSubIfdWarnsOnSeveral) {
    base::log::Capture capture;
    Dir a, b;
    a.add(1, Field::byte({1}));
    b.add(2, Field::byte({2}));
    Dir root;
    // The tag normally leads to one directory. With two the first is returned and the surplus is
    // logged.
    root.sub_ifds(34665, {a, b});
    Ifd ifd = parse_first(TiffFile{Order::Little, 42, {root}}.build(), Order::Little);
    const Ifd* first = ifd.get_sub_ifd(34665);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->has_entry(1));
    EXPECT_TRUE(capture.contains(IFD_TARGET, "get_sub_ifd() for tag ExifOffset found more IFDs than expected: 2. Fallback to first IFD!"));

    capture.clear();
    Ifd empty;
    // A tag with an empty list is treated like a tag that isn't there: null, and no warning in the
    // log.
    empty.sub[330] = {};
    EXPECT_EQ(empty.get_sub_ifd(330), nullptr);
    EXPECT_EQ(empty.get_sub_ifd(331), nullptr);
    EXPECT_TRUE(capture.lines().empty());
}

}  // namespace ifd_test
