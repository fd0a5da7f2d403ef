// The set-up of container-format decoders: modes chosen from the file, the directories and
// records they require, and the Minolta JPEG's data offset and white balance.
#include "base/log.hpp"
#include "brisco/decoders/container_setup.hpp"
#include "fixtures/ciff_builder.hpp"
#include "fixtures/jfif_builder.hpp"
#include "fixtures/tiff_builder.hpp"

#include <gtest/gtest.h>

namespace container_setup_test {

using namespace brisco;
using namespace brisco::decoders;
using fixtures::Dir;
using fixtures::Field;
using formats::tiff::TiffReader;

std::vector<std::uint8_t> tiff_bytes(std::vector<Dir> chain) {
    fixtures::TiffFile file;
    file.chain = std::move(chain);
    return file.build().bytes;
}

// The result of create is dereferenced unchecked, so the bytes must form a valid TIFF.
TiffReader reader(const std::vector<std::uint8_t>& bytes) {
    Cursor c(bytes);
    return *TiffReader::create(c, false);
}

Camera camera(std::string make, std::string model, std::string mode = "") {
    Camera c;
    c.make = std::move(make);
    c.model = std::move(model);
    c.mode = std::move(mode);
    return c;
}

// The "?" marks an error of another kind and keeps it apart from an unsupported camera whose mode
// is the empty string.
std::string mode_of(const BriscoError& e) { return e.unsupported_value() ? e.unsupported_value()->mode : "?"; }

TEST(ContainerSetup, ArwModeAndMakerNote) {
    // With no camera known, the lookup fails, and the error carries the mode that the set-up had
    // chosen. That makes the mode testable without a full file.
    CameraDb none;
    Dir strips;
    // Compression 32766 is what selects mode "arw6" here.
    strips.add(271, Field::ascii("SONY")).add(272, Field::ascii("A1")).add(259, Field::short_({32766}));
    strips.strips({{1, 2, 3, 4}});
    const auto a = tiff_bytes({strips});
    auto arw6 = setup::arw(RawSource::from_vec(a), reader(a), none);
    ASSERT_FALSE(arw6);
    EXPECT_EQ(mode_of(arw6.error()), "arw6");

    // Without strips or a compression tag the mode stays empty, and the missing tag is no error.
    Dir plain;
    plain.add(271, Field::ascii("SONY")).add(272, Field::ascii("A1"));
    const auto p = tiff_bytes({plain});
    auto empty_mode = setup::arw(RawSource::from_vec(p), reader(p), none);
    ASSERT_FALSE(empty_mode);
    EXPECT_EQ(mode_of(empty_mode.error()), "");

    CameraDb db;
    // Once the camera is found under the empty mode, the set-up gets as far as the maker note,
    // which this file lacks.
    db.insert(camera("SONY", "A1"));
    base::log::Capture capture;
    auto no_note = setup::arw(RawSource::from_vec(p), reader(p), db);
    ASSERT_FALSE(no_note);
    EXPECT_EQ(no_note.error().decoder_failed_value()->text, "File has not makernotes");
    EXPECT_TRUE(capture.contains("brisco::decoders::arw", "ARW makernote not found"));

    Dir no_compression;
    // Here there is a strip but no compression tag, and the missing tag is reported even though
    // the database is filled.
    no_compression.add(271, Field::ascii("SONY")).strips({{1}});
    const auto n = tiff_bytes({no_compression});
    auto missing = setup::arw(RawSource::from_vec(n), reader(n), db);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().decoder_failed_value()->text, "Couldn't find tag TiffCommonTag::Compression");
}

