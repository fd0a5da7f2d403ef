/*
 * Writes small photo files into a temporary folder and checks what the metadata readers make of
 * them. The fixture builders produce the bytes, and the readers under test return either data or
 * an empty optional. Several cases turn on the head, the first part of a file, which is read
 * before anything else. Sizes such as 600'000 and 400'000 are picked to fall on one side of its
 * end or the other, so changing the head's length can change what these tests prove.
 */
#include "io/exif/reader.hpp"
#include "io/fixtures/containers.hpp"
#include "io/fixtures/sample.hpp"
#include "io/metadata/read.hpp"

#include <gtest/gtest.h>

using namespace vantrel_io;
using fixtures::Bytes;
using exif::tags::make;

namespace {

// Turns the two ways of having no make into readable strings, so a failed comparison shows which
// step gave nothing. A make stored as another type, or with no elements, throws from std::get or
// at() and fails the test.
std::string make_of(const std::optional<exif::ExifData>& data) {
    if (!data) return "<nothing>";
    const exif::Field* f = data->get(make);
    if (f == nullptr) return "<no make>";
    return std::get<exif::Ascii>(f->value).elements.at(0);
}

// A TIFF whose IFD0 is at the front and whose Exif IFD sits `gap` bytes further on.
Bytes tiff_with_far_exif(std::size_t gap, std::string_view magic = "") {
    fixtures::Tiff t;
    const int ifd0 = t.add_ifd();
    const int exif = t.add_ifd();
    t.ascii(ifd0, 271, "Far");
    t.link(ifd0, 0x8769, exif);
    t.gap_before(exif, gap);
    t.ascii(exif, 36867, "2022:01:02 03:04:05");
    Bytes b = t.build();
    // Overwrites the first bytes in place, so directory offsets stay right; magic must not be
    // longer than the file.
    if (!magic.empty()) std::copy(magic.begin(), magic.end(), b.begin());
    return b;
}

}  // namespace

