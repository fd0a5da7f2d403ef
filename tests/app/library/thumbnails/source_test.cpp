// Thumbnail sources from real files: ordinary images reduced to 2048, RAW files binned, and
// embedded previews decoded at the reduction nearest above the wanted size.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/library/thumbnails/source.hpp"
#include "app/library/thumbnails/workers.hpp"
#include "core/photo/image_fixtures.hpp"
#include "fixtures/dng_builder.hpp"
#include "io/preview/decode.hpp"
#include "support/temp_folder.hpp"

namespace vantrel::library::thumbnails {
namespace source_test {

namespace fs = std::filesystem;
using test_support::TempFolder;

// Set during static initialisation, ahead of every test, so the plugin path is in place before RAW
// decoding first needs it. The tests that go through the RAW engine assert this value.
const bool real_plugin_chosen = (::setenv("VANTREL_BRISCO_LIB", BRISCO_SO, 1), true);

// The length is passed along with the pointer since image data may contain zero bytes.
void write(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    test_support::write_bytes(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// Dividing by 3 gives the three channels of a pixel the same value, so the picture is a grey ramp
// from 0 to 250 that starts over. Pixel 251 (bytes 753 to 755) is 0 again. As 4000 isn't a
// multiple of 251, rows of the large test image are shifted against each other.
std::vector<std::uint8_t> rgb(std::uint32_t w, std::uint32_t h) {
    std::vector<std::uint8_t> px(std::size_t{w} * h * 3);
    for (std::size_t i = 0; i < px.size(); ++i) px[i] = static_cast<std::uint8_t>((i / 3) % 251);
    return px;
}

// Files are written into the temporary folder and decoded on the test's own thread, with no
// pipeline behind them; the pool is what the decoders are handed for their work.
class Sources : public ::testing::Test {
protected:
    TempFolder folder;
    DecodePool pool{2};
};

// 4000 × 3000 is reduced by 2048 / 4000, giving 2048 × 1536. The long side still reports the
// file's 4000, so later code can tell how large the photo really is. The pixels stay 8-bit, and no
// edit is attached because none was passed in.
TEST_F(Sources, LargeJpegIsReducedToFit2048) {
    write(folder / "big.jpg", image_fixtures::encode_jpeg(4000, 3000, 3, rgb(4000, 3000)));
    auto source = source::decode(folder / "big.jpg", std::nullopt, std::nullopt, pool);
    ASSERT_TRUE(source) << source.error().full();
    const auto* pixels = std::get_if<irisel::RgbaImage8>(&source->pixels);
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->width, 2048u);
    EXPECT_EQ(pixels->height, 1536u);
    EXPECT_EQ(source->long_side, 4000u);
    EXPECT_FALSE(source->is_raw);
    EXPECT_FALSE(source->edit);
}

// Decoded at the DCT scale nearest above 2048 (M/8), then turned upright by its Exif orientation.
TEST_F(Sources, JpegDecodeScalesAndTurnsUpright) {
    // The result is the smallest M for which the long side times M/8 still reaches the wanted
    // size. For 6000, 3/8 gives 2250 while 2/8 gives 1500; for 4000, 4/8 gives 2000, just short,
    // so it takes 5. At 2049, 7/8 is already too small, and an image below the wanted size stays
    // at 8, its full size.
    EXPECT_EQ(vantrel_io::preview::dct_eighths_for(6000, 2048), 3u);
    EXPECT_EQ(vantrel_io::preview::dct_eighths_for(4000, 2048), 5u);
    EXPECT_EQ(vantrel_io::preview::dct_eighths_for(2049, 2048), 8u);
    EXPECT_EQ(vantrel_io::preview::dct_eighths_for(16000, 2048), 2u);
    EXPECT_EQ(vantrel_io::preview::dct_eighths_for(100, 2048), 8u);
    // Orientation 6 is a quarter turn, so the 3000 × 1000 file stands 1000 wide and 3000 high.
    // Reduced to 2048 high, its width is 1000 × 2048 / 3000 = 682.67, rounded to 683.
    write(folder / "turned.jpg", image_fixtures::encode_jpeg(3000, 1000, 3, rgb(3000, 1000),
                                                             image_fixtures::exif_with_orientation(6)));
    auto source = source::decode(folder / "turned.jpg", std::nullopt, std::nullopt, pool);
    ASSERT_TRUE(source) << source.error().full();
    EXPECT_EQ(source->size(), (std::pair<std::uint32_t, std::uint32_t>{683, 2048}));
    EXPECT_EQ(source->long_side, 3000u);
    // A JPEG that ends inside its first segment: it must come back as an error, not as an empty or
    // partial picture.
    write(folder / "broken.jpg", {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0});
    auto broken = source::decode(folder / "broken.jpg", std::nullopt, std::nullopt, pool);
    ASSERT_FALSE(broken);
    EXPECT_EQ(broken.error().message(), "Could not decode image");
}

// A decode worker asks for what the job shows: 384 for a thumbnail, 2048 for a large preview or
// when the saved edit crops (the crop must still fill the thumbnail). The JPEG is then decoded at
// the DCT scale just above that size: an eighth of 4000 is 500.
TEST_F(Sources, JpegIsDecodedForTheSizeTheJobAsks) {
    write(folder / "big.jpg", image_fixtures::encode_jpeg(4000, 3000, 3, rgb(4000, 3000)));
    vantrel_core::edit::Edit cropped;
    cropped.crop.rect = {0.1f, 0.1f, 0.5f, 0.5f};
    vantrel_core::edit::Edit turned;
    // A quarter turn alone, without a smaller rectangle, also counts as a crop here and asks for
    // the large size.
    turned.crop.quarter = 1;
    const vantrel_core::edit::Edit plain;
    // The size is what the decode must produce for a thumbnail or large preview with the given
    // edit. The edit named plain is present but changes nothing, and it must not raise the size
    // above 384.
    struct Case {
        bool large;
        std::optional<vantrel_core::edit::Edit> edit;
        std::pair<std::uint32_t, std::uint32_t> size;
    };
    for (const auto& c : {Case{false, std::nullopt, {384, 288}}, Case{false, plain, {384, 288}},
                          Case{true, std::nullopt, {2048, 1536}}, Case{false, cropped, {2048, 1536}},
                          Case{false, turned, {2048, 1536}}}) {
        // The numbers are the generation, the render version and the photo's index; none of them
        // affects decoding. The flag after them asks for the large preview.
        const ThumbnailJob job{folder / "big.jpg", 1, 0, 0, c.large, false};
        auto source = workers::decode_for_job(job, RenderConfig{}, true, c.edit, pool);
        ASSERT_TRUE(source) << source.error().full();
        EXPECT_EQ(source->size(), c.size) << c.large << " " << c.edit.has_value();
        EXPECT_EQ(source->long_side, 4000u);
    }
    // An eighth of 4000 is 500 and still covers 384. An eighth of 2000 is 250 and doesn't, so two
    // eighths are needed, which is 500 again.
    EXPECT_EQ(vantrel_io::preview::dct_eighths_for(4000, 384), 1u);
    EXPECT_EQ(vantrel_io::preview::dct_eighths_for(2000, 384), 2u);
}

// A long side of 1000 is below the 2048 limit, so both sides stay as they are, including the
// height of just 10.
TEST_F(Sources, SmallImageIsNotEnlarged) {
    write(folder / "strip.jpg", image_fixtures::encode_jpeg(1000, 10, 3, rgb(1000, 10)));
    auto source = source::decode(folder / "strip.jpg", std::nullopt, std::nullopt, pool);
    ASSERT_TRUE(source) << source.error().full();
    EXPECT_EQ(source->size(), (std::pair<std::uint32_t, std::uint32_t>{1000, 10}));
    EXPECT_EQ(source->long_side, 1000u);
}

TEST_F(Sources, SixteenBitPngStaysSixteenBit) {
    // One value throughout, so that averaging neighbouring pixels can't change it and the result
    // can be compared exactly.
    std::vector<std::uint16_t> samples(std::size_t{3000} * 20 * 3, 40000);
    write(folder / "deep.png", image_fixtures::encode_png(3000, 20, 3, samples, true));
    auto source = source::decode(folder / "deep.png", std::nullopt, std::nullopt, pool);
    ASSERT_TRUE(source) << source.error().full();
    const auto* pixels = std::get_if<irisel::RgbaImage16>(&source->pixels);
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->width, 2048u);
    EXPECT_EQ(pixels->height, 14u);  // 20 × 2048 / 3000 = 13.65
    // A detour through 8 bits would show here: 40000 becomes 156 of 255, which widens back to
    // 40092.
    EXPECT_EQ(pixels->samples[0], 40000);
    // The file has three channels; the fourth is added on decoding and must be fully opaque at 16
    // bits, 65535 and not 255.
    EXPECT_EQ(pixels->samples[3], 65535);
}

// The photo gets an error that says why it can't be shown, also when the extension is in capitals.
TEST_F(Sources, HeifHasNoDecoderHere) {
    write(folder / "x.HEIC", {0, 0, 0, 24, 'f', 't', 'y', 'p'});
    auto source = source::decode(folder / "x.HEIC", std::nullopt, std::nullopt, pool);
    ASSERT_FALSE(source);
    EXPECT_EQ(source.error().full(), "Core Image isn't available on this system");
}

// The least factor is the smallest binning the sensor layout allows; the factor is the result
// expected for that long side.
struct FactorCase {
    std::string name;
    std::uint32_t long_side;
    std::uint32_t least;
    std::uint32_t factor;
};

class BinningFactor : public ::testing::TestWithParam<FactorCase> {};

// The factor starts at the layout's least and doubles until the long side is at most 2048. 8192 /
// 4 is exactly 2048, so 4 is enough, while 8193 needs 8. A sensor already small enough still gets
// its least factor. Doubling ends at 1024, even though 4,000,000 / 1024 is still about 3906.
TEST_P(BinningFactor, FromLongSideAndLayout) {
    EXPECT_EQ(source::binning_factor(GetParam().long_side, GetParam().least), GetParam().factor);
}

// The lambda names each case after its name field; GoogleTest needs these names to be unique and
// free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Sizes, BinningFactor,
                         ::testing::Values(FactorCase{"bayer_1000", 1000, 2, 2}, FactorCase{"bayer_4000", 4000, 2, 2},
                                           FactorCase{"bayer_6000", 6000, 2, 4}, FactorCase{"bayer_8192", 8192, 2, 4},
                                           FactorCase{"bayer_8193", 8193, 2, 8},
                                           FactorCase{"xtrans_1000", 1000, 4, 4},
                                           FactorCase{"linear_1000", 1000, 1, 1},
                                           FactorCase{"huge", 4'000'000, 2, 1024}),
                         [](const auto& info) { return info.param.name; });

// A Bayer sensor has red, green and blue within every 2 × 2 block, so 2 is the least that gives
// full colour. Linear data has all colours at every pixel already and may stay unbinned.
TEST(LeastFactor, ByLayout) {
    EXPECT_EQ(source::least_factor(vantrel_io::raw::Bayer{}), 2u);
    EXPECT_EQ(source::least_factor(vantrel_io::raw::XTrans{}), 4u);
    EXPECT_EQ(source::least_factor(vantrel_io::raw::Linear{}), 1u);
}

TEST_F(Sources, RawIsBinnedThroughThePlugin) {
    ASSERT_TRUE(real_plugin_chosen);
    fixtures::DngSpec spec;
    spec.width = 2100;
    spec.height = 1400;
    write(folder / "photo.dng", fixtures::build_dng(spec));
    // Binning by 2 turns 2100 × 1400 into 1050 × 700, which is under 2048, so nothing is reduced
    // further. The result is floating point, unlike that of ordinary images.
    auto source = source::decode(folder / "photo.dng", vantrel_core::edit::RawEngine::Brisco, std::nullopt, pool);
    ASSERT_TRUE(source) << source.error().full();
    const auto* pixels = std::get_if<irisel::RgbaImageF32>(&source->pixels);
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->width, 1050u);
    EXPECT_EQ(pixels->height, 700u);
    EXPECT_EQ(source->long_side, 2100u);
    EXPECT_TRUE(source->is_raw);
    EXPECT_EQ(source->camera_make, "Vantrel");
    EXPECT_TRUE(source->raw_white_point);

