/*
 * Builds BMFF files box by box and checks how they are parsed into a file type, a movie with its
 * tracks, and media data. The helpers at the top assemble a complete file that the tests then vary
 * or break. Later tests leave out the file and hand sample tables straight to the lookup functions
 * that turn a sample number into an offset and a size. Many cases compare whole error messages,
 * including byte positions, so changing a builder's layout changes the expected text.
 */
#include "brisco/formats/bmff/bmff.hpp"
#include "brisco/formats/bmff/sample_table.hpp"

#include "fixtures/bmff_builder.hpp"
#include "fixtures/tiff_builder.hpp"

#include <gtest/gtest.h>

namespace bmff_test {

using brisco::Cursor;
using brisco::formats::bmff::Bmff;
using brisco::formats::bmff::BmffError;
using brisco::formats::bmff::BoxHeader;
using brisco::formats::bmff::has_brand;
using brisco::formats::bmff::SampleLocation;
using brisco::formats::bmff::SampleTables;
using brisco::formats::bmff::StscEntry;
using fixtures::ByteVec;
namespace b = fixtures::bmff;

// A minimal TIFF carrying just a model string, which lets a test tell the four CMT boxes apart by
// content.
ByteVec tiff(std::string_view model) {
    fixtures::Dir d;
    d.add(272, fixtures::Field::ascii(model));
    return fixtures::TiffFile{fixtures::Order::Little, 42, {d}}.build().bytes;
}

// One sample of 1000 bytes in one chunk, with its offset in a 64-bit co64 box.
ByteVec raw_track(b::Cmp1 cmp1 = {}) {
    return b::trak(b::cat({b::stsd({b::craw(6000, 4000, b::cmp1(cmp1))}), b::stsc({{1, 1, 1}}), b::stsz(0, {1000}),
                           b::co64({0x1234})}));
}

// Track order matters, as tests address the tracks by index: the first has no sample description
// and so no craw, the second is the raw one. They also cover both kinds of chunk-offset box, stco
// and co64.
ByteVec moov() {
    return b::box("moov", b::cat({b::canon_uuid(tiff("cmt1"), tiff("cmt2"), tiff("cmt3"), tiff("cmt4")),
                                  b::trak(b::cat({b::stsc({{1, 1, 1}}), b::stsz(0, {10}), b::stco({100})})),
                                  raw_track()}));
}

// The flags leave out one required box each. The XMP box is written in every case, so even a file
// without the other three isn't empty.
ByteVec cr3(bool with_ftyp = true, bool with_moov = true, bool with_mdat = true) {
    ByteVec out;
    if (with_ftyp) fixtures::put_bytes(out, b::ftyp("crx ", 1, {"crx ", "isom"}));
    if (with_moov) fixtures::put_bytes(out, moov());
    if (with_mdat) fixtures::put_bytes(out, b::box("mdat", ByteVec(32, 7)));
    fixtures::put_bytes(out, b::uuid_box(b::XMP_UUID, fixtures::text_bytes("<x:xmpmeta/>")));
    return out;
}

// Callers often pass a temporary and look at the result later, so the parsed file must not depend
// on these bytes or on the cursor.
brisco::formats::bmff::BmffResult<Bmff> read(const ByteVec& bytes) {
    Cursor c(bytes);
    return Bmff::create(c);
}

TEST(BoxHeader, Lengths) {
    struct Case {
        ByteVec bytes;
        std::uint64_t size, header_len;
        bool uuid;
    };
    // The four header lengths: 8 bytes for size and type, 8 more for a 64-bit size, 16 more for a
    // uuid, and 32 with both.
    const std::vector<Case> cases = {
        {b::box("free", ByteVec(4)), 12, 8, false},
        {b::box64("free", ByteVec(24), 40), 40, 16, false},
        {b::uuid_box(b::XMP_UUID, {}), 24, 24, true},
        {[] {
             // Built by hand to combine both extensions. A size field of 1 announces the 64-bit
             // size after the type, and the final resize adds 16 zero bytes as the uuid, so the
             // box is all header and no payload.
             ByteVec v;
             fixtures::put_be(v, 1, 4);
             fixtures::put_text(v, "uuid");
             fixtures::put_be(v, 32, 8);
             v.resize(32, 0);
             return v;
         }(),
         32, 32, true},
    };
    for (const auto& c : cases) {
        Cursor cur(c.bytes);
        auto h = BoxHeader::read(cur);
        ASSERT_TRUE(h.has_value()) << h.error().message();
        EXPECT_EQ(h->size, c.size);
        EXPECT_EQ(h->header_len, c.header_len);
        EXPECT_EQ(h->uuid.has_value(), c.uuid);
        // After a successful read the cursor stands at the first payload byte.
        EXPECT_EQ(cur.position(), c.header_len);
    }
    // A size of 1 promises eight more size bytes, but two follow. The failing read still leaves
    // the cursor at the end of the data.
    ByteVec short_header{0, 0, 0, 1, 'f', 'r', 'e', 'e', 0, 0};
    Cursor cur(short_header);
    auto h = BoxHeader::read(cur);
    ASSERT_FALSE(h.has_value());
    EXPECT_TRUE(h.error().is_io());
    EXPECT_EQ(h.error().message(), "I/O error: failed to fill whole buffer");
    EXPECT_EQ(cur.position(), short_header.size());
}

TEST(Bmff, ReadsTheTopLevel) {
    auto f = read(cr3());
    ASSERT_TRUE(f.has_value()) << f.error().message();
    // The major brand is also "crx " but is not added to this list, which holds the two compatible
    // brands.
    EXPECT_EQ(f->ftyp.compatible_brands.size(), 2u);
    EXPECT_TRUE(has_brand(*f, "crx "));
    EXPECT_TRUE(has_brand(*f, "isom"));
    // Brands match on all four characters, including the trailing space.
    EXPECT_FALSE(has_brand(*f, "crx"));
    EXPECT_FALSE(has_brand(*f, "mp41"));
    ASSERT_TRUE(f->xmp.has_value());
    // The uuid box with the XMP identifier goes to xmp and must not show up here as well.
    EXPECT_TRUE(f->other.empty());
    // The size counts the header: 8 + 32 bytes.
    EXPECT_EQ(f->mdat.size, 40u);
    ASSERT_TRUE(f->moov.canon.has_value());
    EXPECT_EQ(f->moov.canon->cmt3.root_ifd().get_entry(272)->value.as_string().value(), "cmt3");
    ASSERT_EQ(f->moov.tracks.size(), 2u);
    EXPECT_FALSE(f->moov.tracks[0].craw.has_value());
    ASSERT_TRUE(f->moov.tracks[1].craw.has_value());
    const auto& cmp1 = f->moov.tracks[1].craw->cmp1;
    ASSERT_TRUE(cmp1.has_value());
    EXPECT_EQ(cmp1->f_width, 6000u);
    EXPECT_EQ(cmp1->n_planes, 4);
    EXPECT_EQ(cmp1->image_levels, 3);
    EXPECT_EQ(f->moov.tracks[1].tables.chunk_offsets->at(0), 0x1234u);
}

TEST(Bmff, MissingBoxes) {
    struct Case {
        ByteVec bytes;
        std::string error;
    };
    // When several boxes are missing, ftyp is reported before moov, as the second case and the
    // empty file show.
    const std::vector<Case> cases = {
        {cr3(true, true, false), "mdat box not found, corrupt file?"},
        {cr3(false, false, true), "ftyp box not found, corrupt file?"},
        {cr3(true, false, true), "moov box not found, corrupt file?"},
        {{}, "ftyp box not found, corrupt file?"},
    };
    for (const auto& c : cases) {
        auto f = read(c.bytes);
        ASSERT_FALSE(f.has_value());
        EXPECT_EQ(f.error().message(), c.error);
    }
}

TEST(Bmff, HostileSizes) {
    struct Case {
        const char* name;
        ByteVec bytes;
        std::string error;
    };
    const std::string eof = "I/O error: failed to fill whole buffer";
    // This box is 20 bytes long: an 8-byte header, major brand, minor version and one compatible
    // brand. The message that names position 20 depends on it.
    ByteVec ftyp_ok = b::ftyp("crx ", 1, {"crx "});
    // A top-level box of size 0 would never move the reader forward, so it has to be an error. An
    // ftyp of size 18 leaves 2 bytes after the first 16, not a whole four-byte brand. The 64-bit
    // size is 2^64 - 16, so added to 20 it would wrap to 4, inside the first box.
    const std::vector<Case> cases = {
        {"mdat of size 0", b::cat({ftyp_ok, b::box("mdat", ByteVec(8), 0)}),
         "Unable to find valid BMFF box, corrupt file?"},
        {"other of size 0", b::cat({ftyp_ok, b::box("free", ByteVec(8), 0)}),
         "Unable to find valid BMFF box, corrupt file?"},
        // Sizes below 16 would make the brand count wrap.
        {"ftyp of size 0", b::box("ftyp", ByteVec(64, 'a'), 0), eof},
        {"ftyp of size 8", b::box("ftyp", ByteVec(64, 'a'), 8), eof},
        {"ftyp of size 12", b::box("ftyp", ByteVec(64, 'a'), 12), eof},
        {"ftyp of size 18", b::box("ftyp", ByteVec(10, 'a'), 18), "invalid ftyp size"},
        {"ftyp listing more brands than the file holds", b::box("ftyp", ByteVec(12, 'a'), 0x7FFFFFFC), eof},
        // Start plus size passes 2^64: the reader must not wrap back to the first box.
        {"64-bit size past 2^64", b::cat({ftyp_ok, b::box64("free", ByteVec(8), 0xFFFFFFFFFFFFFFF0ull)}),
         "Box size 18446744073709551600 at 20 passes the end of any file"},
        {"moov of size 0", b::cat({ftyp_ok, b::box("moov", ByteVec(8), 0)}), eof},
        {"moov past the data", b::cat({ftyp_ok, b::box("moov", ByteVec(8), 4000)}), eof},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto f = read(c.bytes);
        ASSERT_FALSE(f.has_value());
        EXPECT_EQ(f.error().message(), c.error);
    }
}

TEST(Bmff, LaterBoxesReplaceEarlierAndOthersAreKept) {
    // The last ftyp and the last mdat win, the latter with 8 + 12 = 20 bytes. The free box and the
    // uuid box with an unknown identifier are the two kept in other.
    ByteVec bytes = b::cat({b::ftyp("isom", 0, {"isom"}), b::box("free", {}), b::ftyp("crx ", 1, {"crx "}),
                            moov(), b::box("mdat", ByteVec(4)), b::box("mdat", ByteVec(12)),
                            b::uuid_box({1, 2, 3}, {})});
    auto f = read(bytes);
    ASSERT_TRUE(f.has_value()) << f.error().message();
    EXPECT_TRUE(has_brand(*f, "crx "));
    EXPECT_FALSE(has_brand(*f, "isom"));
    EXPECT_EQ(f->mdat.size, 20u);
    ASSERT_EQ(f->other.size(), 2u);
    EXPECT_FALSE(f->xmp.has_value());
}

TEST(Movie, BrokenTrees) {
    struct Case {
        const char* name;
        ByteVec moov_payload;
        std::string error;
    };
    // Positions count from the start of the file: 20 bytes of ftyp and 8 of moov header put trak
    // at 28 and its first child at 36. Three nested headers of 8 bytes more lead to stsz at 60.
    // Its claimed 0x40000000 entries of four bytes come to 2^32, which would be 0 in 32-bit
    // arithmetic and pass a careless length check.
    const std::vector<Case> cases = {
        {"stsz missing", b::trak(b::stsc({{1, 1, 1}})), "stsz box not found, corrupt file?"},
        {"stsz counting more sizes than it holds", b::trak(b::stsz(0, {1, 2}, 0x40000000)),
         "stsz / 7374737a box at 60 is too short for its 1073741824 entries"},
        {"child past its parent", b::box("trak", b::box("mdia", ByteVec(4), 100)),
         "mdia / 6d646961 box at 36 has an invalid size 100"},
        {"cmt4 missing",
         b::uuid_box({0x85, 0xC0, 0xB6, 0x87, 0x82, 0x0F, 0x11, 0xE0, 0x81, 0x11, 0xF4, 0xCE, 0x46, 0x2B, 0x6A, 0x48},
                     b::cat({b::box("CMT1", tiff("a")), b::box("CMT2", tiff("b")), b::box("CMT3", tiff("c"))})),
         "cmt4 box not found, corrupt file?"},
        {"stsc running backwards", b::trak(b::cat({b::stsc({{5, 1, 1}, {2, 1, 1}}), b::stsz(1, {})})),
         "stsc chunk numbers must increase"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The boxes around the movie are valid, so an error can only come from the movie itself.
        auto f = read(b::cat({b::ftyp("crx ", 1, {"crx "}), b::box("moov", c.moov_payload), b::box("mdat", {})}));
        ASSERT_FALSE(f.has_value());
        EXPECT_EQ(f.error().message(), c.error);
    }
}

TEST(Movie, CrawChildrenBehindExtraWords) {
    for (std::size_t extra : {0u, 2u, 4u}) {
        SCOPED_TRACE(extra);
        b::Cmp1 params;
        // Differs from the builder's default of 6000, so the value read back must come from this
        // cmp1 box.
        params.f_width = 321;
        ByteVec track = b::trak(b::cat({b::stsd({b::craw(60, 40, b::cmp1(params), extra)}), b::stsz(1, {})}));
        auto f = read(b::cat({b::ftyp("crx ", 1, {"crx "}), b::box("moov", track), b::box("mdat", {})}));
        ASSERT_TRUE(f.has_value()) << f.error().message();
        const auto& craw = f->moov.tracks.at(0).craw;
        ASSERT_TRUE(craw.has_value());
        EXPECT_EQ(craw->width, 60);
        EXPECT_EQ(craw->height, 40);
        ASSERT_TRUE(craw->cmp1.has_value());
        EXPECT_EQ(craw->cmp1->f_width, 321u);
    }
}

TEST(Movie, Cmp1TileFlags) {
    // Bit 7 stands for tile columns and bit 0 for tile rows. 0x40 sets neither, which shows that
    // the bit next to the column flag is not mistaken for it.
    const struct {
        std::uint8_t flags;
        bool cols, rows;
    } cases[] = {{0x80, true, false}, {0x01, false, true}, {0x40, false, false}, {0x81, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        b::Cmp1 params;
        params.tile_flags = c.flags;
        ByteVec track = b::trak(b::cat({b::stsd({b::craw(60, 40, b::cmp1(params))}), b::stsz(1, {})}));
        auto f = read(b::cat({b::ftyp("crx ", 1, {"crx "}), b::box("moov", track), b::box("mdat", {})}));
        ASSERT_TRUE(f.has_value()) << f.error().message();
        const auto& cmp1 = f->moov.tracks.at(0).craw->cmp1;
        ASSERT_TRUE(cmp1.has_value());
        EXPECT_EQ(cmp1->has_tile_cols, c.cols);
        EXPECT_EQ(cmp1->has_tile_rows, c.rows);
        // With these parameters the median depth comes out the same as the sample depth.
        EXPECT_EQ(cmp1->median_bits, params.n_bits);
    }
}

TEST(Movie, StscFirstSamples) {
    // The stsc box lists first chunk, samples per chunk and description index; the reader works
    // out first_sample itself. Chunks 1 and 2 hold two samples each, so the entry for chunk 3
    // starts at sample 5, and two chunks later the next starts at 9.
    auto f = read(b::cat({b::ftyp("crx ", 1, {"crx "}),
                          b::box("moov", b::trak(b::cat({b::stsc({{1, 2, 1}, {3, 2, 1}, {5, 2, 1}}), b::stsz(1, {})}))),
                          b::box("mdat", {})}));
    ASSERT_TRUE(f.has_value()) << f.error().message();
    const auto& stsc = f->moov.tracks.at(0).tables.stsc;
    ASSERT_EQ(stsc.size(), 3u);
    EXPECT_EQ(stsc[0].first_sample, 1u);
    EXPECT_EQ(stsc[1].first_sample, 5u);
    EXPECT_EQ(stsc[2].first_sample, 9u);
}

TEST(SampleTable, EntryForSample) {
    // The fourth number is first_sample. An entry covers the samples from there up to the next
    // entry's start, and the last one has no upper end, which is why sample 100 finds it. The
    // result points into the vector, so the vector must outlive it.
    const std::vector<StscEntry> e = {{1, 2, 1, 1}, {3, 2, 1, 5}, {5, 2, 1, 9}};
    EXPECT_EQ(*brisco::formats::bmff::stsc_entry_for_sample(e, 6), &e[1]);
    EXPECT_EQ(*brisco::formats::bmff::stsc_entry_for_sample(e, 5), &e[1]);
    EXPECT_EQ(*brisco::formats::bmff::stsc_entry_for_sample(e, 4), &e[0]);
    EXPECT_EQ(*brisco::formats::bmff::stsc_entry_for_sample(e, 100), &e[2]);
}

TEST(SampleTable, Offsets) {
    struct Case {
        const char* name;
        SampleTables t;
        std::uint32_t n;
        std::optional<SampleLocation> location;
    };
    // Sample 6 belongs to the entry starting at sample 5 in chunk 3. It is the second sample
    // there, so it lies one size of 7 after offset 300. With three samples per chunk, sample 4
    // opens chunk 2 at 2000. A constant size of 0 means the list applies: sample 3 starts at 5000
    // + 10 + 20. Without chunk offsets the lookup succeeds but has no location.
    const std::vector<Case> cases = {
        {"run of first samples 1, 5, 9", {{{1, 2, 1, 1}, {3, 2, 1, 5}, {5, 2, 1, 9}}, {7, {}}, {{100, 200, 300, 400, 500}}},
         6, SampleLocation{300 + 7, 7}},
        {"constant size", {{{1, 3, 1, 1}}, {100, {}}, {{1000, 2000}}}, 4, SampleLocation{2000, 100}},
        {"listed sizes", {{{1, 4, 1, 1}}, {0, {10, 20, 30, 40}}, {{5000}}}, 3, SampleLocation{5030, 30}},
        {"no chunk offsets", {{{1, 4, 1, 1}}, {0, {10}}, std::nullopt}, 1, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = brisco::formats::bmff::sample_offset(c.t, c.n);
        ASSERT_TRUE(r.has_value()) << r.error().message();
        EXPECT_EQ(*r, c.location);
    }
}

TEST(SampleTable, LookupFailures) {
    struct Case {
        const char* name;
        SampleTables t;
        std::uint32_t n;
        std::string text;
    };
    // Zero samples per chunk must be refused before it is used as a divisor. With one sample per
    // chunk, sample 2 needs a second chunk offset, and the table has one.
    const std::vector<Case> cases = {
        {"sample 0", {{{1, 1, 1, 1}}, {1, {}}, {{0}}}, 0, "sample number must be greater than 0"},
        {"no stsc entry", {{}, {1, {}}, {{0}}}, 1, "stsc box must contains at least one entry"},
        {"first entry not at sample 1", {{{1, 1, 1, 2}}, {1, {}}, {{0}}}, 1, "First entry must start with first sample"},
        {"zero samples per chunk", {{{1, 0, 1, 1}}, {1, {}}, {{0}}}, 1, "stsc entry with zero samples per chunk"},
        {"chunk beyond the table", {{{1, 1, 1, 1}}, {1, {}}, {{0}}}, 2,
         "chunk 2 of sample 2 is outside the chunk-offset table"},
        {"sample beyond the sizes", {{{1, 4, 1, 1}}, {0, {1, 2}}, {{0}}}, 3, "sample 3 is outside the sample-size table"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = brisco::formats::bmff::sample_offset(c.t, c.n);
        ASSERT_FALSE(r.has_value());
        EXPECT_EQ(r.error().decoder_failed_value()->text, c.text);
    }
    // Both arguments are invalid; the sample number is checked before the empty table.
    EXPECT_EQ(brisco::formats::bmff::stsc_entry_for_sample({}, 0).error().decoder_failed_value()->text,
              "Sample numbering starts with 1");
}

}  // namespace bmff_test
