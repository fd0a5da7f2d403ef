// The DNG decoder's own operations: which directory is the raw image, levels and orientation at
// the raw-image level, thumbnail and preview, directory lookups, float data, the dummy decode,
// metadata, and cut files.
#include "abi/convert.hpp"
#include "base/log.hpp"
#include "brisco/decoders/dng/helpers.hpp"
#include "brisco/decoders/registry.hpp"
#include "fixtures/dng_builder.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace dng_decoder_test {

using namespace brisco;
using namespace brisco::decoders;
using fixtures::DngData;
using fixtures::DngSpec;
using fixtures::Field;

// Keeps the source beside its decoder, because the calls that read image data take the source
// again. The decoder is declared last and is therefore destroyed first.
struct Opened {
    RawSource file;
    std::unique_ptr<RawDecoder> decoder;
};

// A fatal assertion can't be used in a function that returns a value, so a failed lookup is
// recorded and leaves `decoder` null. Callers have to stop on null or count on a spec that is
// known to open.
Opened open(const DngSpec& spec) {
    Opened o{RawSource::from_vec(fixtures::build_dng(spec)), nullptr};
    auto d = get_decoder(o.file, CameraDb::global());
    EXPECT_TRUE(d) << d.error().message();
    if (d) o.decoder = std::move(*d);
    return o;
}

TEST(DngDecoder, DetectedWhateverTheMake) {
    DngSpec spec;
    // A make with a raw format of its own must not draw the file to another decoder: the DNG
    // structure decides.
    spec.make = "Canon";
    auto o = open(spec);
    ASSERT_TRUE(o.decoder);
    EXPECT_EQ(o.decoder->format_hint(), FormatHint::Dng);
    EXPECT_EQ(*o.decoder->raw_image_count(), 1u);
    const auto dump = o.decoder->format_dump();
    ASSERT_TRUE(dump);
    EXPECT_EQ(dump->format, FormatHint::Dng);
    // The file has more directories than this, but the raw image, preview and EXIF ones hang below
    // IFD0, so the top level counts one.
    EXPECT_EQ(dump->ifds.size(), 1u);
}

TEST(DngDecoder, RawDirectoryIsNeverAReducedImage) {
    // IFD0 is the thumbnail; the raw data lies in the sub-directory.
    auto o = open(DngSpec{});
    auto raw = o.decoder->ifd(WellKnownIfd::Raw);
    // Two things are checked: that the lookup succeeded, and that it found a directory. A missing
    // directory is an empty result and not an error.
    ASSERT_TRUE(raw && *raw);
    // Tag 254 tells full images from reduced ones; 0 is the full-size image.
    EXPECT_EQ((*raw)->get_entry(254)->value.force_u32(0), 0u);
    auto thumb = o.decoder->thumbnail_image(o.file, {});
    ASSERT_TRUE(thumb && *thumb);
    EXPECT_EQ((*thumb)->width, 4u);
    EXPECT_EQ((*thumb)->height, 3u);
    EXPECT_EQ((*thumb)->kind, PreviewImage::Kind::Rgb8);

    // The only directory with a readable compression is a reduced image: nothing to decode.
    DngSpec reduced;
    reduced.thumbnail_ifd0 = false;
    reduced.preview = false;
    // Marks the directory that holds the raw data as a reduced image, while its compression and
    // samples stay readable.
    reduced.raw_extra = {{254, Field::long_({1})}};
    auto r = open(reduced);
    auto image = r.decoder->raw_image(r.file, {}, false);
    ASSERT_FALSE(image);
    // With no directory left to choose, the error is the same one that an unsupported compression
    // gives.
    EXPECT_EQ(image.error().decoder_failed_value()->text, "TODO: Unsupported DNG compression");

    DngSpec plain;
    plain.thumbnail_ifd0 = false;
    auto p = open(plain);
    auto none = p.decoder->thumbnail_image(p.file, {});
    // A file without a thumbnail is a normal case: the call succeeds and its value is empty.
    ASSERT_TRUE(none);
    EXPECT_FALSE(*none);
}