    // For a thumbnail the binned picture is reduced on to 384, its mean kept.
    auto small = source::decode(folder / "photo.dng", vantrel_core::edit::RawEngine::Brisco, std::nullopt, pool, 384);
    ASSERT_TRUE(small) << small.error().full();
    const auto* reduced = std::get_if<irisel::RgbaImageF32>(&small->pixels);
    ASSERT_TRUE(reduced);
    // The second reduction keeps the proportions, 700 × 384 / 1050 = 256, and the long side still
    // tells the sensor's 2100.
    EXPECT_EQ(small->size(), (std::pair<std::uint32_t, std::uint32_t>{384, 256}));
    EXPECT_EQ(small->long_side, 2100u);
    // Averages the green channel, the second of every four samples. A reduction that weighted
    // pixels unevenly or dropped some at the edges would move this mean.
    const auto mean = [](const irisel::RgbaImageF32& image) {
        double sum = 0;
        for (std::size_t i = 0; i < image.samples.size(); i += 4) sum += image.samples[i + 1];
        return sum / (image.samples.size() / 4);
    };
    // The tolerance is a thousandth of the mean itself, so it doesn't depend on how bright the
    // synthetic photo is.
    EXPECT_NEAR(mean(*reduced), mean(*pixels), 1e-3 * mean(*pixels));
}

