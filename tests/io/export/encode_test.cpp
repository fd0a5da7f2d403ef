// Export encoding end to end: size, sharpening, watermark, metadata and the written file.
#include "base/log.hpp"
#include "decode.hpp"
#include "io/exif/reader.hpp"
#include "io/export/encode.hpp"
#include "io/export/exif_block.hpp"
#include "io/export/exif_insert.hpp"
#include "io/export/fit.hpp"
#include "io/export/icc_profile.hpp"
#include "io/export/jpeg.hpp"
#include "io/export/metadata_fields.hpp"
#include "io/export/resample.hpp"
#include "io/export/watermark.hpp"
#include "io/metadata/read.hpp"
#include "support/temp_folder.hpp"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <thread>

namespace encode_test {

using namespace vantrel_io;
using namespace vantrel_io::export_;
using namespace vantrel_core::options;
using export_test::Bytes;
using test_support::TempFolder;
using vantrel_core::image::Image;
using vantrel_core::image::Layout;

// Takes a rendered image through export and checks what comes out, mostly by decoding the result
// again. The first tests try the stages singly: building the fonts, rendering a watermark, fitting
// the size, sharpening and choosing metadata fields. The later ones run encode_and_write, encode
// or encode_jpeg as a whole. ramp8 supplies opaque pixels whose red follows the column and green
// the row, so a sample tells where it came from. make_source writes the photo whose Exif data the
// exports draw on.
Image ramp8(std::uint32_t w, std::uint32_t h) {
    std::vector<std::uint8_t> s(std::size_t{w} * h * 4);
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x) {
            auto* p = &s[(std::size_t{y} * w + x) * 4];
            // Integer division rounds down: in a 600-pixel row, column 100 gets 100 × 255 / 599 =
            // 42. The max keeps an image one pixel wide from dividing by zero; its single column
            // gets 0.
            p[0] = static_cast<std::uint8_t>(x * 255 / std::max(w - 1, 1u));
            p[1] = static_cast<std::uint8_t>(y * 255 / std::max(h - 1, 1u));
            p[2] = 60;
            p[3] = 255;
        }
    return Image::rgba8(w, h, std::move(s));
}

// The conversion from char to an unsigned byte keeps the bit pattern, so a byte such as 0xFF
// compares equal to what the encoders and decoders hold.
Bytes read(const std::filesystem::path& path) {
    const std::string s = test_support::read_bytes(path);
    return Bytes(s.begin(), s.end());
}

// A JPEG photo whose Exif data we wrote: camera, a non-ASCII artist, GPS, maker notes.
std::filesystem::path make_source(const TempFolder& folder) {
    metadata::FieldList f;
    // The leading spaces are there to be trimmed: the export tests expect plain "Cam".
    metadata::set_field(f, 271, exif::Context::tiff, exif::Ascii{{"  Cam\0"}});
    metadata::set_field(f, 272, exif::Context::tiff, exif::Ascii{{"X1"}});
    // Any value other than 1 will do here. The exports must say 1, so a 6 in the output would mean
    // that the source's orientation was copied.
    metadata::set_field(f, 274, exif::Context::tiff, exif::Short{{6}});
    // Must not survive the export, which puts the application's own name and version in this tag.
    metadata::set_field(f, 305, exif::Context::tiff, exif::Ascii{{"Other editor"}});
    metadata::set_field(f, 315, exif::Context::tiff, exif::Ascii{{"Zoë"}});
    metadata::set_field(f, 270, exif::Context::tiff, exif::Ascii{{"   "}});
    metadata::set_field(f, 33434, exif::Context::exif, exif::RationalList{{{1, 125}}});
    metadata::set_field(f, 37500, exif::Context::exif, exif::Undefined{{1, 2, 3, 4, 5}});
    metadata::set_field(f, 42037, exif::Context::exif, exif::Ascii{{"LS123"}});
    metadata::set_field(f, 2, exif::Context::gps, exif::RationalList{{{52, 1}, {30, 1}, {0, 1}}});
    // Only the Exif data of this file matters to the exports. The tests pass their own pixels, so
    // this picture just has to be a valid JPEG that can hold the block.
    auto jpeg = encode_jpeg(ramp8(60, 40), 90, {});
    auto with_exif = insert_jpeg_exif(*jpeg, *write_exif_block(f));
    const auto path = folder / "IMG_0001.jpg";
    test_support::write_bytes(path, std::string_view(reinterpret_cast<const char*>(with_exif->data()), with_exif->size()));
    return path;
}

