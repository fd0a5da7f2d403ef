// Opening photo files as sources, without the GPU: which path a file takes, the pixels and label
// of images, and the RAW path through the stand-in plug-in.
#include "core/photo/source.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/photo/decode_image.hpp"

#include "base/log.hpp"
#include "core/photo/defect_summary.hpp"
#include "core/photo/photo_library.hpp"
#include "io/fixtures/sample.hpp"
#include "raw_fixture.hpp"
#include "support/temp_folder.hpp"

namespace vantrel_core::photo {
namespace source_test {

using namespace image_fixtures;
using source_testing::write_file;
using test_support::TempFolder;

class SourceLoad : public ::testing::Test {
protected:
    TempFolder folder;
    fake_brisco::Steering steer{folder.path()};
    base::log::Capture capture;
};

TEST_F(SourceLoad, ImagesBecomeRgbaPixels) {
    write_file(folder / "grey16.png", encode_png(2, 1, 1, {1, 65535}, true));
    auto grey16 = Source::load(folder / "grey16.png", {});
    ASSERT_TRUE(grey16) << grey16.error().full();
    EXPECT_EQ(grey16->label, "16-bit");
    EXPECT_EQ(std::get<irisel::RgbaImage16>(grey16->pixels).samples,
              (std::vector<std::uint16_t>{1, 1, 1, 65535, 65535, 65535, 65535, 65535}));
    EXPECT_TRUE(grey16->load_time);
    EXPECT_FALSE(grey16->engine || grey16->make || grey16->as_shot_white || grey16->recipe || grey16->lens_table);

    write_file(folder / "shot.jpg", encode_jpeg(16, 8, 3, std::vector<std::uint8_t>(16 * 8 * 3, 90), fixtures::sample_tiff()));
    auto jpeg = Source::load(folder / "shot.jpg", {});
    ASSERT_TRUE(jpeg) << jpeg.error().full();
    EXPECT_EQ(jpeg->label, "");
    const auto& rgba = std::get<irisel::RgbaImage8>(jpeg->pixels);
    EXPECT_EQ(rgba.width, 8u);  // orientation 6
    EXPECT_EQ(rgba.samples.size(), 8u * 16 * 4);
    EXPECT_EQ(jpeg->exposure.iso, 400u);
    EXPECT_FALSE(jpeg->exposure.defects);
    EXPECT_TRUE(capture.contains("vantrel_core::io::source", "Decoded image in "));

    const float floats[] = {2.0f, 0.5f, -1.0f};
    write_tiff(folder / "float.tif", 1, 1, 3, 32, true, floats);
    auto tiff = Source::load(folder / "float.tif", {});
    ASSERT_TRUE(tiff) << tiff.error().full();
    EXPECT_EQ(tiff->label, "");
    EXPECT_EQ(std::get<irisel::RgbaImage8>(tiff->pixels).samples, (std::vector<std::uint8_t>{255, 128, 0, 255}));
}

TEST_F(SourceLoad, WhichPathAFileTakes) {
    const auto jpeg = encode_jpeg(8, 8, 1, std::vector<std::uint8_t>(64, 128));
    write_file(folder / "photo.HEIC", jpeg);
    auto heic = Source::load(folder / "photo.HEIC", {});
    ASSERT_FALSE(heic);
    EXPECT_EQ(heic.error().full(), "Core Image isn't available on this system");

    // RAW by extension (in lower case) and by the RAF signature: the plug-in is asked.
    steer.code(1);
    steer.message("not mine");
    test_support::write_bytes(folder / "photo.RAF", std::string(200, '\x7f'));
    auto raf = Source::load(folder / "photo.RAF", {});
    ASSERT_FALSE(raf);
    EXPECT_EQ(raf.error().full(), "Unsupported RAW file: not mine");
    test_support::write_bytes(folder / "untitled", std::string("FUJIFILMCCD-RAW 0201FF393101") + std::string(200, '\0'));
    auto signed_raf = Source::load(folder / "untitled", {});
    ASSERT_FALSE(signed_raf);
    EXPECT_EQ(signed_raf.error().full(), "Unsupported RAW file: not mine");
}

// What the plug-in says in a decoder's words is said in a person's: an ordinary image under a RAW
// file's name, and a RAW file that ends before its data.
TEST_F(SourceLoad, RawFailuresInPeoplesWords) {
    const auto jpeg = encode_jpeg(8, 8, 1, std::vector<std::uint8_t>(64, 128));
    write_file(folder / "photo.nef", jpeg);
    steer.code(1);
    steer.message("No decoder found, model '', make: '', mode: ''");
    auto named = Source::load(folder / "photo.nef", {});
    ASSERT_FALSE(named);
    EXPECT_EQ(named.error().full(), "Unsupported RAW file: the file holds a JPEG image, not NEF RAW data");

    test_support::write_bytes(folder / "cut.dng", std::string("II*\0") + std::string(200, '\0'));
    steer.code(2);
    steer.message("I/O error: subview(): Offset 5575128+334859 is behind EOF");
    auto cut = Source::load(folder / "cut.dng", {});
    ASSERT_FALSE(cut);
    EXPECT_EQ(cut.error().full(),
              "Failed to decode RAW file: the file ends before its RAW data does; it may have been cut short while it was copied");

    // The plug-in's own notes in words a photographer can act on, the plug-in's text in the log.
    struct Note {
        const char* plugin;
        const char* shown;
    };
    const Note notes[] = {
        {"Failed to decode image, possibly corrupt image: TODO: Unsupported DNG compression",
         "Unsupported RAW file: the DNG's raw image is compressed in a way that can't be read; a DNG converter can save "
         "it again with lossless compression"},
        {"Failed to decode image, possibly corrupt image: assertion failed: tile_cols > 0",
         "Failed to decode RAW file: the file is damaged, or stores its RAW data in a way that can't be read"},
        {"Failed to decode image, possibly corrupt image: not implemented",
         "Unsupported RAW file: the file stores its RAW data in a way that can't be read yet"},
        {"Failed to decode image, possibly corrupt image: not implemented: JPEG-XL bit-depth 4 not supported yet",
         "Unsupported RAW file: the file stores its RAW data in a way that can't be read yet"},
    };
    test_support::write_bytes(folder / "whole.dng", std::string("II*\0\0\0\0\0") + std::string(200, '\0'));
    for (const Note& note : notes) {
        SCOPED_TRACE(note.plugin);
        steer.message(note.plugin);
        capture.clear();
        auto failed = Source::load(folder / "whole.dng", {});
        ASSERT_FALSE(failed);
        EXPECT_EQ(failed.error().full(), note.shown);
        EXPECT_TRUE(capture.contains("vantrel_core::io::source", note.plugin));
    }

    // Any other failure is the plug-in's.
    steer.message("Unknown camera");
    auto other = Source::load(folder / "cut.dng", {});
    ASSERT_FALSE(other);
    EXPECT_EQ(other.error().full(), "Failed to decode RAW file: Unknown camera");
}

TEST_F(SourceLoad, RawFrameBecomesAPreparedSource) {
    auto record = fake_brisco::bayer_record(16, 16);
    auto samples = source_testing::flat_samples(16, 16, 300);
    samples[5 * 16 + 6] = 4095;  // one hot pixel in a dark frame
    steer.record(record, samples);
    int observed = 0;
    std::uint16_t seen = 0;
    auto observer = [&](const RawFrame& frame, const ObservedRaw& raw) {
        ++observed;
        seen = frame.samples[5 * 16 + 6];
        EXPECT_EQ(&raw.frame, &frame);
        EXPECT_TRUE(raw.as_shot_white);
    };
    auto source = Source::load(folder / "photo.dng", {false, RawEngine::Brisco, std::nullopt}, observer);
    ASSERT_TRUE(source) << source.error().full();
    EXPECT_EQ(observed, 1);
    EXPECT_EQ(seen, 4095);  // counted, not repaired
    EXPECT_TRUE(std::holds_alternative<irisel::raw::PreparedRaw>(source->pixels));
    EXPECT_EQ(source->label, "T-1 · 12-bit RAW");
    EXPECT_EQ(source->make, "Testmaker");
    EXPECT_EQ(source->engine, RawEngine::Brisco);
    EXPECT_TRUE(source->as_shot_white);
    EXPECT_EQ(source->exposure.iso, 200u);
    EXPECT_EQ(source->exposure.exposure_time, (std::pair<std::uint32_t, std::uint32_t>{1, 250}));
    EXPECT_EQ(source->exposure.focal_length, 35.0f);
    ASSERT_TRUE(source->exposure.defects);
    EXPECT_EQ(source->exposure.defects->hot, 1u);
    EXPECT_FALSE(source->exposure.defects->repaired);
    EXPECT_TRUE(source->load_time);
    EXPECT_FALSE(source->develop_started);
    EXPECT_TRUE(capture.contains("vantrel_core::io::source", "Decoded RAW Testmaker T-1 (12-bit, VANTReL) in "));

    auto repaired = Source::load(folder / "photo.dng", {true, RawEngine::Brisco, std::nullopt}, observer);
    ASSERT_TRUE(repaired);
    EXPECT_LT(seen, 400);
    EXPECT_TRUE(repaired->exposure.defects->repaired);

    record.bits_per_sample = 0;
    record.cfa_kind = 2;  // linear: three samples a pixel, nothing to demosaic
    steer.record(record, source_testing::flat_samples(16 * 3, 16));
    auto linear = Source::load(folder / "photo.dng", {});
    ASSERT_TRUE(linear) << linear.error().full();
    EXPECT_EQ(linear->label, "T-1 · RAW");
    EXPECT_TRUE(std::holds_alternative<irisel::RgbaImageF32>(linear->pixels));
    EXPECT_FALSE(linear->exposure.defects);
}

TEST_F(SourceLoad, InconsistentFrameFailsWithoutBeingSearched) {
    auto record = fake_brisco::bayer_record(16, 16);
    record.crop[2] = 17;  // wider than the sensor
    steer.record(record, source_testing::flat_samples(16, 16));
    auto source = Source::load(folder / "photo.dng", {});
    ASSERT_FALSE(source);
    EXPECT_EQ(source.error().full(), "Invalid RAW frame: crop or valid area outside the sensor");
    // Fewer samples than the sensor holds.
    steer.record(fake_brisco::bayer_record(16, 16), source_testing::flat_samples(16, 8));
    EXPECT_FALSE(Source::load(folder / "photo.dng", {}));
}

// A load nobody waits for ends at its next step: asked before the start nothing is read; asked
// while the frame is looked at (after the RAW engine's decode) the frame is never prepared.
TEST_F(SourceLoad, ACancelledLoadEndsAtItsNextStep) {
    steer.record(fake_brisco::bayer_record(16, 16), source_testing::flat_samples(16, 16, 300));
    write_file(folder / "shot.jpg", encode_jpeg(8, 8, 1, std::vector<std::uint8_t>(64, 128)));
    std::stop_source before;
    before.request_stop();
    for (const char* name : {"photo.dng", "shot.jpg"}) {
        int observed = 0;
        auto early = Source::load(folder / name, {false, RawEngine::Brisco, std::nullopt, before.get_token()},
                                  [&](const RawFrame&, const ObservedRaw&) { ++observed; });
        ASSERT_FALSE(early) << name;
        EXPECT_EQ(early.error().full(), "the load was cancelled") << name;
        EXPECT_EQ(observed, 0) << name;
    }

    std::stop_source during;
    auto late = Source::load(folder / "photo.dng", {false, RawEngine::Brisco, std::nullopt, during.get_token()},
                             [&](const RawFrame&, const ObservedRaw&) { during.request_stop(); });
    ASSERT_FALSE(late);
    EXPECT_EQ(late.error().full(), "the load was cancelled");

    // A token nobody stops changes nothing.
    std::stop_source unused;
    EXPECT_TRUE(Source::load(folder / "photo.dng", {false, RawEngine::Brisco, std::nullopt, unused.get_token()}));
}

TEST_F(SourceLoad, EmbeddedPreviews) {
    steer.preview(2, 1, {1, 2, 3, 4, 5, 6, 7, 8});
    auto preview = Source::embedded_preview(folder / "photo.dng");
    ASSERT_TRUE(preview && *preview);
    EXPECT_EQ((*preview)->label, "Embedded preview");
    EXPECT_EQ(std::get<irisel::RgbaImage8>((*preview)->pixels).samples, (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_FALSE((*preview)->engine || (*preview)->make || (*preview)->exposure.iso);
    steer.code(4);
    auto none = Source::embedded_preview(folder / "photo.dng");
    ASSERT_TRUE(none);
    EXPECT_FALSE(*none);
}

TEST_F(SourceLoad, WhatIsNoPhotoFileIsRefusedUnread) {
    // A FIFO (held open, so a plain open wouldn't fail: it would wait for data) and a sparse
    // file larger than any photo: neither is read, and nothing their size asks is allocated.
    const auto fifo = folder / "pipe.jpg";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int writer = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    auto piped = Source::load(fifo, {});
    ::close(writer);
    ASSERT_FALSE(piped);
    EXPECT_EQ(piped.error().full(), "Could not open file: not a regular file");

    const auto huge = folder / "huge.jpg";
    write_file(huge, encode_jpeg(16, 8, 3, std::vector<std::uint8_t>(16 * 8 * 3, 90)));
    std::filesystem::resize_file(huge, largest_photo_file + 1);
    auto refused = Source::load(huge, {});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().full(),
              fmt::format("Could not open file: the file is {} bytes, more than the {} bytes of the largest file "
                          "accepted",
                          largest_photo_file + 1, largest_photo_file));
    // A large file that is a photo's size is mapped, not read whole: its head decides.
    std::filesystem::resize_file(huge, std::uint64_t{1} << 30);
    auto mapped = Source::load(huge, {});
    ASSERT_TRUE(mapped) << mapped.error().full();
    EXPECT_EQ(std::get<irisel::RgbaImage8>(mapped->pixels).width, 16u);
}

TEST(DefectSummary, ThresholdPerMegapixel) {
    struct Case {
        std::uint32_t hot, dead, width, height;
        bool many;
    };
    const Case cases[] = {
        {120, 0, 6000, 4000, false}, {121, 0, 6000, 4000, true}, {60, 61, 6000, 4000, true},
        {5, 0, 500, 500, false},     {6, 0, 500, 500, true},     {0, 6, 0, 0, true},
    };
    for (const auto& c : cases) {
        const auto summary = defect_summary(c.hot, c.dead, c.width, c.height, true);
        EXPECT_EQ(summary.many, c.many) << c.hot << " " << c.dead << " " << c.width << "×" << c.height;
        EXPECT_TRUE(summary.repaired);
    }
}

TEST(PhotoLibrary, NoLibraryReadsInPlace) {
    EXPECT_FALSE(os::photo_library::contains("/home/someone/Pictures/a.jpg"));
    auto copy = os::photo_library::open_copy("/home/someone/Pictures/a.jpg");
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->path, "/home/someone/Pictures/a.jpg");
    EXPECT_FALSE(copy->folder.path());
}

}  // namespace source_test
}  // namespace vantrel_core::photo
