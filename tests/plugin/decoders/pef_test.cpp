// Pentax PEF: decoding by compression, levels and white balance from the maker note, the lens
// record and the embedded JPEG preview at either offset base.
#include "brisco/decoders/pef.hpp"

#include "base/log.hpp"
#include "fixtures/codec_fixtures.hpp"
#include "fixtures/maker_builders.hpp"
#include "fixtures/raw_containers.hpp"
#include "maker_cameras.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>

namespace pef_test {

using namespace brisco;
using namespace brisco::decoders;
using fixtures::Field;
using fixtures::PefSpec;
using maker_test::cameras;
using maker_test::source;

// Builds tiny Pentax files in memory and checks what the decoder makes of them: samples, levels,
// metadata, previews or an error text. spec() describes a 4 x 2 image, a test changes the fields
// it cares about, open() turns the description into bytes and takes them through the TIFF reader
// into a decoder, and decode() goes on to the raw image. The source is kept beside the decoder
// because the later calls take it again. The string here is the log target under which the lens
// test looks for its message.
constexpr std::string_view TARGET = "brisco::decoders::pef";

// Strip byte i is i * 11 + 1, giving 1, 12, 23, 34 and so on, so a swapped or shifted byte shows
// up in the samples. The 8 pixels take 16 bytes as 16-bit words or 12 bytes when packed at 12
// bits.
PefSpec spec(std::uint16_t compression, std::size_t strip_bytes) {
    PefSpec s;
    s.model = "PENTAX K-T";
    s.width = 4;
    s.height = 2;
    s.compression = compression;
    for (std::size_t i = 0; i < strip_bytes; ++i) s.strip.push_back(static_cast<std::uint8_t>(i * 11 + 1));
    return s;
}

struct Opened {
    RawSource file;
    std::optional<PefDecoder> decoder;
};

// Uses EXPECT because googletest's ASSERT macros don't work in a function that returns a value. A
// failed create is reported with its message and leaves the optional empty.
Opened open(const PefSpec& s) {
    Opened o{source(fixtures::build_pef(s)), std::nullopt};
    Cursor cursor(o.file.bytes());
    auto tiff = formats::tiff::TiffReader::create(cursor, false);
    EXPECT_TRUE(tiff);
    auto d = PefDecoder::create(o.file, std::move(*tiff), cameras());
    EXPECT_TRUE(d) << d.error().message();
    if (d) o.decoder.emplace(std::move(*d));
    return o;
}

BriscoResult<RawImage> decode(const PefSpec& s) {
    auto o = open(s);
    return o.decoder->raw_image(o.file, {}, false);
}

// The marker replaces the message when decoding succeeded, so a text search fails with readable
// output instead of asking a good result for its error.
std::string error_of(const BriscoResult<RawImage>& r) { return r ? std::string("<decoded>") : r.error().message(); }

TEST(Pef, UncompressedAndPackedSamples) {
    auto s = spec(1, 16);
    auto img = decode(s);
    ASSERT_TRUE(img) << img.error().message();
    const auto& a = *img->data.integer();
    // The words are big-endian: bytes 1 and 12 give 1 << 8 | 12 = 268.
    for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(a[i], s.strip[2 * i] << 8 | s.strip[2 * i + 1]) << i;
    EXPECT_EQ(img->photometric.cfa.cfa.name, "RGGB");

    s = spec(32773, 12);
    img = decode(s);
    ASSERT_TRUE(img) << img.error().message();
    // Two samples share three bytes, high bits first: 1, 12, 23 give 1 << 4 | 0 = 16, then 12 << 8
    // | 23 = 3095.
    EXPECT_EQ((*img->data.integer())[0], s.strip[0] << 4 | s.strip[1] >> 4);
    EXPECT_EQ((*img->data.integer())[1], (s.strip[1] & 0x0F) << 8 | s.strip[2]);
}

TEST(Pef, CompressionsThisBuildCannotRead) {
    struct Case {
        std::uint16_t compression;
        std::optional<Field> table;
        std::string text;
    };
    // For 65535 the message depends on the table entry: absent, raw bytes, or a type that can't be
    // a table, which is then named.
    const Case cases[] = {
        {65535, std::nullopt, "Pentax Huffman-compressed raw data (the standard table) isn't decoded by this build"},
        {65535, Field::undefined({1, 2, 3, 4, 5, 6}),
         "Pentax Huffman-compressed raw data (the file's own table) isn't decoded by this build"},
        {65535, Field::short_({1, 2, 3}), "(a table of type SHORT)"},
        {32769, std::nullopt, "PEF: Don't know how to read compression 32769"},
        {7, std::nullopt, "PEF: Don't know how to read compression 7"},
    };
    for (const auto& c : cases) {
        auto s = spec(c.compression, 16);
        s.huffman_table = c.table;
        const auto r = decode(s);
        ASSERT_FALSE(r);
        EXPECT_TRUE(r.error().is_unsupported());
        EXPECT_NE(error_of(r).find(c.text), std::string::npos) << error_of(r);
    }
}

// A directory claiming no rows or no columns is refused with that reason, never by the black
// level measurement's internal check on an empty image.
TEST(Pef, EmptyImagesAreRefusedWithTheirSize) {
    // The strip keeps its 16 bytes, so only the claimed size can cause the refusal, and both
    // sample layouts must reach it.
    for (const auto& [width, height] : {std::pair<std::uint32_t, std::uint32_t>{4, 0}, {0, 2}})
        for (std::uint16_t compression : {1, 32773}) {
            auto s = spec(compression, 16);
            s.width = width;
            s.height = height;
            const auto r = decode(s);
            ASSERT_FALSE(r);
            ASSERT_TRUE(r.error().decoder_failed_value()) << error_of(r);
            EXPECT_EQ(r.error().decoder_failed_value()->text,
                      fmt::format("PEF: a raw image of {} x {} pixels holds no samples", width, height));
        }
}

TEST(Pef, LevelsFromTheMakerNote) {
    auto s = spec(1, 16);
    s.black = std::vector<std::uint16_t>{10, 20, 30, 40};
    s.wb = {{1000, 2000, 3000, 1500}};
    auto img = decode(s);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->blacklevel, Blacklevel::create(std::vector<std::uint32_t>{10, 20, 30, 40}, 2, 2, 1));
    // The values act as red, green, green, blue relative to the first green: 1000 / 2000 = 0.5,
    // the mean green 2500 / 2000 = 1.25, and 1500 / 2000 = 0.75.
    EXPECT_FLOAT_EQ(img->wb_coeffs[0], 0.5f);
    EXPECT_FLOAT_EQ(img->wb_coeffs[1], 1.25f);
    EXPECT_FLOAT_EQ(img->wb_coeffs[2], 0.75f);
    // NaN marks a missing coefficient and is unequal to itself, so it needs isnan rather than a
    // comparison.
    EXPECT_TRUE(std::isnan(img->wb_coeffs[3]));

