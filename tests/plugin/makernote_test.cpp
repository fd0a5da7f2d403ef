/*
 * Builds small TIFF files in memory whose EXIF directory carries a maker note, and checks how
 * Ifd::parse_makernote() locates and reads the directory inside that note. build() lays out the
 * file, parses it and records where the note begins, and the tests then compare positions, byte
 * order and offset correction against that point. The same two-entry directory goes into each
 * built note, so header handling is the main difference between cases. The last test covers notes
 * that are missing, mistyped or too short, partly with directories filled by hand.
 */
#include "brisco/formats/tiff/ifd.hpp"

#include "tiff_helpers.hpp"

#include <gtest/gtest.h>

namespace makernote_test {

using brisco::Cursor;
using brisco::Endian;
using brisco::formats::tiff::Ifd;
using brisco::formats::tiff::Value;
using fixtures::Dir;
using fixtures::Field;
using fixtures::MakerNote;
using fixtures::NoteKind;
using fixtures::Order;
using fixtures::TiffFile;
using namespace brisco_test;

// A maker-note directory with one inline and one out-of-line value.
Dir note_dir() {
    // The number fits inside its entry, so reading it needs the right byte order only. The text is
    // longer than the four bytes an entry can hold, so it is found only if the offset correction
    // is right too.
    Dir d;
    d.add(0x0001, Field::short_({77})).add(0x0002, Field::ascii("private text"));
    return d;
}

// Keeps the file bytes beside the parsed directory, because offsets in exif count within them. e
// is the file offset of the maker note's first byte.
struct Parsed {
    fixtures::Built built;
    Ifd exif;
    std::uint32_t e = 0;
};

Parsed build(Order file_order, MakerNote note) {
    Dir exif;
    exif.add(0x829A, Field::rational({{1, 50}})).maker_note(std::move(note));
    auto built = TiffFile{file_order, 42, {Dir().exif(exif)}}.build();
    Cursor c(built.bytes);
    // Tag 34665 points to the EXIF directory and has to be listed here, so that the parser follows
    // it and get_sub_ifd() can find it below.
    auto root = Ifd::parse(c, built.chain[0], 0, 0, endian_of(file_order), std::vector<std::uint16_t>{34665});
    EXPECT_TRUE(root.has_value());
    Parsed p{built, *root->get_sub_ifd(34665), 0};
    // 37500 is the maker note tag. The offset is that of its value, not of the entry.
    p.e = *p.exif.get_entry(37500)->offset;
    return p;
}

TEST(MakerNote, EachHeaderKind) {
    // File and note have separate byte orders, and many rows make them differ, so a parser that
    // simply kept the file's order would fail. mark says whether the note states its own order.
    struct Case {
        std::string name;
        NoteKind kind;
        Order file, note;
        bool mark;
        std::uint32_t dir_from_e;  // where the directory starts, from e
        Endian endian;
    };
    // dir_from_e grows with the header: the first two rows differ by the two-byte mark, 14 against
    // 12. A note without a header starts at 0, or at 2 behind a mark.
    const std::vector<Case> cases = {
        {"OLYMPUS with mark", NoteKind::Olympus, Order::Little, Order::Big, true, 14, Endian::Big},
        {"OLYMPUS without mark", NoteKind::Olympus, Order::Big, Order::Big, false, 12, Endian::Big},
        {"OLYMP", NoteKind::Olymp, Order::Little, Order::Little, false, 8, Endian::Little},
        {"EPSON", NoteKind::Epson, Order::Big, Order::Little, true, 10, Endian::Little},
        {"FUJIFILM", NoteKind::Fujifilm, Order::Little, Order::Little, true, 14, Endian::Little},
        {"SONY DSC", NoteKind::Sony, Order::Big, Order::Big, false, 12, Endian::Big},
        {"AOC MM", NoteKind::Aoc, Order::Little, Order::Big, true, 6, Endian::Big},
        {"PENTAX II", NoteKind::Pentax, Order::Big, Order::Little, true, 10, Endian::Little},
        {"PENTAX MM", NoteKind::Pentax, Order::Little, Order::Big, true, 10, Endian::Big},
        {"Nikon MM", NoteKind::Nikon, Order::Little, Order::Big, true, 18, Endian::Big},
        {"Nikon II", NoteKind::Nikon, Order::Big, Order::Little, true, 18, Endian::Little},
        {"headerless II", NoteKind::Headerless, Order::Big, Order::Little, true, 2, Endian::Little},
        {"headerless, count first", NoteKind::Headerless, Order::Big, Order::Big, false, 0, Endian::Big},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = build(c.file, MakerNote(c.kind, c.note, note_dir(), c.mark));
        Cursor cursor(p.built.bytes);
        auto mn = p.exif.parse_makernote(cursor, false);
        ASSERT_TRUE(mn.has_value()) << mn.error().message();
        ASSERT_TRUE(mn->has_value());
        const Ifd& d = **mn;
        EXPECT_EQ(d.endian, c.endian);
        // base + offset is the absolute position, however a kind splits it between the two.
        EXPECT_EQ(d.base + d.offset, p.e + c.dir_from_e);
        EXPECT_EQ(d.get_entry(1)->value, Value::short_({77}));
        EXPECT_EQ(*d.get_entry(2)->value.as_string(), "private text");
        EXPECT_TRUE(d.sub.empty());
        if (c.kind == NoteKind::Pentax) { EXPECT_EQ(d.corr, static_cast<std::int32_t>(p.e)); }
        if (c.kind == NoteKind::Nikon) {
            // This kind embeds a TIFF header 10 bytes into the note. Offsets count from there, the
            // directory sits at 8, and 10 + 8 gives the 18 of the table; no further correction is
            // needed.
            EXPECT_EQ(d.base, p.e + 10);
            EXPECT_EQ(d.offset, 8u);
            EXPECT_EQ(d.corr, 0);
        }
    }
}

TEST(MakerNote, RelativeToDirectory) {
    auto p = build(Order::Little, MakerNote(NoteKind::Headerless, Order::Little, note_dir(), false, true));
    Cursor cursor(p.built.bytes);
    auto mn = p.exif.parse_makernote(cursor, true);
    ASSERT_TRUE(mn.has_value() && mn->has_value());
    // With the flag set, offsets inside the note count from its start, so the correction equals e.
    EXPECT_EQ((*mn)->corr, static_cast<std::int32_t>(p.e));
    EXPECT_EQ(*(*mn)->get_entry(2)->value.as_string(), "private text");
    // The same note read with the EXIF correction finds its text elsewhere.
    Cursor cursor2(p.built.bytes);
    auto wrong = p.exif.parse_makernote(cursor2, false);
    ASSERT_TRUE(wrong.has_value() && wrong->has_value());
    const auto* text = (*wrong)->get_entry(2);
    // Offsets taken from the wrong origin may drop the entry or give other text, and both are
    // accepted.
    EXPECT_TRUE(text == nullptr || text->value.as_string().value_or("") != "private text");
}

TEST(MakerNote, MissingWrongTypeAndShort) {
    auto no_note = TiffFile{Order::Little, 42, {Dir().add(1, Field::byte({1}))}}.build();
    Cursor c(no_note.bytes);
    auto root = Ifd::parse(c, no_note.chain[0], 0, 0, Endian::Little, {});
    // A directory without a maker note is no error: the call succeeds and holds an empty optional.
    EXPECT_FALSE(root->parse_makernote(c, false)->has_value());

    auto wrong = TiffFile{Order::Little, 42, {Dir().add(37500, Field::byte({1, 2, 3, 4, 5, 6}))}}.build();
    Cursor c2(wrong.bytes);
    auto root2 = Ifd::parse(c2, wrong.chain[0], 0, 0, Endian::Little, {});
    EXPECT_EQ(root2->parse_makernote(c2, false).error().message(), "General error: EXIF makernote has unknown type");

    Ifd hand;
    // The offset is left out on purpose; a parsed entry would have one.
    hand.entries[37500] = {37500, Value::undefined({'I', 'I'}), std::nullopt};
    EXPECT_EQ(hand.parse_makernote(c2, false).error().message(), "General error: MakerNote entry has no offset");

    // Notes shorter than what their rule reads give an error, never a read past their bytes.
    for (std::string_view note : {std::string_view("PENTAX"), std::string_view("Nikon\0\2\x10", 8),
                                  std::string_view("OLYMPUS\0", 8), std::string_view("X")}) {
        Ifd h;
        // The lengths given with the texts above keep their NUL bytes, at which a plain literal
        // would end. The single byte X is too short even for a two-byte entry count.
        h.entries[37500] = {37500, Value::undefined({note.begin(), note.end()}), 8};
        auto r = h.parse_makernote(c2, false);
        EXPECT_FALSE(r.has_value()) << note;
    }
}

}  // namespace makernote_test
