/*
 * Builds TIFF, RAF and ISO media files in memory, with stub JPEGs inside, and checks which
 * embedded JPEG comes back and with what size and orientation. Preview::find writes each file to
 * disk, because embedded_jpeg takes a path. For TIFF files, tiff_with_blobs hands the builder the
 * offsets of the blobs, in the order they are listed, so that the IFD entries can point at them.
 * Candidates of equal size are told apart by their bytes, which is how the tests observe the order
 * of the search. The last test covers jpeg_size, which reads the dimensions from the frame header.
 */
#include "io/preview/embedded.hpp"
#include "io/preview/ifd.hpp"

#include "io/fixtures/containers.hpp"
#include "preview_fixtures.hpp"
#include "support/temp_folder.hpp"

#include <gtest/gtest.h>

namespace preview = vantrel_io::preview;
using fixtures::Bytes;
using fixtures::Tiff;
using preview_fixtures::stub_jpeg;
using preview_fixtures::tiff_with_blobs;

namespace {

// The TIFF field type for 32-bit unsigned values.
constexpr std::uint16_t LONG = 4;

// Fixture that gives each test its own folder for the files it searches.
class Preview : public testing::Test {
protected:
    std::optional<preview::EmbeddedJpeg> find(const Bytes& file, std::uint32_t min_long_side) {
        // The counter gives each call a new name, so a test can search several files without
        // overwriting one. The names have no extension, so the kind of file must be told from its
        // content.
        const auto path = folder_ / ("photo" + std::to_string(count_++));
        test_support::write_bytes(path, std::string_view(reinterpret_cast<const char*>(file.data()), file.size()));
        return preview::embedded_jpeg(path, min_long_side);
    }
    test_support::TempFolder folder_;
    int count_ = 0;
};

// The JPEG thumbnail tags of an IFD.
void thumbnail(Tiff& t, int ifd, std::uint32_t offset, std::uint32_t length) {
    // Tag 513 holds where the JPEG starts and tag 514 its length; one without the other makes no
    // candidate.
    t.raw_entry(ifd, 513, LONG, 1, offset);
    t.raw_entry(ifd, 514, LONG, 1, length);
}

// A single-strip JPEG.
void jpeg_strip(Tiff& t, int ifd, std::uint32_t offset, std::uint32_t length, std::uint16_t compression = 7) {
    // Tag 259 is the compression, 273 the strip offsets and 279 the strip lengths. Of the
    // compression values, 7 is JPEG and 6 the older JPEG form.
    t.shorts(ifd, 259, {compression});
    t.raw_entry(ifd, 273, LONG, 1, offset);
    t.raw_entry(ifd, 279, LONG, 1, length);
}

// IFD0 (orientation 6, a sub-IFD with a 6000 × 4000 single-strip JPEG) chained to IFD1 with a
// 160 × 120 thumbnail.
Bytes tiff_raw(const Bytes& small, const Bytes& large, bool big_endian = false) {
    return tiff_with_blobs(
        [&](const std::vector<std::uint32_t>& at) {
            Tiff t(big_endian);
            // The order of creation sets the index of each IFD; how the IFDs hang together is set
            // by the link and next calls below.
            const int ifd0 = t.add_ifd(), ifd1 = t.add_ifd(), sub = t.add_ifd();
            t.shorts(ifd0, 274, {6});
            // Tag 330 points to sub-IFDs, which aren't part of the chain of next IFDs.
            t.link(ifd0, 330, sub);
            t.next(ifd0, ifd1);
            thumbnail(t, ifd1, at[0], static_cast<std::uint32_t>(small.size()));
            t.shorts(ifd1, 274, {3});  // not the first IFD: ignored
            jpeg_strip(t, sub, at[1], static_cast<std::uint32_t>(large.size()));
            return t;
        },
        {small, large});
}

TEST_F(Preview, TiffRawChoosesTheBestFit) {
    const Bytes small = stub_jpeg(160, 120, 5), large = stub_jpeg(6000, 4000, 9);
    for (bool big_endian : {false, true}) {
        const Bytes file = tiff_raw(small, large, big_endian);
        // The smallest candidate whose long side reaches the minimum wins, and equality is enough:
        // 160 takes the thumbnail. When none reaches it, as with 8000, the largest is returned
        // instead of nothing.
        struct Case {
            std::uint32_t min_long_side;
            const Bytes* want;
        };
        for (const Case c : {Case{256, &large}, Case{100, &small}, Case{160, &small}, Case{8000, &large}, Case{0, &small}}) {
            SCOPED_TRACE(testing::Message() << "min " << c.min_long_side << " big-endian " << big_endian);
            const auto got = find(file, c.min_long_side);
            ASSERT_TRUE(got);
            EXPECT_EQ(got->bytes, *c.want);
            EXPECT_EQ(got->width, c.want == &large ? 6000u : 160u);
            EXPECT_EQ(got->height, c.want == &large ? 4000u : 120u);
            // Both JPEGs get the orientation of the first IFD, wherever they were found.
            EXPECT_EQ(got->orientation, 6);
        }
    }
}

TEST_F(Preview, EqualLongSidesKeepTheOrderFound) {
    // Four candidates across the chain: two of long side 300, two of long side 500.
    const std::vector<Bytes> blobs{stub_jpeg(300, 200, 1), stub_jpeg(200, 300, 2), stub_jpeg(500, 10, 3),
                                   stub_jpeg(10, 500, 4)};
    const Bytes file = tiff_with_blobs(
        [&](const std::vector<std::uint32_t>& at) {
            Tiff t;
            // No IFD precedes the first one, so there is nothing to link to it.
            int previous = -1;
            for (std::size_t i = 0; i < blobs.size(); ++i) {
                const int ifd = t.add_ifd();
                thumbnail(t, ifd, at[i], static_cast<std::uint32_t>(blobs[i].size()));
                if (previous >= 0) t.next(previous, ifd);
                previous = ifd;
            }
            return t;
        },
        blobs);
    EXPECT_EQ(find(file, 250)->bytes, blobs[0]) << "the first found of the smallest fit";
    // The long side may be the width or the height. For 400 both 500 × 10 and 10 × 500 fit, and
    // the first found is kept.
    EXPECT_EQ(find(file, 400)->bytes, blobs[2]);
    EXPECT_EQ(find(file, 900)->bytes, blobs[3]) << "none fits: the last found of the largest";
    EXPECT_EQ(find(file, 900)->orientation, 1) << "no orientation tag";
}

TEST_F(Preview, IfdWalkOrderAndLimits) {
    // A chain that loops back to itself is read once.
    const Bytes one = stub_jpeg(64, 48);
    const Bytes loop = tiff_with_blobs(
        [&](const std::vector<std::uint32_t>& at) {
            Tiff t;
            const int ifd = t.add_ifd();
            thumbnail(t, ifd, at[0], static_cast<std::uint32_t>(one.size()));
            // The IFD names itself as its successor; a walk that didn't remember where it had been
            // would never end.
            t.next(ifd, ifd);
            return t;
        },
        {one});
    ASSERT_TRUE(find(loop, 10));
    EXPECT_EQ(find(loop, 10)->bytes, one);

    // 40 chained IFDs with growing previews: only the first 32 are read.
    std::vector<Bytes> blobs;
    for (std::uint32_t i = 0; i < 40; ++i) blobs.push_back(stub_jpeg(100 + i, 50));
    const Bytes chain = tiff_with_blobs(
        [&](const std::vector<std::uint32_t>& at) {
            Tiff t;
            for (std::size_t i = 0; i < blobs.size(); ++i) {
                const int ifd = t.add_ifd();
                thumbnail(t, ifd, at[i], static_cast<std::uint32_t>(blobs[i].size()));
                // Indices are handed out in sequence, so ifd - 1 is the IFD added just before.
                if (i > 0) t.next(ifd - 1, ifd);
            }
            return t;
        },
        blobs);
    // No preview reaches 10,000, so the largest one read is returned. The widths start at 100,
    // which makes the 32nd 131; a 33rd IFD would give 132.
    EXPECT_EQ(find(chain, 10'000)->width, 131u);

    // The chain of next IFDs is followed before the sub-IFDs, and later sub-IFDs come first:
    // with equal sizes the first found wins, which tells the order.
    const std::vector<Bytes> same{stub_jpeg(80, 60, 1), stub_jpeg(80, 60, 2), stub_jpeg(80, 60, 3)};
    const Bytes ordered = tiff_with_blobs(
        [&](const std::vector<std::uint32_t>& at) {
            Tiff t;
            // The sub-IFD is created before IFD1 on purpose: a search in order of creation would
            // find same[0], while one that follows the chain first finds same[1].
            const int ifd0 = t.add_ifd(), sub = t.add_ifd(), ifd1 = t.add_ifd();
            t.link(ifd0, 330, sub);
            t.next(ifd0, ifd1);
            thumbnail(t, sub, at[0], static_cast<std::uint32_t>(same[0].size()));
            thumbnail(t, ifd1, at[1], static_cast<std::uint32_t>(same[1].size()));
            return t;
        },
        same);
    EXPECT_EQ(find(ordered, 10)->bytes, same[1]);
}

TEST_F(Preview, SubIfdListsAreReadInReverse) {
    // IFD0 lists two sub-IFDs (by offset); the one listed last is read first.
    const std::vector<Bytes> blobs{stub_jpeg(80, 60, 1), stub_jpeg(80, 60, 2)};
    const Bytes file = tiff_with_blobs(
        [&](const std::vector<std::uint32_t>& at) {
            Tiff t;
            // An IFD takes 2 bytes for the count, 12 for each entry and 4 for the next offset.
            // IFD0 therefore ends at 8 + 18 = 26 and the first sub-IFD at 26 + 30 = 56. An entry
            // added to either one changes the offsets written below.
            const int ifd0 = t.add_ifd(), a = t.add_ifd(), b = t.add_ifd();
            // IFD0 (one entry) sits at 8, the sub-IFDs (two entries each) at 26 and 56.
            t.longs(ifd0, 330, {26, 56});
            thumbnail(t, a, at[0], static_cast<std::uint32_t>(blobs[0].size()));
            thumbnail(t, b, at[1], static_cast<std::uint32_t>(blobs[1].size()));
            return t;
        },
        blobs);
    EXPECT_EQ(find(file, 10)->bytes, blobs[1]);
}

TEST_F(Preview, CandidateRules) {
    const Bytes jpeg = stub_jpeg(640, 480);
    struct Case {
        const char* name;
        // Adds the entries under test, given the IFD and the offset and length of the JPEG.
        std::function<void(Tiff&, int, std::uint32_t, std::uint32_t)> add;
        bool found;
    };
    // Each case points at the same sound JPEG, so the entries alone decide whether it is a
    // candidate. For tag 46 the JPEG is the value of the entry itself: the count is its length and
    // the type must be UNDEFINED.
    const Case cases[] = {
        {"single JPEG strip, compression 7", [](Tiff& t, int i, auto at, auto n) { jpeg_strip(t, i, at, n, 7); }, true},
        {"single JPEG strip, compression 6", [](Tiff& t, int i, auto at, auto n) { jpeg_strip(t, i, at, n, 6); }, true},
        {"strip of another compression", [](Tiff& t, int i, auto at, auto n) { jpeg_strip(t, i, at, n, 1); }, false},
        {"JPEG strip in a DNG IFD",
         [](Tiff& t, int i, auto at, auto n) {
             jpeg_strip(t, i, at, n);
             t.bytes(i, 50752, {1, 4, 0, 0});
         },
         false},
        {"two strips",
         [](Tiff& t, int i, auto at, auto n) {
             // Both strips point at the whole JPEG, yet an IFD with more than one strip isn't
             // taken as an embedded JPEG.
             t.shorts(i, 259, {7});
             t.longs(i, 273, {at, at});
             t.longs(i, 279, {n, n});
         },
         false},
        {"offset without length", [](Tiff& t, int i, auto at, auto) { t.raw_entry(i, 513, LONG, 1, at); }, false},
        {"tag 46 of type UNDEFINED", [](Tiff& t, int i, auto at, auto n) { t.raw_entry(i, 46, 7, n, at); }, true},
        {"tag 46 of another type", [](Tiff& t, int i, auto at, auto n) { t.raw_entry(i, 46, LONG, n, at); }, false},
        {"a two-byte candidate is never probed", [](Tiff& t, int i, auto at, auto) { thumbnail(t, i, at, 2); }, false},
    };
    for (const Case& c : cases) {
        const Bytes file = tiff_with_blobs(
            [&](const std::vector<std::uint32_t>& at) {
                Tiff t;
                c.add(t, t.add_ifd(), at[0], static_cast<std::uint32_t>(jpeg.size()));
                return t;
            },
            {jpeg});
        // The minimum of 100 is well below 640, and a lone candidate would be returned at any
        // minimum, so size can't be the reason for an empty result.
        const auto got = find(file, 100);
        EXPECT_EQ(got.has_value(), c.found) << c.name;
        if (got) {
            EXPECT_EQ(got->bytes, jpeg) << c.name;
        }
    }
}

TEST_F(Preview, OlympusMakerNotePreview) {
    const Bytes jpeg = stub_jpeg(1280, 960, 3);
    for (bool note_big_endian : {false, true}) {
        // The note: header, an IFD at 12 with the camera-settings pointer (30), the camera
        // settings IFD at 30 with the preview's start (60) and length, all from the note's start.
        Bytes note = fixtures::text_bytes(std::string_view("OLYMPUS\0", 8));
        // The note states its own byte order, which may differ from that of the TIFF around it;
        // both are tried inside the same kind of TIFF.
        fixtures::put_text(note, note_big_endian ? "MM" : "II");
        // With these two bytes the header is 8 + 2 + 2 = 12 bytes long, which is where the first
        // IFD starts.
        fixtures::put(note, 3, 2, note_big_endian);
        const auto put = [&](std::uint64_t v, int n) { fixtures::put(note, v, n, note_big_endian); };
        put(1, 2);
        // Type 13 is an IFD offset. This IFD has one entry and so takes 18 bytes, which puts the
        // camera settings at 12 + 18 = 30.
        put(0x2020, 2), put(13, 2), put(1, 4), put(30, 4);
        put(0, 4);
        put(2, 2);
        // The settings IFD has two entries and takes 30 bytes, so the JPEG appended after it
        // starts at 60.
        put(257, 2), put(LONG, 2), put(1, 4), put(60, 4);
        put(258, 2), put(LONG, 2), put(1, 4), put(jpeg.size(), 4);
        put(0, 4);
        fixtures::append(note, jpeg);
        Tiff t;
        const int ifd0 = t.add_ifd(), exif = t.add_ifd();
        t.link(ifd0, 34665, exif);
        // Tag 37500 is the maker note, kept in the Exif IFD that tag 34665 points to. The offsets
        // inside count from the start of the note, so the reader has to add the note's own
        // position in the file.
        t.bytes(exif, 37500, note, 7);
        const auto got = find(t.build(), 100);
        ASSERT_TRUE(got) << note_big_endian;
        EXPECT_EQ(got->bytes, jpeg);
    }
}

TEST_F(Preview, RafEmbeddedJpeg) {
    // A real JPEG carrying Exif orientation 8.
    Tiff exif;
    exif.shorts(exif.add_ifd(), 274, {8});
    Bytes jpeg = preview_fixtures::encode_jpeg(40, 30, 3);
    Bytes app1;
    fixtures::jpeg_segment(app1, 0xE1, fixtures::exif_app1(exif.build()));
    // The Exif segment goes in right after the two bytes of the start marker.
    jpeg.insert(jpeg.begin() + 2, app1.begin(), app1.end());

    // The JPEG is only 40 pixels wide, but as the sole candidate it is returned even for a minimum
    // of 4000.
    const auto got = find(fixtures::raf(jpeg), 4000);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->bytes, jpeg);
    EXPECT_EQ(got->width, 40u);
    EXPECT_EQ(got->height, 30u);
    // The orientation comes from the Exif data inside the JPEG itself; the stub below has none and
    // gets 1.
    EXPECT_EQ(got->orientation, 8);

    const auto plain = find(fixtures::raf(stub_jpeg(300, 200)), 10);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->orientation, 1);
    EXPECT_FALSE(find(fixtures::raf(fixtures::jpeg_with_segments({})), 10)) << "no frame header";
}

TEST_F(Preview, IsoBmffPreviewBox) {
    Tiff cmt1(true);
    cmt1.shorts(cmt1.add_ifd(), 274, {3});
    const Bytes jpeg = stub_jpeg(1620, 1080, 7);
    const Bytes canon_metadata{0x85, 0xc0, 0xb6, 0x87, 0x82, 0x0f, 0x11, 0xe0,
                               0x81, 0x11, 0xf4, 0xce, 0x46, 0x2b, 0x6a, 0x48};
    const Bytes canon_preview{0xea, 0xf4, 0x2b, 0x5e, 0x1c, 0x98, 0x4b, 0x88,
                              0xb9, 0xfb, 0xb7, 0xdc, 0x40, 0x6e, 0x4d, 0x16};
    // The content of a uuid box starts with its 16-byte identifier, so that goes in before the
    // inner boxes.
    Bytes meta = canon_metadata;
    fixtures::append(meta, fixtures::box("CMT1", cmt1.build()));
    Bytes prvw = canon_preview;
    fixtures::append(prvw, Bytes(8, 0));  // the preview box's own fields
    fixtures::append(prvw, fixtures::box("PRVW", Bytes(16, 0x11)));
    // The JPEG follows the inner box instead of lying within it.
    fixtures::append(prvw, jpeg);

    Bytes file = fixtures::ftyp("crx ", {"crx ", "isom"});
    // The orientation sits in a box inside moov and the preview in a uuid box at the top level, so
    // the result is put together from two places.
    fixtures::append(file, fixtures::box("moov", fixtures::box("uuid", meta)));
    fixtures::append(file, fixtures::box("uuid", prvw));
    const auto got = find(file, 100);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->width, 1620u);
    EXPECT_EQ(got->orientation, 3);
    // The candidate runs from the JPEG start to the box's end.
    EXPECT_EQ(got->bytes, jpeg);