TEST_F(Sources, EmbeddedPreviewAtTheReductionNearestAbove) {
    fixtures::DngSpec spec;
    spec.width = 3232;
    spec.height = 2160;
    spec.bits = 12;
    spec.jpeg_preview = true;
    write(folder / "preview.dng", fixtures::build_dng(spec));
    const auto small = source::embedded_preview(folder / "preview.dng", 384);
    ASSERT_TRUE(small);
    // The embedded JPEG is 1616 × 1080. An eighth of it is 202 wide, below 384, so two eighths are
    // decoded: 404 × 270.
    EXPECT_EQ(small->size(), (std::pair<std::uint32_t, std::uint32_t>{404, 270}));
    // For a preview the long side is that of the decoded picture, not the RAW file's 3232.
    EXPECT_EQ(small->long_side, 404u);
    EXPECT_FALSE(small->is_raw);
    const auto large = source::embedded_preview(folder / "preview.dng", 2048);
    ASSERT_TRUE(large);
    // 2048 is more than the preview has, so it comes at its full size and isn't enlarged.
    EXPECT_EQ(large->size(), (std::pair<std::uint32_t, std::uint32_t>{1616, 1080}));
    // A PNG has no embedded preview to offer; the result is empty and not the image itself.
    write(folder / "plain.png", image_fixtures::encode_png(4, 4, 3, std::vector<std::uint16_t>(48, 9), false));
    EXPECT_FALSE(source::embedded_preview(folder / "plain.png", 384));
}

