/*
 * Checks the way from a RAF or JPEG to a Recipe: cutting the embedded JPEG out of the file,
 * walking its segments to the Exif block, and turning maker note entries into fields. Inputs are
 * built in memory by the fixtures, then parsed directly or written to a temporary folder for the
 * functions that take a path. Damaged and truncated inputs are covered beside the good ones. An
 * absent result and an empty or default one mean different things here, and the tests keep them
 * apart.
 */
#include "fuji_fixtures.hpp"
#include "vendors/fujifilm/file_head.hpp"
#include "vendors/fujifilm/jpeg.hpp"
#include "vendors/fujifilm/read_recipe.hpp"

#include <gtest/gtest.h>

using namespace vantrel_vendors::fujifilm;
using namespace fuji_fixtures;

TEST(FileHead, ReadsTheEmbeddedJpeg) {
    fixtures::TempFolder dir("fuji-head");
    Bytes jpeg(1000);
    // The values wrap at 256 (index 37 gives 259, stored as 3) and neighbours differ, so a copy
    // that starts one byte off doesn't compare equal.
    for (std::size_t i = 0; i < jpeg.size(); ++i) jpeg[i] = static_cast<std::uint8_t>(i * 7);
    fixtures::write_file(dir / "a.raf", fixtures::raf(jpeg));
    EXPECT_EQ(read_file_head(dir / "a.raf", std::nullopt), jpeg);
    EXPECT_EQ(read_file_head(dir / "a.raf", 10), Bytes(jpeg.begin(), jpeg.begin() + 10));
    // The limit is an upper bound: asking for 5000 of 1000 bytes gives the 1000, not a failure.
    EXPECT_EQ(read_file_head(dir / "a.raf", 5000), jpeg);

    Bytes empty = fixtures::raf(jpeg);
    // The big-endian word at 88 is the JPEG's length and the one at 84 its offset. A length of
    // zero is a valid answer, an empty buffer, unlike the nullopt of the failures below.
    fixtures::set_be32(empty, 88, 0);
    fixtures::write_file(dir / "empty.raf", empty);
    EXPECT_EQ(read_file_head(dir / "empty.raf", std::nullopt), Bytes{});

    Bytes beyond = fixtures::raf(jpeg);
    fixtures::set_be32(beyond, 88, 0xFFFFFFF0);  // a length no file holds: nothing, and nothing allocated
    fixtures::write_file(dir / "beyond.raf", beyond);
    EXPECT_EQ(read_file_head(dir / "beyond.raf", std::nullopt), std::nullopt);
    // The same impossible length does no harm when the limit is smaller: the 100 bytes asked for
    // are in the file.
    EXPECT_EQ(read_file_head(dir / "beyond.raf", 100), Bytes(jpeg.begin(), jpeg.begin() + 100));

    Bytes far = fixtures::raf(jpeg);
    // Here the start itself lies past the end, so even a 10-byte read has nothing to return.
    fixtures::set_be32(far, 84, 0xFFFFFF00);
    fixtures::write_file(dir / "far.raf", far);
    EXPECT_EQ(read_file_head(dir / "far.raf", 10), std::nullopt);

    Bytes short_header = fixtures::raf(jpeg);
    // The words at 84 and 88 survive the cut, yet the file is refused: 103 bytes are too few for
    // the header.
    short_header.resize(103);
    fixtures::write_file(dir / "short.raf", short_header);
    EXPECT_EQ(read_file_head(dir / "short.raf", std::nullopt), std::nullopt);

    fixtures::write_file(dir / "a.jpg", jpeg_with_recipe({}));
    // A JPEG that isn't wrapped in a RAF gives the same nullopt as a missing file.
    EXPECT_EQ(read_file_head(dir / "a.jpg", std::nullopt), std::nullopt);
    EXPECT_EQ(read_file_head(dir / "missing.raf", std::nullopt), std::nullopt);
}