TEST(ReadExif, JpegReadFromTheHead) {
    fixtures::TempFolder dir("read-exif");
    Bytes jpeg = fixtures::jpeg_with_exif(fixtures::sample_tiff());
    // Padding is added after the Exif segment, making the file far larger than the head.
    jpeg.resize(900'000, 0x55);  // the rest of the file is never looked at
    fixtures::write_file(dir / "a.jpg", jpeg);
    EXPECT_EQ(make_of(metadata::read_exif(dir / "a.jpg")), "FUJIFILM");
}

TEST(ReadExif, LargeTiffWithItsExifBeyondTheHeadIsReadWhole) {
    fixtures::TempFolder dir("read-exif");
    fixtures::write_file(dir / "far.tif", tiff_with_far_exif(600'000));
    const auto data = metadata::read_exif(dir / "far.tif");
    EXPECT_EQ(make_of(data), "Far");
    // The make sits in IFD0 at the front and could come from the head alone. This date is stored
    // only in the far directory, so it proves that the rest of the file was read.
    EXPECT_EQ(metadata::read_exif_fields(dir / "far.tif"), "2022:01:02 03:04:05");

    // The same damage in a file shorter than the head: nothing, at once.
    fixtures::TempFolder small("read-exif");
    Bytes cut = tiff_with_far_exif(600'000);
    // The cut leaves IFD0 whole but its link points past the end of the file. No make comes back,
    // unlike the truncated value in the next test, which still gives partial data.
    cut.resize(400'000);
    fixtures::write_file(small / "cut.tif", cut);
    EXPECT_FALSE(metadata::read_exif(small / "cut.tif"));
}

TEST(ReadExif, TruncatedValuesInTheHeadGiveThePartialData) {
    fixtures::TempFolder dir("read-exif");
    fixtures::Tiff t;
    const int ifd0 = t.add_ifd();
    t.ascii(ifd0, 271, "Partial");
    // Declares 64 ASCII bytes at offset 700'000. The file is padded to 800'000 bytes, so the value
    // lies inside the file but outside the head, and the make next to it must still be returned.
    t.raw_entry(ifd0, 272, 2, 64, 700'000);  // beyond the head
    Bytes b = t.build();
    b.resize(800'000, 0);
    fixtures::write_file(dir / "p.tif", b);
    EXPECT_EQ(make_of(metadata::read_exif(dir / "p.tif")), "Partial");
}

TEST(ReadExif, OrfAndRw2HeadersAreReadAsTiff) {
    fixtures::TempFolder dir("read-exif");
    const Bytes tiff = fixtures::sample_tiff();
    // Works on a fresh copy of the sample and replaces just the four header bytes, so all offsets
    // in the directories still hold. The magics used here start with II, which requires a
    // little-endian sample.
    const auto with_magic = [&](Bytes magic) {
        Bytes b = tiff;
        std::copy(magic.begin(), magic.end(), b.begin());
        return b;
    };
    fixtures::write_file(dir / "a.orf", with_magic({'I', 'I', 'R', 'O'}));
    fixtures::write_file(dir / "b.orf", with_magic({'I', 'I', 'R', 'S'}));
    fixtures::write_file(dir / "c.rw2", with_magic({'I', 'I', 'U', 0}));
    // Differs from the RW2 header in its fourth byte alone. All four bytes have to match, so this
    // file is not taken for a TIFF.
    fixtures::write_file(dir / "d.rw2", with_magic({'I', 'I', 'U', 'X'}));
    EXPECT_EQ(make_of(metadata::read_exif(dir / "a.orf")), "FUJIFILM");
    EXPECT_EQ(make_of(metadata::read_exif(dir / "b.orf")), "FUJIFILM");
    EXPECT_EQ(make_of(metadata::read_exif(dir / "c.rw2")), "FUJIFILM");
    EXPECT_FALSE(metadata::read_exif(dir / "d.rw2"));

    fixtures::Tiff big(true);
    const int ifd0 = big.add_ifd();
    big.ascii(ifd0, 271, "Olympus");
    Bytes mmor = big.build();
    // The big-endian header starts with MM, so changing bytes 2 and 3 is enough to spell MMOR.
    mmor[2] = 'O';
    mmor[3] = 'R';
    fixtures::write_file(dir / "e.orf", mmor);
    EXPECT_EQ(make_of(metadata::read_exif(dir / "e.orf")), "Olympus");
}

TEST(ReadExif, PatchTouchesOnlyTheKnownHeaders) {
    struct Case {
        Bytes in, out;
    } cases[] = {
        {{'M', 'M', 'O', 'R', 9}, {'M', 'M', 0, 42, 9}},
        {{'I', 'I', 'R', 'O'}, {'I', 'I', 42, 0}},
        {{'I', 'I', 'R', 'S'}, {'I', 'I', 42, 0}},
        {{'I', 'I', 'U', 0}, {'I', 'I', 42, 0}},
        {{'I', 'I', 'U', 'X'}, {'I', 'I', 'U', 'X'}},
        {{'I', 'I', 'R'}, {'I', 'I', 'R'}},
    };
    // Iterates by non-const reference because the patch rewrites its argument in place. The
    // replacement 42 follows the byte order, 0 42 after MM and 42 0 after II. The trailing 9 must
    // survive, and the three-byte input, too short for a header, must come back unchanged.
    for (auto& c : cases) {
        metadata::patch_tiff_magic(c.in);
        EXPECT_EQ(c.in, c.out);
    }
}

TEST(ReadExif, TinyMissingAndForeignFilesGiveNothing) {
    fixtures::TempFolder dir("read-exif");
    // A correct start of a little-endian TIFF that ends before the fourth magic byte.
    fixtures::write_file(dir / "three", {'I', 'I', '*'});
    fixtures::write_file(dir / "empty", {});
    fixtures::write_file(dir / "text.jpg", fixtures::text_bytes("not a photo at all"));
    EXPECT_FALSE(metadata::read_exif(dir / "three"));
    EXPECT_FALSE(metadata::read_exif(dir / "empty"));
    EXPECT_FALSE(metadata::read_exif(dir / "text.jpg"));
    EXPECT_FALSE(metadata::read_exif(dir / "missing.jpg"));
    EXPECT_FALSE(metadata::read_exif(dir.path()));  // a folder
    // The explicit length keeps the NUL inside the path; built from the bare literal, the string
    // would be just "a".
    EXPECT_FALSE(metadata::read_exif(std::string("a\0b", 3)));
}

TEST(ReadExif, RafIsReadOnlyThroughItsEmbeddedJpeg) {
    fixtures::TempFolder dir("read-exif");
    const Bytes tiff = fixtures::sample_tiff();
    fixtures::write_file(dir / "a.raf", fixtures::raf(fixtures::jpeg_with_exif(tiff), tiff));
    EXPECT_EQ(make_of(metadata::read_exif(dir / "a.raf")), "FUJIFILM");
    // Its own TIFF directories are never consulted.
    fixtures::write_file(dir / "b.raf", fixtures::raf(fixtures::jpeg_with_segments({}), tiff));
    // The JPEG holds no segments, so the one make in this file is in the TIFF part. An empty
    // result shows there is no fallback to it.
    EXPECT_FALSE(metadata::read_exif(dir / "b.raf"));
}

TEST(ReadExif, HeifWithItsExifItemBeyondTheHead) {
    fixtures::TempFolder dir("read-exif");
    // The 700'000 moves the Exif item out of the head, so the make can be found only by reading
    // further into the file.
    fixtures::write_file(dir / "a.heic", fixtures::heif_with_exif(fixtures::sample_tiff(), 700'000));
    EXPECT_EQ(make_of(metadata::read_exif(dir / "a.heic")), "FUJIFILM");
}

TEST(ReadExif, Cr3LikeFilesHaveNoReadableExif) {
    fixtures::TempFolder dir("read-exif");
    // Holds the same sample TIFF that yields a make in the other containers, so the empty result
    // is due to the container and not to its content.
    fixtures::write_file(dir / "a.cr3", fixtures::cr3_like(fixtures::sample_tiff()));
    EXPECT_FALSE(metadata::read_exif(dir / "a.cr3"));
}

TEST(ReadExif, CaptureDate) {
    struct Case {
        const char* name;
        std::optional<Bytes> original;  // DateTimeOriginal's stored bytes (ASCII)
        bool original_as_short;
        std::optional<std::string> expected;
    };
    // The cases pass string_views with explicit lengths because the NULs are part of the stored
    // value, and a view made from the bare literal would end at the first one.
    const auto b = [](std::string_view s) { return fixtures::text_bytes(s); };
    // The expected day tells which tag was used: 07:04 is DateTimeOriginal, 07:05 is the fallback
    // tag 306 in IFD0. Surrounding spaces and trailing NULs are dropped. A date without a time, a
    // SHORT value or a leading NUL makes the original unusable and brings in the fallback.
    const Case cases[] = {
        {"original wins", b(std::string_view("2021:07:04 09:15:00\0", 20)), false, "2021:07:04 09:15:00"},
        {"date without time", b(std::string_view("2021:07:04\0", 11)), false, "2021:07:05 10:00:00"},
        {"a SHORT value", std::nullopt, true, "2021:07:05 10:00:00"},
        {"spaces around", b(std::string_view(" 2021:07:04 09:15:00 \0", 22)), false, "2021:07:04 09:15:00"},
        {"NUL padding", b(std::string_view("2021:07:04 09:15:00\0\0\0\0", 23)), false, "2021:07:04 09:15:00"},
        {"leading NUL", b(std::string_view("\0" "2021:07:04 09:15:00\0", 21)), false, "2021:07:05 10:00:00"},
    };
    fixtures::TempFolder dir("read-exif");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fixtures::Tiff t;
        const int ifd0 = t.add_ifd();
        const int exif = t.add_ifd();
        t.ascii(ifd0, 306, "2021:07:05 10:00:00");
        t.link(ifd0, 0x8769, exif);
        // Stores the bytes as type 2 with a count that includes the NULs, so the padding reaches
        // the reader as part of the value.
        if (c.original) t.entry(exif, 36867, 2, static_cast<std::uint32_t>(c.original->size()), *c.original);
        if (c.original_as_short) t.shorts(exif, 36867, {2021});
        fixtures::write_file(dir / "d.jpg", fixtures::jpeg_with_exif(t.build()));
        EXPECT_EQ(metadata::read_exif_fields(dir / "d.jpg"), c.expected);
    }
    fixtures::Tiff none;
    // The fallback has to carry a time as well. With a bare date in tag 306 and no original, there
    // is no capture date at all.
    none.ascii(none.add_ifd(), 306, "2021:07:05");
    fixtures::write_file(dir / "n.jpg", fixtures::jpeg_with_exif(none.build()));
    EXPECT_EQ(metadata::read_exif_fields(dir / "n.jpg"), std::nullopt);
}

TEST(ReadExif, OrientationOfAnImageInMemory) {
    EXPECT_EQ(metadata::read_orientation(fixtures::jpeg_with_exif(fixtures::sample_tiff())), 6u);
    fixtures::Tiff t;
    const int ifd0 = t.add_ifd();
    // A LONG is accepted as well, and 9 passes through although orientations run from 1 to 8, so
    // callers must check the range themselves.
    t.longs(ifd0, 274, {9});  // not range-checked
    EXPECT_EQ(metadata::read_orientation(fixtures::jpeg_with_exif(t.build())), 9u);
    fixtures::Tiff r;
    // A rational of 1/1 is not converted to 1; the value counts as missing.
    r.rationals(r.add_ifd(), 274, {{1, 1}});
    EXPECT_EQ(metadata::read_orientation(fixtures::jpeg_with_exif(r.build())), std::nullopt);
    EXPECT_EQ(metadata::read_orientation(fixtures::jpeg_with_segments({})), std::nullopt);
}