TEST(DngDecoder, PreviewOnlyFromReducedSubDirectories) {
    auto o = open(DngSpec{});
    auto preview = o.decoder->preview_image(o.file, {});
    ASSERT_TRUE(preview && *preview);
    EXPECT_EQ((*preview)->width, 8u);
    // Params other than the default give no preview here, again as an empty success.
    auto ignored = o.decoder->preview_image(o.file, RawDecodeParams{1});
    ASSERT_TRUE(ignored);
    EXPECT_FALSE(*ignored);

    // Raw data in IFD0 and no preview: the only sub-directory is the EXIF one.
    DngSpec none;
    none.thumbnail_ifd0 = false;
    none.preview = false;
    auto n = open(none);
    auto p = n.decoder->preview_image(n.file, {});
    ASSERT_TRUE(p);
    EXPECT_FALSE(*p);
}

TEST(DngDecoder, OrientationOfIfd0) {
    // Values 1 to 8 are defined by TIFF; 0 and 9 lie just outside and become Unknown instead of
    // failing the decode.
    const std::pair<std::uint16_t, Orientation> cases[] = {
        {1, Orientation::Normal}, {6, Orientation::Rotate90}, {8, Orientation::Rotate270},
        {0, Orientation::Unknown}, {9, Orientation::Unknown},
    };
    for (auto [value, expected] : cases) {
        DngSpec spec;
        spec.orientation = value;
        auto o = open(spec);
        auto image = o.decoder->raw_image(o.file, {}, false);
        ASSERT_TRUE(image) << image.error().message();
        EXPECT_EQ(image->orientation, expected) << value;
    }
    auto o = open(DngSpec{});
    // The default spec gives Unknown at this level, while the C interface reports 1 for the same
    // spec.
    EXPECT_EQ(o.decoder->raw_image(o.file, {}, false)->orientation, Orientation::Unknown);
}

TEST(DngDecoder, BlackLevelPatternAndWhiteLevels) {
    DngSpec spec;
    spec.black_repeat = Field::short_({2, 2});
    spec.black_level = Field::short_({1, 2, 3, 4});
    auto o = open(spec);
    auto image = o.decoder->raw_image(o.file, {}, false);
    ASSERT_TRUE(image) << image.error().message();
    EXPECT_EQ(image->blacklevel.width, 2u);
    EXPECT_EQ(image->blacklevel.height, 2u);
    // At this level the pattern keeps one exact fraction per position, in file order. Averaging
    // the two greens belongs to the step that fills the interface's record.
    EXPECT_EQ(image->blacklevel.levels,
              (std::vector<Rational>{{1, 1}, {2, 1}, {3, 1}, {4, 1}}));
    EXPECT_EQ(image->whitelevel.levels, std::vector<std::uint32_t>{65535});

    // The capture has to exist before the failing decode, or the warning would be missed.
    base::log::Capture capture;
    // The four levels stay as they were, so the third element in the repeat is the one thing that
    // turns a good file into a failing one.
    spec.black_repeat = Field::short_({2, 2, 1});
    auto bad = open(spec);
    EXPECT_FALSE(bad.decoder->raw_image(bad.file, {}, false));
    EXPECT_TRUE(capture.contains("brisco::decoders::dng", "File has BlackLevelRepeatDim tag but with invalid length: 3"));

    DngSpec linear;
    linear.spp = 3;
    linear.photometric = 34892;
    // Three different values show that each sample keeps its own white level and the first isn't
    // copied to the rest.
    linear.white_level = Field::long_({1000, 2000, 3000});
    auto l = open(linear);
    auto li = l.decoder->raw_image(l.file, {}, false);
    ASSERT_TRUE(li) << li.error().message();
    EXPECT_EQ(li->whitelevel.levels, (std::vector<std::uint32_t>{1000, 2000, 3000}));
    EXPECT_EQ(li->photometric.kind, RawPhotometricInterpretation::Kind::LinearRaw);
    EXPECT_EQ(li->cpp, 3u);
}

TEST(DngDecoder, FloatingPointTiles) {
    for (std::uint32_t bits : {16u, 32u}) {
        DngSpec spec;
        spec.data = DngData::DeflateFloat;
        spec.bits = bits;
        auto o = open(spec);
        auto image = o.decoder->raw_image(o.file, {}, false);
        // The decoder itself supports float data; it is the C interface that turns such files
        // down, with code 1.
        ASSERT_TRUE(image) << image.error().message();
        const auto* f = image->data.floating();
        // The pointer is null when the image holds integers, so this also proves the sample type
        // before the values are compared.
        ASSERT_TRUE(f);
        const auto expected = fixtures::dng_float_samples(spec);
        ASSERT_EQ(f->size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) ASSERT_NEAR((*f)[i], expected[i], 1e-3) << i;
    }
}