// The context is part of the key because the GPS directory numbers its tags on its own, starting
// from small values such as 2. The tests read a null result as "this field was not exported".
const exif::Field* find(const exif::ExifData& data, exif::Context context, std::uint16_t number) {
    return data.get(exif::Tag{context, number});
}

// ---- fonts first: their build is logged once per process ----

TEST(WatermarkFonts, BuiltOnceAndLoggedOnce) {
    // In this style the child process runs the test program afresh with this test alone, instead
    // of going on from a fork. The fonts are therefore not yet built in it, whatever other tests
    // ran before.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The whole check happens in the child, and only its exit code comes back: 0 when there was
    // exactly one log line, "Inter" is among the families and two application fonts carry that
    // name, else 1. Two threads ask for the fonts at once and a third call follows, so both a race
    // and a repeated build would show as extra lines.
    EXPECT_EXIT(
        {
            base::log::Capture log;
            std::thread a([] { watermark::ensure_fonts(); });
            std::thread b([] { watermark::ensure_fonts(); });
            a.join();
            b.join();
            watermark::ensure_fonts();
            int lines = 0;
            for (const auto& line : log.lines())
                lines += line.target == watermark::target && line.message.starts_with("Loaded the fonts for watermarks in ");
            const auto families = irisel::overlay::font_families(watermark::fonts());
            const bool inter = std::find(families.begin(), families.end(), "Inter") != families.end();
            // The two built-in faces are the application's own fonts.
            int builtin = 0;
            if (FcFontSet* set = FcConfigGetFonts(watermark::fonts().get(), FcSetApplication))
                for (int i = 0; i < set->nfont; ++i) {
                    // Fontconfig lends this string out of the pattern, so it must not be freed
                    // here.
                    FcChar8* family = nullptr;
                    // The name is read only after the lookup has matched, since the pointer is
                    // still null otherwise. The true or false result adds 1 or 0 to the count.
                    builtin += FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch &&
                               std::string_view(reinterpret_cast<const char*>(family)) == "Inter";
                }
            std::exit(lines == 1 && inter && builtin == 2 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// A result of std::monostate means there is nothing to draw, which is a success. An error is kept
// for a graphic that was chosen but can't be used. The same options object is changed from step to
// step, so each check builds on the settings before it.
TEST(Watermark, RenderChoices) {
    Watermark w;
    EXPECT_TRUE(std::holds_alternative<std::monostate>(*watermark::render(w, {})));
    w.kind = WatermarkKind::Text;
    w.text = "   ";
    EXPECT_TRUE(std::holds_alternative<std::monostate>(*watermark::render(w, {})));
    w.text = "VANTReL";
    EXPECT_TRUE(std::holds_alternative<irisel::overlay::TextSvg>(*watermark::render(w, {})));

    w.font = "";
    w.color = WatermarkColor::Black;
    auto overlay = watermark::text_overlay(w);
    EXPECT_EQ(overlay.font, "Inter");
    // One sum covers three channels: it is 0 only when red, green and blue are all 0.
    EXPECT_EQ(overlay.color[0] + overlay.color[1] + overlay.color[2], 0);
    w.color = WatermarkColor::White;
    overlay = watermark::text_overlay(w);
    // The bitwise AND is 255 only if every channel has all of its low eight bits set, so a single
    // darker channel makes this fail.
    EXPECT_EQ(overlay.color[0] & overlay.color[1] & overlay.color[2], 255);

    TempFolder folder;
    w.kind = WatermarkKind::Graphic;
    // No file chosen counts as nothing to draw, unlike a chosen file that is missing, which is the
    // next case.
    w.graphic.reset();
    EXPECT_TRUE(std::holds_alternative<std::monostate>(*watermark::render(w, {})));
    w.graphic = folder / "missing.svg";
    auto missing = watermark::render(w, {});
    ASSERT_FALSE(missing);
    // The message gives the file name without its folder. The underlying cause is kept apart, as
    // the error's source.
    EXPECT_EQ(missing.error().message(), "the watermark missing.svg");
    ASSERT_NE(missing.error().source(), nullptr);
    // This file exists and can be read, so the failure comes from its contents and not from
    // opening it. The error must have the same form as for a missing file.
    test_support::write_bytes(folder / "junk.png", "neither SVG nor an image");
    w.graphic = folder / "junk.png";
    auto junk = watermark::render(w, {});
    ASSERT_FALSE(junk);
    EXPECT_EQ(junk.error().message(), "the watermark junk.png");
    EXPECT_NE(junk.error().source(), nullptr);
    test_support::write_bytes(folder / "mark.svg",
                              "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='10'><rect width='20' height='10' fill='red'/></svg>");
    w.graphic = folder / "mark.svg";
    EXPECT_TRUE(std::holds_alternative<irisel::overlay::Graphic>(*watermark::render(w, {})));
}

// ---- size and sharpening ----

TEST(ExportSize, LongEdgeArithmetic) {
    // An empty want means that the image keeps its size. That holds for a length of 0 and for any
    // length not below the long edge, so nothing is ever enlarged. Otherwise the long edge becomes
    // the length and the other side follows in proportion: 600 × 400 at 200 gives 400 × 200 / 600
    // = 133. The short side never drops to 0: 1 × 5000 at 2 would give 0.0004 and is raised to 1.
    struct Case {
        std::uint32_t w, h, length;
        std::optional<std::pair<std::uint32_t, std::uint32_t>> want;
    } cases[] = {
        {600, 400, 200, std::pair{200u, 133u}}, {6000, 4000, 2000, std::pair{2000u, 1333u}},
        {400, 600, 200, std::pair{133u, 200u}}, {600, 400, 0, std::nullopt},
        {600, 400, 600, std::nullopt},          {600, 400, 5000, std::nullopt},
        {1, 5000, 2, std::pair{1u, 2u}},        {3, 2, 1, std::pair{1u, 1u}},
    };
    for (const auto& c : cases) EXPECT_EQ(long_edge_size(c.w, c.h, c.length), c.want) << c.w << "x" << c.h << " " << c.length;
}

// fit_to_size changes the image in place, and its result tells whether it did. Callers can base
// later steps on that, as sharpening is meant only for images whose size changed.
TEST(ExportSize, FitResamplesOnlyWhenTheSizeChanges) {
    Image image = ramp8(600, 400);
    EXPECT_TRUE(fit_to_size(image, ExportSize::long_edge(200)));
    EXPECT_EQ(image.width, 200u);
    EXPECT_EQ(image.height, 133u);
    EXPECT_EQ(image.layout, Layout::Rgba8);

    Image same = ramp8(600, 400);
    // One image serves for all three calls because none of them may alter it. Asking for the
    // length or the exact size it already has must not cost a resampling pass.
    EXPECT_FALSE(fit_to_size(same, ExportSize::long_edge(600)));
    EXPECT_FALSE(fit_to_size(same, ExportSize::full()));
    EXPECT_FALSE(fit_to_size(same, ExportSize::exact(600, 400)));
    Image one = ramp8(1, 1);
    // An exact size of 0 × 0 leaves a single pixel as it is, so the result never has an empty
    // side.
    EXPECT_FALSE(fit_to_size(one, ExportSize::exact(0, 0)));
    EXPECT_EQ(one.width, 1u);

    // Exact 300 × 300 of 600 × 400: scaled by 0.75 to 450 × 300, the middle 300 columns kept.
    Image square = ramp8(600, 400);
    EXPECT_TRUE(fit_to_size(square, ExportSize::exact(300, 300)));
    EXPECT_EQ(square.width, 300u);
    EXPECT_EQ(square.height, 300u);
    const auto& px = square.as<std::uint8_t>();
    // Column 0 of the result is column 75 of the 450-wide scaling: source x = 100.
    EXPECT_NEAR(px[150 * 300 * 4], 100 * 255 / 599, 2);
    // Column 299 of the result is column 374 of the scaling, and (374 + 0.5) × 4/3 − 0.5 is about
    // 499 in the source, with red 499 × 255 / 599 = 212. Together with column 0 this shows that
    // the crop is centred: a crop from either side would move both values the same way.
    EXPECT_NEAR(px[(150 * 300 + 299) * 4], 499 * 255 / 599, 2);
}

// Lanczos weights include negative ones, and at the borders part of the filter falls outside the
// image. A flat image comes out flat only if the weights used for each output pixel add up to one.
// Shrinking and enlarging are both tried, and alpha is compared along with the colours.
TEST(Resample, FlatImagesStayFlatAtBothDepths) {
    Image flat = Image::rgba16(31, 17, std::vector<std::uint16_t>(31 * 17 * 4, 40000));
    const Image small = resize_lanczos3(flat, 7, 5);
    for (auto v : small.as<std::uint16_t>()) ASSERT_EQ(v, 40000);
    const Image big = resize_lanczos3(Image::rgba8(3, 3, std::vector<std::uint8_t>(36, 77)), 10, 8);
    for (auto v : big.as<std::uint8_t>()) ASSERT_EQ(v, 77);
}

TEST(Sharpen, EdgesOvershootFlatAreasAndSmallDifferencesStay) {
    std::vector<std::uint8_t> s(16 * 4 * 4);
    // Four equal rows, so only differences along x count. Columns 0 to 7 hold 100 and columns 8 to
    // 15 hold 160, apart from column 2 with 101, a step too small to be sharpened. Alpha is 255
    // throughout.
    for (std::uint32_t y = 0; y < 4; ++y)
        for (std::uint32_t x = 0; x < 16; ++x)
            for (int c = 0; c < 4; ++c) s[(y * 16 + x) * 4 + c] = c == 3 ? 255 : (x < 8 ? 100 : 160) + (x == 2 ? 1 : 0);
    Image image = Image::rgba8(16, 4, s);
    unsharp_mask(image, 1.0f, 1.0f);
    const auto& px = image.as<std::uint8_t>();
    EXPECT_LT(px[7 * 4], 100);   // dark side of the edge darker
    EXPECT_GT(px[8 * 4], 160);   // bright side brighter
    EXPECT_EQ(px[0], 100);       // far from the edge: unchanged
    EXPECT_EQ(px[2 * 4], 101);   // a one-level bump stays under the threshold
    EXPECT_EQ(px[8 * 4 + 3], 255);
}

// ---- metadata ----

TEST(MetadataFields, ScopesLocationAndOwnFields) {
    TempFolder folder;
    const auto source = make_source(folder);
    const auto exif = metadata::read_exif(source);
    ASSERT_TRUE(exif);
    // The defaults are the widest case: the camera, the lens and the location all pass. The later
    // steps narrow this same object.
    MetadataOptions options;
    auto all = export_fields(options, exif, OutputSpace::DisplayP3, 200, 133);
    const exif::ExifData listed(all);
    EXPECT_EQ(std::get<exif::Ascii>(find(listed, exif::Context::tiff, 271)->value).elements,
              std::vector<std::string>{"Cam"});
    EXPECT_EQ(find(listed, exif::Context::tiff, 270), nullptr);  // only white space
    // The whole list is compared, so the source's "Other editor" must be replaced and not joined
    // by a second entry.
    EXPECT_EQ(std::get<exif::Ascii>(find(listed, exif::Context::tiff, 305)->value).elements,
              std::vector<std::string>{"VANTReL 1.1.1"});
    // Orientation 1 means that the rows are stored as they are to be shown. Keeping the source's 6
    // would make viewers turn the exported picture.
    EXPECT_EQ(exif::first_unsigned(find(listed, exif::Context::tiff, 274)->value), 1u);
    // Exif's ColorSpace tag has 1 for sRGB and 65535 for uncalibrated. Display P3 has no number of
    // its own, so it gets 65535 and the embedded profile has to say the rest.
    EXPECT_EQ(exif::first_unsigned(find(listed, exif::Context::exif, 40961)->value), 65535u);
    // The pixel dimensions are those passed for the exported image, not the 60 × 40 of the source
    // file.
    EXPECT_EQ(exif::first_unsigned(find(listed, exif::Context::exif, 40962)->value), 200u);
    EXPECT_EQ(exif::first_unsigned(find(listed, exif::Context::exif, 40963)->value), 133u);
    EXPECT_NE(find(listed, exif::Context::exif, 42037), nullptr);
    EXPECT_EQ(find(listed, exif::Context::exif, 37500), nullptr);  // maker notes dropped
    EXPECT_NE(find(listed, exif::Context::gps, 2), nullptr);

    // The location switch acts on its own: the scope is unchanged, and only the GPS fields have to
    // go.
    options.location = false;
    const exif::ExifData no_gps(export_fields(options, exif, OutputSpace::Srgb, 1, 1));
    EXPECT_EQ(find(no_gps, exif::Context::gps, 2), nullptr);
    EXPECT_EQ(exif::first_unsigned(find(no_gps, exif::Context::exif, 40961)->value), 1u);

    options.scope = MetadataScope::Copyright;
    options.artist = "  Ann Lee  ";
    options.copyright = "   ";
    const auto copyright = export_fields(options, exif, OutputSpace::Srgb, 1, 1);
    ASSERT_EQ(copyright.size(), 1u);
    EXPECT_EQ(std::get<exif::Ascii>(copyright[0].value).elements, std::vector<std::string>{"Ann Lee"});
    // With both texts blank and no source photo the list is empty, which later means that no Exif
    // block is written at all.
    EXPECT_TRUE(export_fields(MetadataOptions{MetadataScope::Copyright, true, "", ""}, std::nullopt, OutputSpace::Srgb, 1, 1).empty());
    // The artist is still set from above, so this also shows that the scope None overrules it.
    options.scope = MetadataScope::None;
    EXPECT_TRUE(export_fields(options, exif, OutputSpace::Srgb, 1, 1).empty());
}

// ---- whole exports ----

TEST(EncodeAndWrite, JpegCarriesExifFirstAndTheChosenFields) {
    TempFolder folder;
    const auto source = make_source(folder);
    ExportOptions options;
    options.size = ExportSize::long_edge(200);
    // The size changes from 600 × 400 to 200 × 133, so sharpening does apply here, in contrast to
    // the test below for images that keep their size.
    options.sharpening = ExportSharpening::High;
    // The capital letters are deliberate: the format is chosen from the extension whatever its
    // case.
    const auto out = folder / "out.JPG";
    ASSERT_TRUE(encode_and_write(out, ramp8(600, 400), options, source, {}));
    const Bytes bytes = read(out);
    ASSERT_GE(bytes.size(), 4u);
    // FF D8 starts a JPEG and FF E1 is the APP1 marker. The Exif block must come before the APP0
    // segment that the encoder itself writes first.
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 4), (Bytes{0xFF, 0xD8, 0xFF, 0xE1}));
    const auto decoded = export_test::decode_jpeg(bytes);
    ASSERT_TRUE(decoded.ok);
    EXPECT_EQ(decoded.width, 200u);
    EXPECT_EQ(decoded.height, 133u);
    const auto srgb = icc_profile(ProfileSpace::srgb);
    EXPECT_EQ(decoded.icc, Bytes(srgb.begin(), srgb.end()));
    auto exif = exif::read_from_container(bytes, exif::Mode::strict);
    ASSERT_TRUE(exif);
    EXPECT_EQ(std::get<exif::Ascii>(exif->get(exif::tags::make)->value).elements, std::vector<std::string>{"Cam"});
    // Exif in a JPEG keeps the accented name as its UTF-8 bytes. Only the text tags of a TIFF are
    // reduced to ASCII.
    EXPECT_EQ(std::get<exif::Ascii>(exif->get(exif::tags::artist)->value).elements, std::vector<std::string>{"Zoë"});
    EXPECT_EQ(exif::first_unsigned(exif->get(exif::tags::orientation)->value), 1u);
    EXPECT_EQ(exif->get(exif::tags::maker_note), nullptr);
}

TEST(EncodeAndWrite, PngAndTiffInDisplayP3) {
    TempFolder folder;
    const auto source = make_source(folder);
    ExportOptions options;
    options.space = OutputSpace::DisplayP3;
    const auto p3 = icc_profile(ProfileSpace::display_p3);

    ASSERT_TRUE(encode_and_write(folder / "out.png", ramp8(30, 20), options, source, {}));
    const auto png = export_test::decode_png(read(folder / "out.png"));
    ASSERT_TRUE(png.ok);
    EXPECT_EQ(png.bits, 16);
    EXPECT_EQ(png.icc, Bytes(p3.begin(), p3.end()));
    // A PNG's chunk holds the bare block, without the "Exif" prefix of a JPEG segment, so it is
    // read with read_raw and not with the container reader.
    auto exif = exif::read_raw(png.exif, exif::Mode::strict);
    ASSERT_TRUE(exif);
    EXPECT_EQ(exif::first_unsigned(exif->get(exif::Tag{exif::Context::exif, 40961})->value), 65535u);

    // The accented artist and the camera's names go into the TIFF as ASCII.
    ASSERT_TRUE(encode_and_write(folder / "out.tiff", ramp8(30, 20), options, source, {}));
    const Bytes tiff = read(folder / "out.tiff");
    // The exact list also shows what stays out: the blank description (270), the links to the Exif
    // and GPS directories (34665 and 34853) and the source's orientation (274). Of the text fields
    // only 271, 272, 305 and 315 appear.
    EXPECT_EQ(export_test::tiff_tags(tiff), (std::vector<std::uint16_t>{256, 257, 258, 259, 262, 271, 272, 273, 277, 278,
                                                                         279, 282, 283, 296, 305, 315, 339, 34675}));
    const std::string text(tiff.begin(), tiff.end());
    // The explicit length keeps the closing zero byte in the search text, so "Zoe" must end there
    // as a complete TIFF string. Without the length the constructor would stop at the zero.
    EXPECT_NE(text.find(std::string("Zoe\0", 4)), std::string::npos);
    EXPECT_NE(text.find(std::string("VANTReL 1.1.1\0", 14)), std::string::npos);
}

TEST(EncodeAndWrite, NoMetadataMeansNoExifAnywhere) {
    TempFolder folder;
    const auto source = make_source(folder);
    ExportOptions options;
    options.metadata.scope = MetadataScope::None;
    // A filled-in artist must not bring metadata back when the scope is None.
    options.metadata.artist = "Someone";
    ASSERT_TRUE(encode_and_write(folder / "a.jpg", ramp8(8, 8), options, source, {}));
    // Byte 3 completes the first marker after the start of the file: E0 is the encoder's APP0,
    // while E1 would be an Exif segment.
    EXPECT_EQ(read(folder / "a.jpg")[3], 0xE0);
    ASSERT_TRUE(encode_and_write(folder / "a.png", ramp8(8, 8), options, source, {}));
    EXPECT_TRUE(export_test::decode_png(read(folder / "a.png")).exif.empty());
    ASSERT_TRUE(encode_and_write(folder / "a.tif", ramp8(8, 8), options, source, {}));
    // Compared with an export that has metadata, 271, 272, 305 and 315 are gone. The tags that
    // describe the pixels and the colour profile (34675) stay, since the picture can't be shown
    // correctly without them.
    EXPECT_EQ(export_test::tiff_tags(read(folder / "a.tif")),
              (std::vector<std::uint16_t>{256, 257, 258, 259, 262, 273, 277, 278, 279, 282, 283, 296, 339, 34675}));
    // Copyright scope with nothing to write: no Exif either.
    options.metadata = MetadataOptions{MetadataScope::Copyright, true, "", ""};
    ASSERT_TRUE(encode_and_write(folder / "b.jpg", ramp8(8, 8), options, std::nullopt, {}));
    EXPECT_EQ(read(folder / "b.jpg")[3], 0xE0);
}

TEST(EncodeAndWrite, TheSourceIsNeverOverwrittenAndFailuresKeepOldFiles) {
    TempFolder folder;
    const auto source = make_source(folder);
    const Bytes original = read(source);
    ExportOptions options;
    // The output path equals the source path. The call has to fail before it writes, and the bytes
    // are compared afterwards to prove it.
    auto refused = encode_and_write(source, ramp8(8, 8), options, source, {});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message(), "the output is the source photo");
    EXPECT_EQ(read(source), original);

    const auto existing = folder / "old.jpg";
    test_support::write_bytes(existing, "old contents");
    // A watermark that can't be loaded makes the export fail at a stage where the file already at
    // the output path must still be untouched.
    options.watermark.kind = WatermarkKind::Graphic;
    options.watermark.graphic = folder / "missing.png";
    auto failed = encode_and_write(existing, ramp8(8, 8), options, source, {});
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().message(), "the watermark missing.png");
    EXPECT_EQ(test_support::read_bytes(existing), "old contents");

    // Back to the defaults: with the missing watermark still set, the next failures might not be
    // about the file format.
    options = ExportOptions{};
    test_support::write_bytes(folder / "old.webp", "old webp");
    auto webp = encode_and_write(folder / "old.webp", ramp8(8, 8), options, source, {});
    ASSERT_FALSE(webp);
    EXPECT_EQ(webp.error().message(), "unsupported export format .webp");
    EXPECT_EQ(test_support::read_bytes(folder / "old.webp"), "old webp");
    // The extension of "dot." is a single dot, so the message ends in just that. The call must not
    // create a file of this name either, as the count below shows.
    EXPECT_EQ(encode_and_write(folder / "dot.", ramp8(8, 8), options, source, {}).error().message(),
              "unsupported export format .");
    // Only the files we made are in the folder: no temporary file is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 3);
}