    // Another uuid in the metadata's place gives no orientation.
    Bytes other = Bytes(16, 0xAB);
    fixtures::append(other, fixtures::box("CMT1", cmt1.build()));
    Bytes plain = fixtures::ftyp("crx ", {"crx "});
    fixtures::append(plain, fixtures::box("moov", fixtures::box("uuid", other)));
    fixtures::append(plain, fixtures::box("uuid", prvw));
    // The preview is still found, and the orientation falls back to 1.
    EXPECT_EQ(find(plain, 100)->orientation, 1);
}

TEST_F(Preview, OtherFilesGiveNothing) {
    struct Case {
        const char* name;
        Bytes bytes;
    };
    Bytes png{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    png.resize(64, 0);
    // A valid little-endian header whose first IFD, at 8, has a count of zero.
    Bytes zero_entries = fixtures::text_bytes("II*");
    fixtures::append(zero_entries, {0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    Bytes too_many = fixtures::text_bytes("II*");
    fixtures::append(too_many, {0, 8, 0, 0, 0, 0xE9, 0x03});  // 1,001 entries
    // The file has room for all 1,001 entries of 12 bytes, so it is refused for the count and not
    // for being cut short.
    too_many.resize(8 + 2 + 1001 * 12 + 4, 0);
    const Case cases[] = {
        {"plain JPEG", preview_fixtures::encode_jpeg(16, 16, 3)},
        {"PNG", png},
        {"empty", {}},
        {"eleven bytes", Bytes(11, 'I')},
        {"first IFD with 0 entries", zero_entries},
        {"first IFD with 1,001 entries", too_many},
    };
    for (const Case& c : cases) EXPECT_FALSE(find(c.bytes, 100)) << c.name;
    EXPECT_FALSE(preview::embedded_jpeg(folder_ / "missing", 100));
    // A path that exists but can't be read as a file gives an empty result, as a missing one does.
    EXPECT_FALSE(preview::embedded_jpeg(folder_.path(), 100)) << "a folder";
}

TEST(PreviewJpegSize, Table) {
    struct Case {
        const char* name;
        Bytes bytes;
        std::optional<std::pair<std::uint32_t, std::uint32_t>> want;
    };
    // An extra 0xFF before a marker is legal fill and must be skipped. The rest of the stub is
    // appended without its own start marker.
    Bytes fill = {0xFF, 0xD8, 0xFF};
    const Bytes after_fill = stub_jpeg(7, 9);
    fill.insert(fill.end(), after_fill.begin() + 2, after_fill.end());
    // The segment length of 4 counts its own two bytes and the two of content; the reader has to
    // step over the segment to reach the frame.
    Bytes after_app = {0xFF, 0xD8, 0xFF, 0xE1, 0x00, 0x04, 0xAA, 0xBB};
    after_app.insert(after_app.end(), after_fill.begin() + 2, after_fill.end());
    Bytes no_marker = stub_jpeg(7, 9);
    // The byte right after the start marker must be 0xFF to begin the next marker.
    no_marker[2] = 0x00;
    const Bytes whole = stub_jpeg(640, 480);
    // Of the frame types tried, 0xC1 and 0xC2 give a size while 0xC3 and 0xC9 give none, even
    // though the stub is made the same way. A zero width or height also counts as no size.
    const Case cases[] = {
        {"baseline", stub_jpeg(640, 480), std::pair{640u, 480u}},
        {"extended", stub_jpeg(65535, 1, 0, 0xC1), std::pair{65535u, 1u}},
        {"progressive", stub_jpeg(3, 4, 0, 0xC2), std::pair{3u, 4u}},
        {"fill byte", fill, std::pair{7u, 9u}},
        {"after an APP1", after_app, std::pair{7u, 9u}},
        {"lossless", stub_jpeg(640, 480, 0, 0xC3), std::nullopt},
        {"arithmetic", stub_jpeg(640, 480, 0, 0xC9), std::nullopt},
        {"width 0", stub_jpeg(0, 480), std::nullopt},
        {"height 0", stub_jpeg(640, 0), std::nullopt},
        {"no marker", no_marker, std::nullopt},
        {"no SOI", Bytes(32, 0xFF), std::nullopt},
        {"eleven bytes", Bytes(whole.begin(), whole.begin() + 11), std::nullopt},
        {"empty", {}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(preview::jpeg_size(c.bytes), c.want) << c.name;
}

}  // namespace
