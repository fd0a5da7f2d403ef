// Olympus ORF: the sample layout chosen by strip size, levels, white balance, crop, the
// high-resolution definition and the lens identification.
#include "brisco/decoders/orf.hpp"

#include "base/log.hpp"
#include "fixtures/maker_builders.hpp"
#include "fixtures/raw_containers.hpp"
#include "maker_cameras.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace orf_test {

using namespace brisco;
using namespace brisco::decoders;
using fixtures::Field;
using fixtures::OrfSpec;
using maker_test::cameras;
using maker_test::source;

// The log target of the decoder's messages. Several tests learn which path was taken from these
// lines, since the decoded image doesn't tell.
constexpr std::string_view TARGET = "brisco::decoders::orf";

// Builds an E-T1 file whose strip has the given size, independent of width and height, because
// that size is what chooses the layout. The bytes follow a repeating i * 13 pattern. The
// multipliers give red 512 / 256 = 2.0 and blue 384 / 256 = 1.5.
OrfSpec spec(std::uint32_t width, std::uint32_t height, std::size_t strip_bytes) {
    OrfSpec s;
    s.model = "E-T1";
    s.width = width;
    s.height = height;
    s.strip.assign(strip_bytes, 0);
    for (std::size_t i = 0; i < strip_bytes; ++i) s.strip[i] = static_cast<std::uint8_t>(i * 13);
    s.red_mul = 512;
    s.blue_mul = 384;
    return s;
}

// Parses the TIFF and creates the ORF decoder directly, without the registry's format detection,
// and against the test cameras.
BriscoResult<OrfDecoder> decoder_of(const RawSource& file) {
    Cursor cursor(file.bytes());
    auto tiff = formats::tiff::TiffReader::create(cursor, false);
    EXPECT_TRUE(tiff) << tiff.error().message();
    return OrfDecoder::create(file, std::move(*tiff), cameras());
}

// A failure to create the decoder and a failure to decode come back through the same result, so a
// test can check either message with error_of().
BriscoResult<RawImage> decode(const OrfSpec& s, bool dummy = false) {
    const auto file = source(fixtures::build_orf(s));
    auto decoder = decoder_of(file);
    if (!decoder) return std::unexpected(decoder.error());
    return decoder->raw_image(file, {}, dummy);
}

// The placeholder for success contains none of the expected messages, so a decode that should have
// failed shows up as a failed search.
std::string error_of(const BriscoResult<RawImage>& r) { return r ? std::string("<decoded>") : r.error().message(); }

