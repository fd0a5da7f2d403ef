/*
 * Builds small JPEG streams with JpegWriter, parses them and checks the resulting segment list,
 * along with the sos(), exif() and xmp() lookups over it. Two kinds of failure are kept apart. A
 * bad first marker, a broken APP0 or an unfinished scan fails the whole parse, while an unreadable
 * APP1 is logged as a warning and left out of the list. Expected offsets are those of a segment's
 * marker, counted from the start of the data.
 */
#include "brisco/formats/jfif/jfif.hpp"

#include "brisco/rawsource.hpp"
#include "fixtures/jfif_builder.hpp"
#include "tiff_helpers.hpp"

#include <gtest/gtest.h>

namespace jfif_test {

using brisco::Cursor;
using brisco::RawSource;
using brisco::formats::jfif::App0;
using brisco::formats::jfif::App1Exif;
using brisco::formats::jfif::App1Other;
using brisco::formats::jfif::App1Xmp;
using brisco::formats::jfif::Eoi;
using brisco::formats::jfif::Jfif;
using brisco::formats::jfif::Soi;
using brisco::formats::jfif::Sos;
using brisco::formats::jfif::Unknown;
using brisco::formats::tiff::TiffError;
using fixtures::ByteVec;
using fixtures::JpegWriter;
using namespace brisco_test;

// Log target that the warning counts are restricted to.
constexpr std::string_view TARGET = "brisco::formats::jfif";

auto parse(const ByteVec& bytes) { return Jfif::create(RawSource::from_vec(bytes)); }

// A big-endian TIFF with a main directory and a second one for the thumbnail. TIFF requires 42 as
// the magic number, so passing anything else gives an Exif segment whose header can't be read.
ByteVec exif_tiff(std::uint16_t magic = 42) {
    fixtures::Dir d, thumbnail;
    d.add(271, fixtures::Field::ascii("Maker")).add(272, fixtures::Field::ascii("Model 1"));
    thumbnail.add(256, fixtures::Field::long_({160}));
    return fixtures::TiffFile{fixtures::Order::Big, magic, {d, thumbnail}}.build().bytes;
}

TEST(Jfif, SoiThenEoiGivesTwoSegments) {
    // The three raw bytes after the EOI must neither add a segment nor cause an error.
    auto j = parse(JpegWriter().soi().eoi().raw({1, 2, 3}).bytes());
    ASSERT_TRUE(j.has_value()) << j.error().message();
    ASSERT_EQ(j->segments.size(), 2u);
    EXPECT_EQ(std::get<Soi>(j->segments[0]).offset, 0u);
    EXPECT_TRUE(std::holds_alternative<Eoi>(j->segments[1]));
}

TEST(Jfif, FirstSegmentMustBeSoi) {
    // The APP0 segment is well formed, so only its place at the front is at fault.
    auto j = parse(JpegWriter().app0(0x0102, 1, 72, 72, 0, 0).eoi().bytes());
    ASSERT_FALSE(j.has_value());
    EXPECT_EQ(j.error(), TiffError::general("first marker must be SOI"));
}

TEST(Jfif, App0HeaderAndThumbnail) {
    JpegWriter w;
    w.soi().app0(0x0102, 1, 300, 301, 160, 120);
    // Taken before the EOI is written, so it marks the end of the APP0 segment.
    const std::uint64_t after = w.position();
    w.eoi();
    auto j = parse(w.bytes());
    ASSERT_TRUE(j.has_value()) << j.error().message();
    ASSERT_EQ(j->segments.size(), 3u);
    const auto& a = std::get<App0>(j->segments[1]);
    EXPECT_EQ(a.offset, 2u);
    EXPECT_EQ(a.version, 0x0102);
    EXPECT_EQ(a.units, 1);
    EXPECT_EQ(a.x_density, 300);
    EXPECT_EQ(a.y_density, 301);
    ASSERT_TRUE(a.thumbnail.has_value());
    // Three bytes per pixel: 160 * 120 * 3 = 57600.
    EXPECT_EQ(a.thumbnail->size(), 57600u);
    EXPECT_EQ(after, 2u + 2 + 16 + 57600);  // the EOI is found right after the thumbnail
}

TEST(Jfif, App0Failures) {
    struct Case {
        ByteVec bytes;
        TiffError error;
    };
    const std::vector<Case> cases = {
        {JpegWriter().soi().segment(0xFFE0, {}, 4).bytes(), TiffError::format_mismatch("APP0 segment is too short")},
        {JpegWriter().soi().segment(0xFFE0, ByteVec{'J', 'F', 'X', 'X', 0, 1, 2, 3, 4, 5, 6, 7, 8, 9}).bytes(),
         TiffError::format_mismatch("Failed to find JFIF marker in APP0 segment")},
        // The thumbnail runs past the data.
        {[] {
             auto b = JpegWriter().soi().app0(1, 0, 1, 1, 4, 4).bytes();
             // A 4 x 4 thumbnail needs 48 bytes; dropping the last 5 leaves 43.
             b.erase(b.end() - 5, b.end());
             return b;
         }(),
         TiffError::eof()},
        // A first marker that is cut in half.
        {ByteVec{0xFF}, TiffError::eof()},
    };
    for (const auto& c : cases) {
        auto j = parse(c.bytes);
        ASSERT_FALSE(j.has_value());
        EXPECT_EQ(j.error(), c.error) << j.error().message();
    }
}

// The scan has no stored length, so the parser must search for the marker that ends it. FF 00 is a
// stuffed data byte and FF D3 a restart marker, and neither may stop the search.
TEST(Jfif, ScanLengthSkipsStuffingAndRestarts) {
    const ByteVec scan{0x12, 0xFF, 0x00, 0x34, 0xFF, 0xD3, 0x56, 0xFF, 0xFF, 0xD9, 0x78};
    JpegWriter w;
    w.soi().sos(scan).eoi();
    auto j = parse(w.bytes());
    ASSERT_TRUE(j.has_value()) << j.error().message();
    const auto* sos = j->sos();
    ASSERT_NE(sos, nullptr);
    EXPECT_EQ(sos->offset, 2u);
    // FF FF resets the previous byte, so FF D9 after it doesn't end the scan: the next marker
    // is the writer's EOI. The SOS header (length field and 6 bytes) counts as scanned.
    EXPECT_EQ(sos->scan_length, 8u + scan.size());
    // The scan ends at 2 + 2 + 8 + 11 = 23, counting SOI, SOS marker, header and data, which is
    // where the EOI starts.
    EXPECT_TRUE(std::holds_alternative<Eoi>(j->segments.back()));
}

// FF 00 doesn't end a scan, so the search reaches the end of the data. Unlike a bad APP1, this
// fails the whole parse.
TEST(Jfif, ScanWithoutEndingMarkerFails) {
    auto j = parse(JpegWriter().soi().sos({1, 2, 0xFF, 0x00, 3}).bytes());
    ASSERT_FALSE(j.has_value());
    EXPECT_EQ(j.error(), TiffError::eof());
}

TEST(Jfif, ExifSegmentKeepsTheTiffStructure) {
    auto j = parse(JpegWriter().soi().app1_exif(exif_tiff()).eoi().bytes());
    ASSERT_TRUE(j.has_value()) << j.error().message();
    ASSERT_EQ(j->segments.size(), 3u);
    const auto& e = std::get<App1Exif>(j->segments[1]);
    EXPECT_EQ(e.offset, 2u);
    ASSERT_NE(j->exif(), nullptr);
    // Entry values are looked up through the segment's base, so a correct string shows that
    // offsets inside the embedded TIFF were resolved.
    EXPECT_EQ(j->exif()->get_entry(272)->value.as_string().value(), "Model 1");
    // Offsets count from the TIFF header at the segment's position plus 10.
    EXPECT_EQ(j->exif()->base, 2u + 10);
    // `chain` holds the directories after the main one, so the thumbnail directory is element 0.
    ASSERT_EQ(j->exif()->chain.size(), 1u);
    EXPECT_TRUE(j->exif()->chain[0].has_entry(256));
}

TEST(Jfif, BadExifIsSkippedWithAWarning) {
    // The capture has to exist before the parse, or the warning would be missed.
    base::log::Capture capture;
    auto j = parse(JpegWriter().soi().app1_exif(exif_tiff(43)).eoi().bytes());
    ASSERT_TRUE(j.has_value()) << j.error().message();
    // SOI and EOI only: the failed segment is dropped and reading resumes at the marker right
    // after it.
    ASSERT_EQ(j->segments.size(), 2u);
    EXPECT_TRUE(std::holds_alternative<Eoi>(j->segments[1]));
    // The text has to match the logged line letter for letter, spelling included.
    EXPECT_EQ(count_lines(capture, TARGET,
                          "Failed to read APP1 (EXIF) segement, maybe corrupt: General error: Failed to read exif"),
              1u);
}

// The data stops right after the marker. That costs one warning, but the parse still succeeds with
// the SOI alone, so an EOI isn't required.
TEST(Jfif, App1MarkerWithoutLengthEndsTheParse) {
    base::log::Capture capture;
    auto j = parse(JpegWriter().soi().marker(0xFFE1).bytes());
    ASSERT_TRUE(j.has_value()) << j.error().message();
    EXPECT_EQ(j->segments.size(), 1u);
    EXPECT_EQ(count_lines(capture, TARGET, "Failed to read APP1 (EXIF) segement"), 1u);
}

// The packet size is the declared length less 31, which covers the 2-byte length field and the
// 29-byte identifier: 40 gives 9, and 31 gives an empty packet that is still a valid segment.
TEST(Jfif, XmpPacketSizes) {
    struct Case {
        std::uint16_t length;
        std::optional<std::size_t> packet;  // none: the segment is skipped
    };
    // 29 and 30 would give a negative packet size.
    for (const Case c : {Case{40, 9}, Case{31, 0}, Case{30, {}}, Case{29, {}}}) {
        SCOPED_TRACE(c.length);
        base::log::Capture capture;
        // In the skipped cases no packet bytes are written; only the declared length is too small.
        ByteVec packet(c.packet.value_or(0), 'x');
        JpegWriter w;
        w.soi().app1_xmp(packet, c.length).eoi();
        const ByteVec& bytes = w.bytes();
        auto j = parse(bytes);
        if (c.packet) {
            ASSERT_TRUE(j.has_value()) << j.error().message();
            ASSERT_NE(j->xmp(), nullptr);
            EXPECT_EQ(j->xmp()->packet.size(), *c.packet);
            EXPECT_EQ(j->segments.size(), 3u);
            EXPECT_TRUE(std::holds_alternative<Eoi>(j->segments.back()));
        } else {
            // The segment is skipped; the reader goes on inside the identifier, so what follows
            // is whatever those bytes say.
            EXPECT_EQ(count_lines(capture, TARGET, "Failed to read APP1"), 1u);
            // Success isn't asserted, because the identifier's bytes are then read as markers and
            // may or may not parse.
            if (j) {
                EXPECT_EQ(j->xmp(), nullptr);
            }
        }
    }
}

// An APP1 that is too short for an identifier, or whose identifier is neither Exif nor XMP, is
// kept as App1Other rather than skipped with a warning.
TEST(Jfif, OtherApp1AndUnknownSegments) {
    JpegWriter w;
    w.soi().segment(0xFFE1, {1, 2, 3}).segment(0xFFE1, fixtures::text_bytes("NotExif and not XMP either, long enough"));
    const std::uint64_t dqt = w.position();
    w.segment(0xFFDB, ByteVec(64, 1)).eoi();
    auto j = parse(w.bytes());
    ASSERT_TRUE(j.has_value()) << j.error().message();
    ASSERT_EQ(j->segments.size(), 5u);
    // The stored length includes its own two bytes, so three bytes of data give 5.
    EXPECT_EQ(std::get<App1Other>(j->segments[1]).length, 5);
    EXPECT_TRUE(std::holds_alternative<App1Other>(j->segments[2]));
    EXPECT_EQ(std::get<Unknown>(j->segments[3]).offset, dqt);
    EXPECT_EQ(std::get<Unknown>(j->segments[3]).marker, 0xFFDB);
}

TEST(Jfif, ShortLengthsStillAdvance) {
    // Lengths 0 and 1 move back into the length field, but never behind the marker.
    ByteVec bytes = JpegWriter().soi().segment(0xFFDB, {}, 0).segment(0xFFDC, {}, 1).bytes();
    auto j = parse(bytes);
    ASSERT_TRUE(j.has_value()) << j.error().message();
    // Only a lower bound is checked, since bytes of the length field may be read again as part of
    // a marker. What matters is that the parse comes to an end.
    EXPECT_GE(j->segments.size(), 2u);
}

TEST(Jfif, ParseStartsAtTheCursorPosition) {
    // Three filler bytes before the SOI. Offsets stay relative to the whole buffer, so the SOI is
    // at 3, and the cursor stops just behind the EOI at 3 + 2 + 2 = 7.
    ByteVec bytes{9, 9, 9};
    fixtures::put_bytes(bytes, JpegWriter().soi().eoi().bytes());
    Cursor c(bytes, 3);
    auto j = Jfif::parse(c);
    ASSERT_TRUE(j.has_value());
    EXPECT_EQ(std::get<Soi>(j->segments[0]).offset, 3u);
    EXPECT_EQ(c.position(), 7u);
}

}  // namespace jfif_test