TEST(Recipe, TagsToFields) {
    struct Case {
        const char* name;
        std::vector<NoteEntry> entries;
        Recipe expected;
    };
    // Builds an expected recipe from the defaults, so a case names just the fields its tags should
    // change.
    const auto with = [](auto change) {
        Recipe r;
        change(r);
        return r;
    };
    // White balance pairs are divided by 20 towards zero, so {40, -20} gives 2 and -1 and {-9, 25}
    // gives 0 and 1, while the small pair {3, -2} is kept. Clarity is divided by 1000, also
    // towards zero: -2500 gives -2. Tones are divided by -16, so -16 becomes +1. The codes above
    // 16 bits must not be cut: 0x10000 would turn into 0, but has to read as an unknown film mode.
    const Case cases[] = {
        {"no known tag", {note_short(0x1000, 5)}, Recipe{}},
        {"monochrome filter overrides the film mode", {note_short(0x1401, 0x600), note_short(0x1003, 0x301)},
         with([](Recipe& r) { r.film = FilmSimulation::monochrome; r.monochrome_filter = 1; })},
        {"acros with filter 3", {note_short(0x1003, 0x503)},
         with([](Recipe& r) { r.film = FilmSimulation::acros; r.monochrome_filter = 2; })},
        {"acros without filter", {note_short(0x1003, 0x500)}, with([](Recipe& r) { r.film = FilmSimulation::acros; })},
        {"sepia", {note_short(0x1401, 0x200), note_short(0x1003, 0x310)}, with([](Recipe& r) { r.film = FilmSimulation::sepia; })},
        {"unlisted colour code", {note_short(0x1401, 0x600), note_short(0x1003, 0x304)},
         with([](Recipe& r) { r.film = FilmSimulation::classic_chrome; })},
        {"colour +3", {note_short(0x1003, 0x0C0)}, with([](Recipe& r) { r.color = 3; })},
        {"colour -4", {note_short(0x1003, 0x4E0), note_short(0x1401, 0x501)},
         with([](Recipe& r) { r.color = -4; r.film = FilmSimulation::pro_neg_hi; })},
        {"colour code above 16 bits", {note_long(0x1003, 0x10080), note_short(0x1401, 0xB00)},
         with([](Recipe& r) { r.film = FilmSimulation::reala_ace; })},
        {"unknown film mode", {note_short(0x1401, 0x1234)}, with([](Recipe& r) { r.film = FilmSimulation::legacy; })},
        {"film mode above 16 bits", {note_long(0x1401, 0x10000)}, with([](Recipe& r) { r.film = FilmSimulation::legacy; })},
        {"white balance divided", {note_slongs(0x100A, {40, -20})}, with([](Recipe& r) { r.wb_red = 2; r.wb_blue = -1; })},
        {"white balance kept", {note_slongs(0x100A, {3, -2})}, with([](Recipe& r) { r.wb_red = 3; r.wb_blue = -2; })},
        {"white balance truncated", {note_slongs(0x100A, {-9, 25})}, with([](Recipe& r) { r.wb_red = 0; r.wb_blue = 1; })},
        {"white balance needs two", {note_slongs(0x100A, {40})}, Recipe{}},
        {"clarity", {note_slongs(0x100F, {5000})}, with([](Recipe& r) { r.clarity = 5; })},
        {"negative clarity", {note_slongs(0x100F, {-2500})}, with([](Recipe& r) { r.clarity = -2; })},
        {"tones", {note_sshort(0x1040, -16), note_sshort(0x1041, 32)}, with([](Recipe& r) { r.shadow = 1.0f; r.highlight = -2.0f; })},
        {"effects",
         {note_short(0x1047, 64), note_short(0x1048, 32), note_short(0x104C, 32), note_short(0x104E, 64)},
         with([](Recipe& r) {
             // 64 stands for strong and 32 for weak. The match is exact, as the next case shows:
             // 33 leaves the grain off.
             r.grain = Strength::strong;
             r.color_chrome = Strength::weak;
             r.grain_large = true;
             r.fx_blue = Strength::strong;
         })},
        {"odd strengths are off", {note_short(0x1047, 33), note_short(0x104C, 16)}, Recipe{}},
        {"dynamic range first choice", {note_short(0x1403, 200), note_short(0x140B, 400)},
         with([](Recipe& r) { r.dynamic_range = 200; })},
        {"dynamic range second choice", {note_short(0x1403, 0), note_short(0x140B, 400)},
         with([](Recipe& r) { r.dynamic_range = 400; })},
        {"rational ignored", {{0x100F, 5, 1, Bytes{0x88, 0x13, 0, 0, 1, 0, 0, 0}}}, Recipe{}},
        {"later entry wins", {note_short(0x1047, 32), note_short(0x1047, 64)}, with([](Recipe& r) { r.grain = Strength::strong; })},
        {"value offset outside the note", {{0x1003, 3, 4, Bytes{0xF0, 0xFF, 0, 0}}}, Recipe{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same entries are written in both byte orders and must give the same recipe.
        for (bool big : {false, true}) {
            const auto recipe = jpeg::parse_recipe(jpeg_with_recipe(c.entries, big));
            // A note without a known tag still gives a recipe, the default one. The assertion also
            // guards the dereference below.
            ASSERT_TRUE(recipe);
            EXPECT_EQ(*recipe, c.expected);
        }
    }
}

TEST(Recipe, SegmentWalk) {
    const Bytes exif = fixtures::exif_app1(exif_with_note(maker_note({note_short(0x1003, 0x100)})));
    const Bytes xmp = fixtures::text_bytes("http://ns.adobe.com/xap/1.0/\0<x/>");
    // Both blocks use marker 0xE1, so the walk has to look past the first one, which isn't Exif,
    // and go on to the second. Colour code 0x100 reads as +2.
    EXPECT_EQ(jpeg::parse_recipe(fixtures::jpeg_with_segments({{0xE1, xmp}, {0xE1, exif}}))->color, 2);

    // Image data before any Exif block: no recipe.
    Bytes scan_first{0xFF, 0xD8};
    fixtures::jpeg_segment(scan_first, 0xDA, Bytes{1, 2, 3});
    fixtures::jpeg_segment(scan_first, 0xE1, exif);
    EXPECT_FALSE(jpeg::parse_recipe(scan_first));

    // Not a JPEG, too short, a bad segment length, no maker note, a foreign maker note.
    EXPECT_FALSE(jpeg::parse_recipe(Bytes{0xFF, 0xD8, 0xFF}));
    EXPECT_FALSE(jpeg::parse_recipe(Bytes{0x00}));
    EXPECT_FALSE(jpeg::parse_recipe(fixtures::text_bytes("PNG and more")));
    // A segment's length counts its own two bytes, so 1 is impossible.
    Bytes bad_length{0xFF, 0xD8, 0xFF, 0xE1, 0x00, 0x01, 0, 0};
    EXPECT_FALSE(jpeg::parse_recipe(bad_length));
    fixtures::Tiff plain;
    // The maker's name in tag 271 isn't enough: without a maker note there is no recipe.
    plain.ascii(plain.add_ifd(), 271, "FUJIFILM");
    EXPECT_FALSE(jpeg::parse_recipe(fixtures::jpeg_with_exif(plain.build())));
    Bytes foreign = maker_note({note_short(0x1003, 0x100)});
    // Overwrites just the eight signature bytes, so the note is refused for its signature and not
    // for its entries.
    std::copy_n("OLYMPUS\0", 8, foreign.begin());
    EXPECT_FALSE(jpeg::parse_recipe(fixtures::jpeg_with_exif(exif_with_note(foreign))));
}

TEST(Recipe, EveryTruncationEndsCleanly) {
    const Bytes whole = jpeg_with_recipe({note_short(0x1003, 0x100), note_slongs(0x100A, {40, -20}), note_short(0x1401, 0x600)});
    // The results are dropped on purpose: the test is that the parser returns for each length,
    // from the empty span to the whole file.
    for (std::size_t size = 0; size <= whole.size(); ++size)
        (void)jpeg::parse_recipe(std::span<const std::uint8_t>(whole.data(), size));
    // Starts at 2 to keep the JPEG's opening marker, as damage there would end the parse before it
    // reached the segments.
    for (std::size_t i = 2; i < whole.size(); ++i) {
        for (std::uint8_t v : {0x00, 0xFF, 0x80}) {
            // A fresh copy each time, so one byte at a time is wrong.
            Bytes damaged = whole;
            damaged[i] = v;
            (void)jpeg::parse_recipe(damaged);
        }
    }
}

TEST(Recipe, FromARafFile) {
    fixtures::TempFolder dir("fuji-recipe");
    const Bytes jpeg = jpeg_with_recipe({note_short(0x1401, 0x700)});
    const Bytes raf = fixtures::raf(jpeg);
    // The parser takes the bytes of a whole RAF as well as those of a bare JPEG.
    EXPECT_EQ(jpeg::parse_recipe(raf)->film, FilmSimulation::eterna);
    fixtures::write_file(dir / "a.raf", raf);
    const auto read = read_recipe(dir / "a.raf");
    ASSERT_TRUE(read.recipe);
    EXPECT_EQ(read.recipe->film, FilmSimulation::eterna);
    EXPECT_FALSE(read.lens_table);

    // The recipe reader looks at no more than 256 KiB of the embedded JPEG.
    const auto padded = [&](std::size_t padding) {
        std::vector<std::pair<std::uint8_t, Bytes>> segments;
        for (std::size_t left = padding; left > 0;) {
            // A segment's length field has 16 bits, so the padding is split: 200000 bytes become
            // three segments of 60000 and one of 20000.
            const std::size_t n = std::min<std::size_t>(left, 60000);
            segments.emplace_back(0xE2, Bytes(n, 1));
            left -= n;
        }
        // The Exif block goes last, so the padding decides how deep in the JPEG it lies.
        segments.emplace_back(0xE1, fixtures::exif_app1(exif_with_note(maker_note({note_short(0x1401, 0x700)}))));
        return fixtures::jpeg_with_segments(segments);
    };
    fixtures::write_file(dir / "near.raf", fixtures::raf(padded(200'000)));
    // 262144 is 256 KiB, so the padding alone uses up the limit and the Exif block starts beyond
    // it.
    fixtures::write_file(dir / "far.raf", fixtures::raf(padded(262'144)));
    EXPECT_TRUE(read_recipe(dir / "near.raf").recipe);
    EXPECT_FALSE(read_recipe(dir / "far.raf").recipe);
    // The same JPEG parses from memory, which shows that the read limit, not the layout, hid the
    // recipe above.
    EXPECT_TRUE(jpeg::parse_recipe(padded(262'144)));

    fixtures::write_file(dir / "a.jpg", jpeg);
    // These bytes do hold a recipe, but the file isn't a RAF, so none is read.
    EXPECT_FALSE(read_recipe(dir / "a.jpg").recipe);
}