// What a decode worker makes of a RAW file: the embedded preview when previews are chosen and
// there is no edit; else the RAW development, falling back to the preview when that fails.
TEST_F(Sources, WorkerFallsBackToTheEmbeddedPreview) {
    ASSERT_TRUE(real_plugin_chosen);
    fixtures::DngSpec spec;
    spec.width = 800;
    spec.height = 600;
    spec.jpeg_preview = true;
    write(folder / "good.dng", fixtures::build_dng(spec));
    spec.color_matrix.assign(9, 0.0f);  // not invertible: the development fails
    write(folder / "broken.dng", fixtures::build_dng(spec));
    // The same spec is changed step by step, so this file keeps the matrix that can't be inverted
    // and now also loses each of its previews: development fails and nothing is left to fall back
    // on.
    spec.jpeg_preview = false;
    spec.preview = false;
    spec.thumbnail_ifd0 = false;
    write(folder / "bare.dng", fixtures::build_dng(spec));
    const RenderConfig config;
    auto job = [&](const char* name) { return ThumbnailJob{folder / name, 1, 0, 0, false, false}; };

    // Previews are on and there is no edit, so the 8-bit embedded JPEG is used and the RAW data
    // isn't developed.
    auto preview = workers::decode_for_job(job("good.dng"), config, true, std::nullopt, pool);
    ASSERT_TRUE(preview) << preview.error().full();
    EXPECT_FALSE(preview->is_raw);
    EXPECT_TRUE(std::holds_alternative<irisel::RgbaImage8>(preview->pixels));

    // An edit that changes nothing is still an edit: its presence alone sends the photo through
    // RAW development, as the embedded picture couldn't show it.
    const vantrel_core::edit::Edit edit;
    auto developed = workers::decode_for_job(job("good.dng"), config, true, edit, pool);
    ASSERT_TRUE(developed) << developed.error().full();
    EXPECT_TRUE(developed->is_raw);
    EXPECT_EQ(developed->edit, edit);
    // Binned to 400 × 300, then reduced to what a thumbnail shows.
    EXPECT_EQ(developed->size(), (std::pair<std::uint32_t, std::uint32_t>{384, 288}));

    // With previews off, development is tried first; its failure leads to the embedded preview,
    // which is why the result isn't marked as RAW.
    auto fallback = workers::decode_for_job(job("broken.dng"), config, false, std::nullopt, pool);
    ASSERT_TRUE(fallback) << fallback.error().full();
    EXPECT_FALSE(fallback->is_raw);

    auto failed = workers::decode_for_job(job("bare.dng"), config, false, std::nullopt, pool);
    ASSERT_FALSE(failed);
    // The outer message names the photo, and the reason the decoding gave is kept beneath it as
    // the source.
    EXPECT_EQ(failed.error().message(), "Thumbnail of " + (folder / "bare.dng").string());
    EXPECT_TRUE(failed.error().source());
}