    // Without the entry the white balance is unknown and the image still decodes.
    s.wb.reset();
    img = decode(s);
    ASSERT_TRUE(img);
    for (float v : img->wb_coeffs) EXPECT_TRUE(std::isnan(v));

    // A definition without a colour pattern: linear raw with a 1 x 1 level.
    s.model = "PENTAX K-L";
    img = decode(s);
    ASSERT_TRUE(img) << img.error().message();
    EXPECT_EQ(img->photometric.kind, RawPhotometricInterpretation::Kind::LinearRaw);
    // Four blacks are still in the file; with a single cell only the first, 10, is used.
    EXPECT_EQ(img->blacklevel, Blacklevel::create(std::vector<std::uint32_t>{10}, 1, 1, 1));

    // The same definition with a pattern in the file: a mosaic of that pattern, levels per cell.
    s.cfa_pattern = fixtures::exif_cfa_pattern(s.order, 2, 2, {2, 1, 1, 0});
    img = decode(s);
    ASSERT_TRUE(img) << img.error().message();
    EXPECT_EQ(img->photometric.kind, RawPhotometricInterpretation::Kind::Cfa);
    // In EXIF pattern codes 0 is red, 1 green and 2 blue, so 2, 1, 1, 0 reads as BGGR.
    EXPECT_EQ(img->photometric.cfa.cfa.name, "BGGR");
    EXPECT_EQ(img->blacklevel.width, 2u);
}