TEST(EncodeAndWrite, AnImageThatKeepsItsSizeIsNeverSharpened) {
    ExportOptions options;
    options.metadata.scope = MetadataScope::None;
    options.sharpening = ExportSharpening::High;
    const Image image = ramp8(40, 30);
    // Each of these leaves 40 × 30 as it is: no length, the present long edge, a longer one, the
    // same exact size and full size. Sharpening is on High all the while, so any use of it would
    // show in the samples.
    for (const auto& size : {ExportSize::long_edge(0), ExportSize::long_edge(40), ExportSize::long_edge(5000),
                             ExportSize::exact(40, 30), ExportSize::full()}) {
        options.size = size;
        // encode returns the bytes and writes no file, so the name serves only to choose the
        // format and no folder is needed.
        auto bytes = encode("x.png", image, options, std::nullopt, {});
        ASSERT_TRUE(bytes);
        const auto png = export_test::decode_png(*bytes);
        // Three samples per pixel: alpha is not written.
        ASSERT_EQ(png.samples.size(), std::size_t{40} * 30 * 3);
        for (std::size_t p = 0; p < std::size_t{40} * 30; ++p)
            for (int c = 0; c < 3; ++c) ASSERT_EQ(png.samples[p * 3 + c], image.as<std::uint8_t>()[p * 4 + c] * 257);
    }
}