TEST(ContainerSetup, Cr3ModeFromCameraSettings) {
    // The fourth word of entry 1 picks the mode. Both 130 and 131 mean "crm", and a number without
    // a meaning of its own, such as 5, gives "undefined".
    const std::pair<std::uint16_t, const char*> cases[] = {{131, "crm"}, {130, "crm"}, {7, "craw"}, {4, "raw"}, {5, "undefined"}};
    for (auto [word, mode] : cases) {
        Dir cmt1;
        cmt1.add(271, Field::ascii("Canon")).add(272, Field::ascii("Canon EOS R"));
        Dir cmt3;
        cmt3.add(1, Field::short_({0, 0, 0, word}));
        Dir other;
        other.add(2, Field::short_({0}));
        const auto b1 = tiff_bytes({cmt1}), b3 = tiff_bytes({cmt3}), bo = tiff_bytes({other});
        formats::bmff::Bmff bmff;
        // The first reader supplies make and model and the third the camera settings; the second
        // and fourth are fillers.
        bmff.moov.canon = formats::bmff::CanonMetadata{reader(b1), reader(bo), reader(b3), reader(bo)};
        auto r = setup::cr3(bmff, CameraDb{});
        ASSERT_FALSE(r);
        EXPECT_EQ(mode_of(r.error()), mode);
    }
    auto no_boxes = setup::cr3(formats::bmff::Bmff{}, CameraDb{});
    ASSERT_FALSE(no_boxes);
    EXPECT_EQ(no_boxes.error().decoder_failed_value()->text, "It's not a CR3 file: CMT boxes not found.");

    // Track 0 has no craw box, track 1 has one without a cmp1 box, and index 7 is past the end.
    // Each yields a null pointer instead of an error.
    std::vector<formats::bmff::Track> tracks(2);
    tracks[1].craw = formats::bmff::CrawBox{};
    EXPECT_EQ(setup::cmp1_box(tracks, 0), nullptr);
    EXPECT_EQ(setup::cmp1_box(tracks, 1), nullptr);
    EXPECT_EQ(setup::cmp1_box(tracks, 7), nullptr);
    tracks[1].craw->cmp1 = formats::bmff::Cmp1Box{};
    EXPECT_NE(setup::cmp1_box(tracks, 1), nullptr);
}

TEST(ContainerSetup, CrwNeedsMakeAndModel) {
    const auto file_with = [](fixtures::ByteVec text) {
        fixtures::CiffHeap root;
        root.add(0x080A, std::move(text));
        return RawSource::from_vec(fixtures::ciff_file(root));
    };
    // A single string with its terminator: the make is there, the model is not.
    auto one = setup::crw(file_with({'C', 'a', 'n', 'o', 'n', 0}), CameraDb{});
    ASSERT_FALSE(one);
    EXPECT_EQ(one.error().decoder_failed_value()->text, "CRW: MakeModel tag needs to have 2 strings");

    CameraDb db;
    db.insert(camera("Canon", "EOS D30"));
    // The length 14 is passed explicitly because the text contains a zero byte, at which a plain C
    // string would stop: 5 + 1 for the make and 7 + 1 for the model.
    auto two = setup::crw(file_with(fixtures::text_bytes(std::string("Canon\0EOS D30\0", 14))), db);
    ASSERT_TRUE(two) << two.error().message();
    EXPECT_EQ(two->camera.model, "EOS D30");

    // This heap holds a record, just not the one with make and model, so the lookup itself fails.
    fixtures::CiffHeap empty;
    empty.add(0x0805, {1, 2});
    auto none = setup::crw(RawSource::from_vec(fixtures::ciff_file(empty)), db);
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error().decoder_failed_value()->text, "Couldn't find tag CiffTag::MakeModel");
}

TEST(ContainerSetup, DcrFindsTheKodakDirectory) {
    CameraDb db;
    db.insert(camera("Kodak", "DCS Pro 14N"));
    Dir root;
    root.add(271, Field::ascii("Kodak")).add(272, Field::ascii("DCS Pro 14N"));
    // Built before the sub-directory is added to the same root, so the two files differ in nothing
    // else.
    const auto without = tiff_bytes({root});
    auto missing = setup::dcr(RawSource::from_vec(without), reader(without), db);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().decoder_failed_value()->text, "Couldn't find tag TiffCommonTag::KodakIFD");

    Dir kodak;
    kodak.add(0xFA2A, Field::short_({1, 2, 3}));
    root.sub_ifds(33424, {kodak});
    const auto with = tiff_bytes({root});
    auto found = setup::dcr(RawSource::from_vec(with), reader(with), db);
    ASSERT_TRUE(found) << found.error().message();
    // Entry 0xFA2A exists in the sub-directory alone, which shows that the set-up returned that
    // one and not the root.
    EXPECT_TRUE(found->kodak.has_entry(0xFA2A));

    auto dcs = setup::dcs(reader(with), db);
    ASSERT_TRUE(dcs);
    EXPECT_EQ(dcs->camera.model, "DCS Pro 14N");
}