TEST(Pef, LensRecord) {
    for (const auto& [bytes, logged] : std::vector<std::pair<std::vector<std::uint8_t>, bool>>{
             {{2, 5}, false}, {{3, 5}, true}, {{3}, false}}) {
        auto s = spec(1, 16);
        s.lens_rec = Field::byte(bytes);
        auto o = open(s);
        // Capturing starts after open(), so the message has to come from raw_metadata itself.
        base::log::Capture log;
        auto meta = o.decoder->raw_metadata(o.file, {});
        ASSERT_TRUE(meta) << meta.error().message();
        EXPECT_EQ(meta->model, "K-T");
        EXPECT_EQ(log.contains(TARGET, "LensRec tag: [3, 5]"), logged);
    }
}

// One grey byte per pixel, which is why the preview test can expect exactly width * height bytes
// back.
std::vector<std::uint8_t> jpeg(std::uint32_t w, std::uint32_t h) {
    std::vector<std::uint8_t> grey(w * h);
    for (std::size_t i = 0; i < grey.size(); ++i) grey[i] = static_cast<std::uint8_t>(i * 3);
    return codec_fixtures::encode_jpeg(grey, w, h, 1);
}

TEST(Pef, PreviewAtEitherOffsetWithBorders) {
    struct Case {
        bool relative;
        std::optional<Field> borders;
        std::uint32_t w, h;
    };
    // The first two border bytes reduce the height and the last two the width: 1, 1, 2, 2 leaves
    // 16 - 4 = 12 by 8 - 2 = 6. With 10 + 10 beyond 16, the width is 16 - 10 = 6. Borders of type
    // SHORT are ignored.
    const Case cases[] = {
        {true, std::nullopt, 16, 8},
        {false, std::nullopt, 16, 8},
        {true, Field::byte({1, 1, 2, 2}), 12, 6},
        {true, Field::byte({0, 0, 0, 0}), 16, 8},
        // left + right beyond the width: from the left border to the right edge.
        {true, Field::byte({0, 0, 10, 10}), 6, 8},
        {true, Field::short_({1, 1, 2, 2}), 16, 8},
    };
    for (const auto& c : cases) {
        auto s = spec(1, 16);
        s.preview = jpeg(16, 8);
        s.preview_relative = c.relative;
        s.borders = c.borders;
        auto o = open(s);
        auto preview = o.decoder->preview_image(o.file, {});
        ASSERT_TRUE(preview) << preview.error().message();
        ASSERT_TRUE(*preview);
        EXPECT_EQ((*preview)->width, c.w);
        EXPECT_EQ((*preview)->height, c.h);
        EXPECT_EQ(std::get<std::vector<std::uint8_t>>((*preview)->pixels).size(), std::size_t(c.w) * c.h);
    }

    auto s = spec(1, 16);
    s.preview = jpeg(16, 8);
    auto o = open(s);
    // Asked to ignore previews, and a file without the entries.
    EXPECT_FALSE(*o.decoder->preview_image(o.file, RawDecodeParams{1}));
    // Having no preview is a success that holds an empty optional; unreadable preview bytes,
    // tested below, are an error.
    auto none = open(spec(1, 16));
    EXPECT_FALSE(*none.decoder->preview_image(none.file, {}));

    // Bytes that are no JPEG at either offset.
    s.preview = std::vector<std::uint8_t>(64, 0x42);
    auto bad = open(s);
    auto r = bad.decoder->preview_image(bad.file, {});
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().message().find("Failed to read JPEG: "), std::string::npos) << r.error().message();
}

TEST(Pef, FormatDumpCopiesTheStructure) {
    auto o = open(spec(1, 16));
    auto dump = o.decoder->format_dump();
    ASSERT_TRUE(dump);
    EXPECT_EQ(dump->format, FormatHint::Pef);
    EXPECT_EQ(dump->ifds.size(), 1u);
    EXPECT_EQ(o.decoder->format_hint(), FormatHint::Pef);
}

}  // namespace pef_test