TEST(EncodeAndWrite, TextWatermarkIsDrawnAtItsAnchor) {
    TempFolder folder;
    ExportOptions options;
    options.metadata.scope = MetadataScope::None;
    options.watermark.kind = WatermarkKind::Text;
    options.watermark.text = "WATERMARK";
    // Only size and opacity are set. The position is left at its default, which the checks below
    // expect to be the bottom right.
    options.watermark.placement.size = 0.2f;
    options.watermark.placement.opacity = 1.0f;
    Image black = Image::rgba8(200, 100, std::vector<std::uint8_t>(200 * 100 * 4, 0));
    // Index 3 and every fourth byte after it are alpha, so the picture is opaque black. Any
    // brightness found later can only come from the watermark.
    for (std::size_t i = 3; i < black.as<std::uint8_t>().size(); i += 4) black.as<std::uint8_t>()[i] = 255;
    ASSERT_TRUE(encode_and_write(folder / "w.png", black, options, std::nullopt, {}));
    const auto png = export_test::decode_png(read(folder / "w.png"));
    ASSERT_TRUE(png.ok);
    // Adds up the red samples of a rectangle whose right and bottom edges are excluded. Red alone
    // is enough as long as the mark isn't black.
    auto brightness = [&](std::uint32_t x0, std::uint32_t y0, std::uint32_t x1, std::uint32_t y1) {
        std::uint64_t sum = 0;
        for (std::uint32_t y = y0; y < y1; ++y)
            for (std::uint32_t x = x0; x < x1; ++x) sum += png.samples[(std::size_t{y} * 200 + x) * 3];
        return sum;
    };
    EXPECT_GT(brightness(100, 70, 200, 100), 0u);  // bottom right
    EXPECT_EQ(brightness(0, 0, 100, 50), 0u);
}