TEST(DngDecoder, DummyDecodeReadsEverythingButSamples) {
    DngSpec spec;
    spec.data = DngData::LosslessJpeg;
    auto o = open(spec);
    // The last argument asks for a dummy decode. Size and levels are filled in while the data
    // stays empty, so a caller can't work out the size from the sample count.
    auto image = o.decoder->raw_image(o.file, {}, true);
    ASSERT_TRUE(image) << image.error().message();
    EXPECT_EQ(image->width, 16u);
    EXPECT_EQ(image->height, 12u);
    EXPECT_EQ(image->data.size(), 0u);
    EXPECT_EQ(image->whitelevel.levels, std::vector<std::uint32_t>{65535});
}

TEST(DngDecoder, CameraMissingFromTheCatalogStillDecodes) {
    // Created before open(), so messages logged while the decoder is being chosen are caught as
    // well.
    base::log::Capture capture;
    auto o = open(DngSpec{});
    auto image = o.decoder->raw_image(o.file, {}, false);
    ASSERT_TRUE(image) << image.error().message();
    EXPECT_TRUE(capture.contains("brisco::decoders::dng", "DNG: camera Vantrel / Synthetic DNG is not in the camera catalog"));
    EXPECT_EQ(image->camera.mode, "dng");
    // The catalog has no entry to supply a matrix for this camera, so the D65 one comes from the
    // file.
    EXPECT_EQ(image->color_matrix.count(Illuminant::D65), 1u);

    auto metadata = o.decoder->raw_metadata(o.file, {});
    ASSERT_TRUE(metadata);
    EXPECT_EQ(metadata->make, "Vantrel");
    // A missing ISO value becomes 0 and fails the comparison, without reading an empty optional.
    EXPECT_EQ(metadata->exif.iso_speed_ratings.value_or(0), 200);

    DngSpec known;
    known.make = "Canon";
    known.model = "Canon EOS 100D";
    auto k = open(known);
    auto km = k.decoder->raw_metadata(k.file, {});
    ASSERT_TRUE(km);
    // The catalog's display name replaces the file's "Canon EOS 100D", as in the interface's
    // record.
    EXPECT_EQ(km->model, "EOS 100D");
}

TEST(DngDecoder, DirectoryLookups) {
    DngSpec spec;
    // Two extra tags go into the root directory and two others into the raw one, so the lookups
    // below can show which directory each collects from.
    spec.root_extra = {{50730, Field::srational({{-1, 2}})}, {50936, Field::ascii("Neutral")}};
    spec.raw_extra = {{51009, Field::undefined({0, 0, 0, 0})}, {50964, Field::srational({{1, 1}, {0, 1}, {0, 1}})}};
    auto o = open(spec);
    auto& d = *o.decoder;
    EXPECT_TRUE((*d.ifd(WellKnownIfd::Root))->has_entry(50706));
    EXPECT_TRUE((*d.ifd(WellKnownIfd::Exif))->has_entry(34855));
    EXPECT_FALSE(*d.ifd(WellKnownIfd::Gps));
    // The file does have a preview sub-directory, but this lookup doesn't name it; preview_image()
    // finds it on its own.
    EXPECT_FALSE(*d.ifd(WellKnownIfd::Preview));

    auto profile = *d.ifd(WellKnownIfd::DngProfile);
    ASSERT_TRUE(profile);
    // The root holds more than two entries, tag 50706 among them, so 2 shows that the lookup
    // returns a selection and not the whole directory.
    EXPECT_EQ(profile->entries.size(), 2u);
    EXPECT_EQ(profile->get_entry(50936)->value, (*d.ifd(WellKnownIfd::Root))->get_entry(50936)->value);
    auto raw_tags = *d.ifd(WellKnownIfd::DngRawTags);
    ASSERT_TRUE(raw_tags);
    // The raw directory is filtered in the same way: its tag 254, for one, is left out.
    EXPECT_EQ(raw_tags->entries.size(), 2u);
    EXPECT_EQ(raw_tags->get_entry(50964)->value.count(), 3u);
}