TEST(ContainerSetup, MinoltaJpegOffsetAndWhiteBalance) {
    Camera minolta = camera("Konica Minolta", "DiMAGE A200");
    // The correction is stored as a signed 64-bit integer, as it may also be negative.
    minolta.params["offset_corr"] = std::int64_t(512);
    minolta.raw_width = 3288;
    minolta.raw_height = 2472;
    CameraDb db;
    db.insert(minolta);

    // Builds a JPEG whose Exif segment names the camera and whose scan data consists of the given
    // words, high byte first.
    const auto build = [](std::vector<std::uint16_t> words) {
        Dir exif;
        exif.add(37500, Field::undefined({'M', 'L', 'Y', 0}));
        Dir root;
        root.add(271, Field::ascii("Konica Minolta")).add(272, Field::ascii("DiMAGE A200")).exif(exif);
        fixtures::JpegWriter w;
        w.soi().app1_exif(tiff_bytes({root}));
        fixtures::ByteVec scan;
        for (auto v : words) fixtures::put_be(scan, v, 2);
        w.sos(scan).eoi();
        return w.bytes();
    };
    // In the first case the second word moves to the end, so 300 400 256 256 becomes 300 256 256
    // 400. With 700 in place of 400 the expected result is the neutral 1 1 1 1.
    for (const auto& [words, wb] : {std::pair{std::vector<std::uint16_t>{300, 400, 256, 256}, std::array<std::uint16_t, 4>{300, 256, 256, 400}},
                                     std::pair{std::vector<std::uint16_t>{300, 700, 256, 256}, std::array<std::uint16_t, 4>{1, 1, 1, 1}}}) {
        auto bytes = build(words);
        // The scan must lie before the data offset: pad the file beyond it.
        bytes.resize(bytes.size() + 1024, 0);
        const auto file = RawSource::from_vec(bytes);
        auto jfif = formats::jfif::Jfif::create(file);
        ASSERT_TRUE(jfif);
        auto s = setup::mrw_jfif(file, *jfif, db);
        ASSERT_TRUE(s) << s.error().message();
        // Segment 0 is the start-of-image marker, so the Exif segment is at index 1.
        const auto* app1 = std::get_if<formats::jfif::App1Exif>(&jfif->segments[1]);
        ASSERT_NE(app1, nullptr);
        // The data offset counts from the end of the Exif segment, plus the camera's correction of
        // 512.
        EXPECT_EQ(s->data_offset, app1->offset + app1->length + 512);
        EXPECT_EQ(s->raw_width, 3288u);
        EXPECT_EQ(s->bits_per_sample, 16u);
        EXPECT_FALSE(s->packed);
        EXPECT_EQ(s->white_balance, wb);
    }
}

TEST(ContainerSetup, MinoltaJpegOffsetBeforeTheFileFails) {
    Camera minolta = camera("Konica Minolta", "DiMAGE A200");
    // The correction is far larger than this small file, so the sum is negative. It must be
    // reported as an error and not wrap to a huge unsigned offset.
    minolta.params["offset_corr"] = std::int64_t(-100000);
    CameraDb db;
    db.insert(minolta);
    Dir root;
    root.add(271, Field::ascii("Konica Minolta")).add(272, Field::ascii("DiMAGE A200"));
    fixtures::JpegWriter w;
    w.soi().app1_exif(tiff_bytes({root})).eoi();
    const auto bytes = w.bytes();
    const auto file = RawSource::from_vec(bytes);
    auto jfif = formats::jfif::Jfif::create(file);
    ASSERT_TRUE(jfif);
    auto s = setup::mrw_jfif(file, *jfif, db);
    ASSERT_FALSE(s);
    EXPECT_NE(s.error().message().find("lies before the start of the file"), std::string::npos) << s.error().message();
}

}  // namespace container_setup_test