// A RAW kind the RAW engine recognises but can't develop: marked failed with the engine's words,
// whether a preview would be shown or a development tried; one photo per kind asks the engine.
TEST_F(Sources, KindsTheEngineDoesNotDevelopFailWithOrWithoutAPreview) {
    ASSERT_TRUE(real_plugin_chosen);
    // A RAF header naming its embedded JPEG, which the preview reader finds.
    const auto jpeg = image_fixtures::encode_jpeg(64, 48, 3, rgb(64, 48));
    std::vector<std::uint8_t> raf(160, 0);
    const std::string magic = "FUJIFILMCCD-RAW 0201FF383501";
    std::copy(magic.begin(), magic.end(), raf.begin());
    // Writes a number with its highest byte first, as this header stores it: 160 at offset 84
    // becomes 0, 0, 0, 160.
    const auto be32 = [&](std::size_t at, std::uint32_t v) {
        for (int k = 0; k < 4; ++k) raf[at + k] = std::uint8_t(v >> (24 - 8 * k));
    };
    // The two fields give the JPEG's start and length. The header is 160 bytes long and the JPEG
    // is appended right behind it, so the start is 160.
    be32(84, 160);
    be32(88, std::uint32_t(jpeg.size()));
    raf.insert(raf.end(), jpeg.begin(), jpeg.end());
    write(folder / "one.raf", raf);
    write(folder / "two.RAF", raf);
    // Shows that a preview can be found in this file, so the failures below come from the engine's
    // refusal and not from a missing picture.
    ASSERT_TRUE(source::embedded_preview(folder / "one.raf", 384));

    int asked = 0;
    // Counts how often the engine is really asked. The same object goes into all four decodes
    // below, so an answer it has kept can be used again.
    RawKinds kinds([&](const fs::path& path) {
        ++asked;
        return engine_refusal(path);
    });
    const RenderConfig config;
    const std::string words = "Unsupported RAW file: RAF files are not supported by this build";
    for (const bool previews : {true, false})
        for (const char* name : {"one.raf", "two.RAF"}) {
            SCOPED_TRACE(testing::Message() << name << (previews ? " with previews" : " developed"));
            auto made = workers::decode_for_job(ThumbnailJob{folder / name, 1, 0, 0, false, false}, config, previews,
                                                std::nullopt, pool, nullptr, &kinds);
            ASSERT_FALSE(made);
            EXPECT_EQ(made.error().full(), "Thumbnail of " + (folder / name).string() + ": " + words);
        }
    // One question covers four decodes of two files, so .raf and .RAF count as the same kind.
    EXPECT_EQ(asked, 1);
}

}  // namespace source_test
}  // namespace vantrel::library::thumbnails