TEST(DngDecoder, WhiteBalanceReader) {
    using formats::tiff::Ifd;
    using formats::tiff::TiffEntry;
    using formats::tiff::Value;
    Camera camera;
    Ifd neutral;
    neutral.entries.emplace(50728, TiffEntry{50728, Value::rational({{1, 4}, {1, 1}, {1, 2}}), 0});
    // The first directory is empty, so the neutral is found only if the search goes on to the next
    // one.
    std::vector<Ifd> roots{Ifd{}, neutral};
    auto wb = dng::white_balance(roots, camera);
    EXPECT_EQ(wb[0], 4.0f);
    EXPECT_EQ(wb[1], 1.0f);
    EXPECT_EQ(wb[2], 2.0f);
    // The tag has three values, and the fourth multiplier is marked as unknown with NaN, since 0
    // or 1 would look like a real one.
    EXPECT_TRUE(std::isnan(wb[3]));

    // xy without a D65 matrix, or with y = 0: nothing known.
    Ifd xy;
    xy.entries.emplace(50729, TiffEntry{50729, Value::rational({{1, 3}, {0, 1}}), 0});
    // The matrix is supplied so that y = 0/1 is the only thing in the way. Working out x / y would
    // divide by zero, and the result is NaN in place of an infinite multiplier.
    camera.color_matrix[Illuminant::D65] = std::vector<float>(9, 1.0f);
    EXPECT_TRUE(std::isnan(dng::white_balance(std::vector<Ifd>{xy}, camera)[0]));
    EXPECT_TRUE(std::isnan(dng::white_balance(std::vector<Ifd>{}, camera)[1]));
}

// Every cut of a file fails cleanly or decodes; nothing reads past the data.
TEST(DngDecoder, CutFilesNeverReadPastTheirEnd) {
    for (DngData kind : {DngData::Strips, DngData::LosslessJpeg, DngData::JpegXl, DngData::DeflateFloat}) {
        SCOPED_TRACE(testing::Message() << "kind " << int(kind));
        DngSpec spec;
        spec.data = kind;
        if (kind == DngData::DeflateFloat) spec.bits = 32;
        const auto bytes = fixtures::build_dng(spec);
        // Floating-point samples decode, then the interface declines them.
        const bool floats = kind == DngData::DeflateFloat;
        // The uncut file goes first, to show that the failures below come from the cuts and not
        // from the spec.
        RawDecodeOutput whole{};
        auto all = brisco::abi::decode_source(RawSource::from_vec(bytes), whole);
        if (floats) {
            ASSERT_FALSE(all);
            EXPECT_EQ(all.error().text, "floating-point sensor data");
        } else {
            ASSERT_TRUE(all) << all.error().text;
            EXPECT_EQ(whole.sample_count, std::uint64_t(whole.width) * whole.height);
            // decode_source is called without the C interface around it, so the buffer is released
            // directly with free, and only after a success.
            std::free(whole.samples);
        }
        // Steps grow with the position: every length up to 16 is tried, and near 160 the step is
        // 11. That is densest at the start of the file and keeps the number of decodes low. Length
        // 0, an empty file, is included.
        for (std::size_t n = 0; n < bytes.size(); n += 1 + n / 16) {
            SCOPED_TRACE(testing::Message() << n << " of " << bytes.size() << " bytes");
            // The cut bytes are copied into a vector of their own, so what follows the cut isn't
            // there to be read by accident.
            const auto file = RawSource::from_vec(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + n));
            RawDecodeOutput out{};
            if (auto r = brisco::abi::decode_source(file, out)) {
                // A cut may fall after the last byte the decoder needs. The result must then be a
                // whole image, not a shortened one.
                EXPECT_EQ(out.sample_count, std::uint64_t(out.width) * out.height);
                std::free(out.samples);
            } else {
                // A cut file is a damaged one (or, cut after its samples, still one of floats),
                // with a text.
                EXPECT_EQ(r.error().code, floats && r.error().text == "floating-point sensor data" ? 1 : 2)
                    << r.error().text;
                EXPECT_FALSE(r.error().text.empty());
            }
            (void)brisco::abi::preview_source(file);
        }
    }
}

}  // namespace dng_decoder_test