// RGBA rows go to the encoder as they are: alpha never reaches the file, and the bytes are those
// of the same pixels given as RGB or as 16 bits.
TEST(JpegEncode, EveryLayoutOfTheSamePixelsGivesTheSameFile) {
    constexpr std::uint32_t w = 61, h = 37;  // neither a multiple of a block nor of a batch of rows
    Image rgba = ramp8(w, h);
    auto& samples = rgba.as<std::uint8_t>();
    // Alpha gets varied values, 21 for the first pixel and 49 for the second. If alpha took any
    // part in the encoding, the file would differ from the one made from RGB.
    for (std::size_t i = 0; i < samples.size(); ++i)
        if (i % 4 == 3) samples[i] = static_cast<std::uint8_t>(i * 7);
    Image rgb = Image::blank(w, h, Layout::Rgb8);
    std::vector<std::uint16_t> wide(samples.size());
    for (std::size_t p = 0; p < std::size_t{w} * h; ++p)
        for (int c = 0; c < 3; ++c) rgb.as<std::uint8_t>()[p * 3 + c] = samples[p * 4 + c];
    // v × 257 turns back into v whether the encoder keeps the high byte or divides: 100 × 257 =
    // 25700, which is 100 × 256 + 100. The two depths can therefore give identical files.
    for (std::size_t i = 0; i < samples.size(); ++i) wide[i] = static_cast<std::uint16_t>(samples[i] * 257);
    const auto expected = encode_jpeg(rgb, 92, icc_profile(ProfileSpace::srgb));
    ASSERT_TRUE(expected.has_value());
    const std::pair<const char*, Image> layouts[] = {{"rgba8", rgba}, {"rgba16", Image::rgba16(w, h, wide)}};
    for (const auto& [name, image] : layouts) {
        const auto encoded = encode_jpeg(image, 92, icc_profile(ProfileSpace::srgb));
        ASSERT_TRUE(encoded.has_value());
        EXPECT_EQ(*encoded, *expected) << name;
    }
}