// A definition without a pattern takes the one the file records; one with a pattern keeps its own.
TEST(Orf, PatternFromTheFileWhenTheDefinitionHasNone) {
    struct Case {
        std::string model;
        std::optional<std::vector<std::uint8_t>> file;  // EXIF CFAPattern colours, 2 x 2
        fixtures::Order order;
        std::string want;                               // the pattern, or the failure
    };
    const std::string neither = "Failed to decode image, possibly corrupt image: Olympus E-T0: neither the camera "
                                "definition nor the file holds a colour filter pattern";
    // The EXIF colour codes are 0 for red, 1 for green and 2 for blue, read row by row: 1, 0, 2, 1
    // is GRBG and 2, 1, 1, 0 is BGGR.
    const Case cases[] = {
        {"E-T0", std::vector<std::uint8_t>{1, 0, 2, 1}, fixtures::Order::Little, "GRBG"},
        {"E-T0", std::vector<std::uint8_t>{2, 1, 1, 0}, fixtures::Order::Big, "BGGR"},
        {"E-T0", std::nullopt, fixtures::Order::Little, neither},
        // Colour 6 (white) has no place in a sensor layout here: as good as no pattern.
        {"E-T0", std::vector<std::uint8_t>{6, 1, 1, 2}, fixtures::Order::Little, neither},
        {"E-T1", std::vector<std::uint8_t>{1, 0, 2, 1}, fixtures::Order::Little, "RGGB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model + " " + c.want);
        auto s = spec(20, 2, 80);
        s.model = c.model;
        s.order = c.order;
        s.black = {{64, 64, 64, 64}};
        if (c.file) s.cfa_pattern = fixtures::exif_cfa_pattern(c.order, 2, 2, *c.file);
        auto img = decode(s);
        // A 2 x 2 pattern has four letters, so a longer expectation is an error message.
        if (c.want.size() > 4) {
            EXPECT_EQ(error_of(img), c.want);
            continue;
        }
        ASSERT_TRUE(img) << img.error().message();
        EXPECT_EQ(img->photometric.cfa.cfa.name, c.want);
    }
}

// The sizes sit on both sides of each limit: 80 against 79, 64 against 63, 60 against 59. The
// control threshold counts 16 bytes for each whole group of ten pixels: 40 / 10 * 16 = 64, while
// 15 pixels hold one whole group and give 16. Byte order matters for the rows at two bytes per
// pixel, where it selects the little- or big-endian unpacker.
TEST(Orf, StripSizeChoosesTheLayout) {
    struct Case {
        std::uint32_t w, h;
        std::size_t size;
        fixtures::Order order;
        std::string line;
    };
    using fixtures::Order;
    // 20 x 2: 2n = 80, the control threshold 64, packed 12-bit 60. 5 x 3: the threshold is 16, not 24.
    const Case cases[] = {
        {20, 2, 80, Order::Little, "ORF: decompress_12le_unpacked_left_aligned"},
        {20, 2, 80, Order::Big, "ORF: decompress_12be_unpacked_left_aligned"},
        {20, 2, 79, Order::Little, "ORF: decompress_12le_wcontrol"},
        {20, 2, 64, Order::Little, "ORF: decompress_12le_wcontrol"},
        {20, 2, 63, Order::Little, "ORF: decompress_12be_msb32"},
        {20, 2, 60, Order::Little, "ORF: decompress_12be_msb32"},
        {20, 2, 59, Order::Little, "ORF: fallback to decode_compressed"},
        {5, 3, 16, Order::Little, "ORF: decompress_12le_wcontrol"},
        {5, 3, 15, Order::Little, "ORF: fallback to decode_compressed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line + " " + std::to_string(c.size));
        base::log::Capture log;
        auto s = spec(c.w, c.h, c.size);
        s.order = c.order;
        (void)decode(s, true);
        // The logged choice alone is checked; whether the decode then succeeds is of no interest
        // here, so its result is dropped.
        EXPECT_TRUE(log.contains(TARGET, c.line));
    }
}

TEST(Orf, UnpackedSamplesDecode) {
    auto s = spec(20, 2, 80);
    for (std::size_t i = 0; i < 40; ++i) {
        // Left-aligned means the 12-bit value fills the upper bits of a 16-bit word. For i = 1, 97
        // becomes 0x0610, stored as 10 06. The largest value, 39 * 97 = 3783, still fits in 12
        // bits, so nothing is lost in the shift.
        const std::uint16_t word = static_cast<std::uint16_t>((i * 97) << 4);
        s.strip[2 * i] = static_cast<std::uint8_t>(word);
        s.strip[2 * i + 1] = static_cast<std::uint8_t>(word >> 8);
    }
    auto img = decode(s);
    ASSERT_TRUE(img) << img.error().message();
    ASSERT_EQ(img->width, 20u);
    ASSERT_EQ(img->height, 2u);
    const auto& samples = *img->data.integer();
    for (std::size_t i = 0; i < 40; ++i) EXPECT_EQ(samples[i], (i * 97) & 0xFFF) << i;
    EXPECT_EQ(img->photometric.cfa.cfa.name, "RGGB");
}

TEST(Orf, CompressedDataIsUnsupported) {
    // 40 bytes for 40 pixels is below the 60 that packed 12-bit samples need, which leaves
    // compression as the remaining reading.
    const auto r = decode(spec(20, 2, 40));
    ASSERT_FALSE(r);
    // The error's kind matters as well as its text, since the C interface gives an unsupported
    // codec a code of its own.
    EXPECT_TRUE(r.error().is_unsupported());
    EXPECT_NE(error_of(r).find("Olympus compressed raw data (12-bit) isn't decoded by this build"), std::string::npos);
}

TEST(Orf, InterlacedFieldsStayInsideTheFile) {
    // 20 x 2 at 60 bytes: the second field is read from the first 2048-byte boundary, 2078 bytes.
    auto s = spec(20, 2, 60);
    // E-T2 carries the "interlaced" hint. Each field is one row of 20 * 12 / 8 = 30 bytes, so the
    // second one ends at 2048 + 30 = 2078.
    s.model = "E-T2";
    const auto short_file = decode(s);
    EXPECT_NE(error_of(short_file).find("+2078 is behind EOF"), std::string::npos) << error_of(short_file);
    // With these extra bytes the file reaches past 2078 and the same strip decodes.
    s.trailing = 2100;
    base::log::Capture log;
    const auto img = decode(s);
    ASSERT_TRUE(img) << img.error().message();
    EXPECT_TRUE(log.contains(TARGET, "ORF: decompress_12be_interlaced"));
}

TEST(Orf, HostileSizesStayInsideTheFile) {
    // Strip counts summing past the file: refused before anything is unpacked.
    auto s = spec(20, 2, 80);
    // The two counts add up to 8589934590, which doesn't fit in 32 bits. A 32-bit sum would wrap
    // to 4294967294, so the number in the message proves that the sum is taken in a wider type.
    s.strip_byte_counts = Field::long_({0xFFFFFFFFu, 0xFFFFFFFFu});
    EXPECT_NE(error_of(decode(s)).find("+8589934590 is behind EOF"), std::string::npos) << error_of(decode(s));
    // Dimensions far beyond the data: a layout's length check or the pixel cap, never a read.
    s = spec(65535, 65535, 80);
    EXPECT_FALSE(decode(s));
    // A dummy decode has to refuse the size too: 65535 x 65535 is over four billion pixels.
    EXPECT_NE(error_of(decode(s, true)).find("too large"), std::string::npos) << error_of(decode(s, true));
    s = spec(4000, 3000, 80);
    // 4000 * 3000 * 12 / 8 is exactly 18000000, so the claimed count suits the packed layout
    // although the strip holds 80 bytes. The range must be checked against the file, not against
    // the count.
    s.strip_byte_counts = Field::long_({18000000});
    EXPECT_NE(error_of(decode(s)).find("behind EOF"), std::string::npos);
}

TEST(Orf, BitDepthScalesBlackAndWhite) {
    auto s = spec(20, 2, 80);
    s.black = {{10, 20, 30, 40}};
    base::log::Capture log;
    auto twelve = decode(s);
    ASSERT_TRUE(twelve) << twelve.error().message();
    EXPECT_TRUE(log.contains(TARGET, "No bps found, fallback to 12"));
    EXPECT_EQ(twelve->blacklevel, Blacklevel::create(std::vector<std::uint32_t>{10, 20, 30, 40}, 2, 2, 1));
    EXPECT_EQ(twelve->whitelevel.levels, std::vector<std::uint32_t>{4095});

    // Levels are given for 12 bits and scaled to the file's depth: 14 bits means a factor of 4, so
    // black 10 becomes 40 and white 4095 becomes 16380. Without the tag the depth is 12 and the
    // factor 1.
    s.valid_bits = 14;
    auto fourteen = decode(s);
    ASSERT_TRUE(fourteen) << fourteen.error().message();
    EXPECT_EQ(fourteen->blacklevel, Blacklevel::create(std::vector<std::uint32_t>{40, 80, 120, 160}, 2, 2, 1));
    EXPECT_EQ(fourteen->whitelevel.levels, std::vector<std::uint32_t>{4095 * 4});
}

TEST(Orf, WhiteBalanceSources) {
    auto s = spec(20, 2, 80);
    auto img = decode(s);
    ASSERT_TRUE(img);
    EXPECT_FLOAT_EQ(img->wb_coeffs[0], 2.0f);
    EXPECT_FLOAT_EQ(img->wb_coeffs[1], 1.0f);
    EXPECT_FLOAT_EQ(img->wb_coeffs[2], 1.5f);
    EXPECT_TRUE(std::isnan(img->wb_coeffs[3]));

    // A red multiplier alone: the image-processing levels count.
    s.blue_mul.reset();
    // The black levels keep the image-processing directory in the file once wb_rb is dropped
    // below. The error is then a missing tag, and it becomes a missing directory when they go too.
    s.black = {{0, 0, 0, 0}};
    s.wb_rb = {{128, 640}};
    img = decode(s);
    ASSERT_TRUE(img) << img.error().message();
    EXPECT_FLOAT_EQ(img->wb_coeffs[0], 0.5f);
    EXPECT_FLOAT_EQ(img->wb_coeffs[2], 2.5f);

    s.wb_rb.reset();
    EXPECT_NE(error_of(decode(s)).find("Couldn't find tag OrfImageProcessing::WB_RBLevels"), std::string::npos);
    s.black.reset();
    EXPECT_NE(error_of(decode(s)).find("ORF: Couldn't find ImgProc IFD"), std::string::npos);
}

TEST(Orf, CropFromTheMakerNote) {
    auto s = spec(20, 2, 80);
    // The order is left, top, width, height.
    s.crop = {{2, 0, 16, 2}};
    auto img = decode(s);
    ASSERT_TRUE(img);
    ASSERT_TRUE(img->crop_area);
    EXPECT_EQ(*img->crop_area, (Rect{Point{2, 0}, Dim2{16, 2}}));

    // A crop beyond the samples is not handed on.
    s.crop = {{8, 0, 16, 2}};
    img = decode(s);
    ASSERT_TRUE(img);
    EXPECT_FALSE(img->crop_area);

    s.crop.reset();
    // A left edge alone is treated differently from a crop that is out of range: once it is
    // present the other values are required, and the decode fails.
    s.more_processing = {{0x0612, Field::short_({2})}};
    EXPECT_NE(error_of(decode(s)).find("Couldn't find tag OrfImageProcessing::CropTop"), std::string::npos);
}

TEST(Orf, HighResolutionDefinition) {
    // Width 40 reaches E-T1's highres_width: its levels from the "highres" mode, its pattern not.
    auto img = decode(spec(40, 2, 160));
    ASSERT_TRUE(img) << img.error().message();
    EXPECT_EQ(img->camera.mode, "highres");
    EXPECT_EQ(img->whitelevel.levels, std::vector<std::uint32_t>{3000});
    EXPECT_EQ(img->photometric.cfa.cfa.name, "RGGB");
    // Below it the default definition.
    img = decode(spec(39, 2, 156));
    ASSERT_TRUE(img);
    EXPECT_EQ(img->camera.mode, "");

    // A camera with no "highres" definition fails the decode.
    auto s = spec(20, 2, 80);
    // E-T3's limit is 20, equal to this width, so the limit itself already counts as high
    // resolution.
    s.model = "E-T3";
    const auto r = decode(s);
    EXPECT_NE(error_of(r).find("Unknown camera"), std::string::npos) << error_of(r);
    EXPECT_NE(error_of(r).find("mode: 'highres'"), std::string::npos);
}

TEST(Orf, MissingPiecesFailClearly) {
    auto s = spec(20, 2, 80);
    // The model E-T1 is known, but under another make; both must match. The lookup happens when
    // the decoder is created.
    s.make = "OLYMPUS CORPORATION";
    const auto file = source(fixtures::build_orf(s));
    EXPECT_NE(decoder_of(file).error().message().find("Unknown camera"), std::string::npos);

    // A TIFF without a maker note.
    fixtures::Dir root;
    root.add(0x010F, Field::ascii("OLYMPUS IMAGING CORP.")).add(0x0110, Field::ascii("E-T1"));
    const auto plain = source(fixtures::TiffFile{fixtures::Order::Little, 42, {root}}.build().bytes);
    EXPECT_EQ(decoder_of(plain).error().message(),
              "Failed to decode image, possibly corrupt image: ORF makernote not found");
}

TEST(Orf, LensIdentification) {
    struct Case {
        std::string name;
        bool equipment;
        std::optional<Field> lens_type;
        std::vector<std::string> lines;
    };
    // The composite ID is made from bytes 0, 2 and 3: 00 99 10 21 gives "00 10 21", with the
    // second byte skipped. Three bytes are therefore too few. The same data typed UNDEFINED
    // instead of BYTE is handled as if the tag were absent.
    const Case cases[] = {
        {"no equipment", false, std::nullopt, {"No lens data found"}},
        {"no LensType", true, std::nullopt,
         {"Camera settings in makernote not found, no lens data available", "No lens data found"}},
        {"UNDEFINED", true, Field::undefined({0, 1, 0x10, 0x21}),
         {"Camera settings in makernote not found, no lens data available", "No lens data found"}},
        {"short BYTE", true, Field::byte({0, 1, 0x10}), {"No lens data found"}},
        {"BYTE", true, Field::byte({0x00, 0x99, 0x10, 0x21, 0, 0}), {"ORF lens composite ID: 00 10 21"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = spec(20, 2, 80);
        s.equipment = c.equipment;
        s.lens_type = c.lens_type;
        s.focal_length = Field::short_({12, 40});
        const auto file = source(fixtures::build_orf(s));
        auto decoder = decoder_of(file);
        ASSERT_TRUE(decoder) << decoder.error().message();
        // Capturing starts after the decoder is created, so the expected lines must come from
        // reading the metadata.
        base::log::Capture log;
        auto meta = decoder->raw_metadata(file, {});
        ASSERT_TRUE(meta) << meta.error().message();
        // The names are the definition's display names, not the "OLYMPUS IMAGING CORP." that the
        // row matches on.
        EXPECT_EQ(meta->make, "Olympus");
        EXPECT_EQ(meta->model, "E-T1");
        for (const auto& line : c.lines) EXPECT_TRUE(log.contains(TARGET, line)) << line;
    }
}

}  // namespace orf_test