// Rows that arrive while the encoder runs: it waits for each and writes the file the finished
// image gives. Only the streamed kind of export is taken that way.
TEST(JpegEncode, RowsArrivingThroughTheGateGiveTheFinishedImagesFile) {
    constexpr std::uint32_t w = 48, h = 70;
    const Image finished = ramp8(w, h);
    const auto expected = encode_jpeg(finished, 90, {});
    ASSERT_TRUE(expected.has_value());
    // All zero at first, so a row that the encoder reads before it has arrived would change the
    // file.
    Image arriving = Image::rgba8(w, h, std::vector<std::uint8_t>(std::size_t{w} * h * 4));
    RowGate gate;
    std::thread producer([&] {
        const std::size_t row = std::size_t{w} * 4;
        // Seven rows at a time don't line up with the eight rows of a JPEG block, so the encoder
        // has to wait in the middle of blocks too.
        for (std::uint32_t y = 0; y < h; y += 7) {
            const std::uint32_t end = std::min(h, y + 7);
            std::copy_n(finished.as<std::uint8_t>().data() + y * row, (end - y) * row,
                        arriving.as<std::uint8_t>().data() + y * row);
            // The rows must be complete before the gate opens, or the encoder could read them
            // while they are being copied. The argument is the end of the finished rows, not
            // included: 7 after the first batch and 70 after the last.
            gate.open_to(end);
            // The pause gives the encoder time to catch up and really wait. The result must not
            // depend on it.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    const auto encoded = encode_jpeg(arriving, 90, {}, &gate);
    // Joined before the first ASSERT: a failing ASSERT leaves the function, and destroying a
    // thread that is still joinable ends the program. The thread also uses the local image and
    // gate by reference.
    producer.join();
    ASSERT_TRUE(encoded.has_value());
    EXPECT_EQ(*encoded, *expected);

    // Encoding during rendering is open to a JPEG at full size without a watermark. Each refusal
    // below breaks one of these conditions.
    ExportOptions options;
    EXPECT_TRUE(encodes_as_it_arrives("out.jpg", options));
    EXPECT_FALSE(encodes_as_it_arrives("out.tif", options));
    options.size.value = ExportSize::LongEdge{2000};
    EXPECT_FALSE(encodes_as_it_arrives("out.jpg", options));
    // Full size again, so that the watermark alone is the reason for the last refusal.
    options.size.value = ExportSize::Full{};
    options.watermark.kind = WatermarkKind::Text;
    EXPECT_FALSE(encodes_as_it_arrives("out.jpg", options));
}

}  // namespace encode_test
