/*
 * Checks how export options are read from JSON and written back. Two helpers wrap the reader and
 * the writer, so that a test goes from text to options, or the other way, in one call. The tests
 * pin the defaults, the exact written text, which input is refused and with what message, and
 * which values survive a round trip. The last test ties the names used in code to the spellings
 * used in the JSON.
 */
#include "app/settings/export_options_json.hpp"
#include "app/settings/value_names.hpp"
#include "records/json/text_reader.hpp"
#include "records/json/writer.hpp"

#include <gtest/gtest.h>

#include "support/case_name.hpp"

#include <cmath>
#include <limits>

namespace export_options_test {

using namespace vantrel::settings;
namespace json = vantrel_core::json;

// Reads one record and then asks the reader to finish, so a problem after the record also makes
// the read fail. The first error wins: finish isn't called when the record itself was refused.
json::Result<ExportOptions> read(std::string_view text) {
    json::TextReader in(text);
    auto options = read_export_options(in);
    if (!options) return options;
    // The error is wrapped again because finish returns a different result type. The options read
    // so far are dropped.
    if (auto end = in.finish(); !end) return std::unexpected(end.error());
    return options;
}

// Compact is the default because the test of the written text compares it character by character.
// Pretty is there for the round trip of the sizes.
std::string write(const ExportOptions& options, json::Style style = json::Style::Compact) {
    json::Writer out(style);
    write_export_options(out, options);
    return out.take();
}

// No key is required. The values are also spelled out one by one, since a comparison with
// defaults() alone would still pass if a default were changed by mistake.
TEST(ExportOptions, EmptyObjectReadsAsTheDefaults) {
    auto options = read("{}");
    ASSERT_TRUE(options) << options.error().message();
    EXPECT_EQ(*options, ExportOptions::defaults());
    EXPECT_EQ(options->space, OutputSpace::Srgb);
    EXPECT_EQ(options->jpeg_quality, 95);
    EXPECT_EQ(options->size, ExportSize::full());
    EXPECT_EQ(options->sharpening, ExportSharpening::Off);
    EXPECT_EQ(options->metadata.scope, MetadataScope::All);
    EXPECT_TRUE(options->metadata.location);
    EXPECT_EQ(options->watermark.kind, WatermarkKind::None);
    EXPECT_EQ(options->watermark.font, "Inter");
    EXPECT_EQ(options->watermark.placement.anchor, WatermarkAnchor::BottomRight);
    // The f suffix matters: 0.05 as a double isn't equal to the float nearest to it, so the
    // comparison would fail without it.
    EXPECT_EQ(options->watermark.placement.size, 0.05f);
    EXPECT_EQ(options->watermark.placement.inset, 0.03f);
    EXPECT_EQ(options->watermark.placement.opacity, 0.8f);
    EXPECT_EQ(options->naming, "{name}");
    EXPECT_EQ(options->format, ExportFormat::Jpeg);
}

TEST(ExportOptions, DefaultsWriteEveryKeyInOrder) {
    // Pins the order of the keys as well as the values. Floats are written in short form, 0.05 and
    // not the longer digits of the stored float, and a whole one keeps its decimal, 0.0. A missing
    // graphic is written as null, not left out.
    EXPECT_EQ(write(ExportOptions::defaults()),
              R"({"space":"srgb","jpeg_quality":95,"size":"full","sharpening":"off",)"
              R"("metadata":{"scope":"all","location":true,"artist":"","copyright":""},)"
              R"("watermark":{"kind":"none","text":"","font":"Inter","bold":false,"vertical":false,)"
              R"("letter_spacing":0.0,"color":"white","graphic":null,)"
              R"("placement":{"anchor":"bottom-right","size":0.05,"inset":0.03,"opacity":0.8}},)"
              R"("naming":"{name}","format":"jpeg"})");
}

// A missing key keeps its default at each level: beside format, inside metadata and inside
// watermark. Naming one key of a nested object must not reset its neighbours.
TEST(ExportOptions, PartialRecordsKeepTheirOtherDefaults) {
    auto format = read(R"({"format": "png"})");
    ASSERT_TRUE(format);
    ExportOptions png = ExportOptions::defaults();
    png.format = ExportFormat::Png;
    // Comparing the whole record also catches a read that changes something besides the format.
    EXPECT_EQ(*format, png);

    auto metadata = read(R"({"metadata": {"scope": "copyright"}})");
    ASSERT_TRUE(metadata);
    EXPECT_EQ(metadata->metadata.scope, MetadataScope::Copyright);
    EXPECT_TRUE(metadata->metadata.location);
    EXPECT_EQ(metadata->metadata.artist, "");

    auto watermark = read(R"({"watermark": {"kind": "text"}})");
    ASSERT_TRUE(watermark);
    // Built by its own constructor and not taken from defaults(), so this passes only while the
    // two agree on the watermark.
    Watermark expected;
    expected.kind = WatermarkKind::Text;
    EXPECT_EQ(watermark->watermark, expected);
}

// The message is looked at only for input that is refused. The JSON text also serves to name the
// test.
struct ReadCase {
    std::string_view json;
    bool ok;
    std::string_view message;  // part of the error message, or empty
};

class ExportRead : public testing::TestWithParam<ReadCase> {};

TEST_P(ExportRead, Case) {
    const auto& c = GetParam();
    auto options = read(c.json);
    // The error may be asked for only when there is no value, so the conditional guards the
    // streamed text too.
    EXPECT_EQ(options.has_value(), c.ok) << c.json << (options ? "" : " → " + options.error().message());
    // A refused row with an empty message checks the refusal and leaves its wording open.
    if (!options && !c.message.empty()) {
        EXPECT_NE(options.error().message().find(c.message), std::string::npos) << options.error().message();
    }
}

// Names are case-sensitive, and a repeated key is refused, but an unknown key is skipped with
// whatever it holds, such as the nested list under depth. A size that carries numbers must be an
// object, so the bare word long-edge fails, while full may be a word or an object holding null.
// The quality must be an integer that fits in 8 bits: 255 passes, 256 and -1 don't, and 95.0 fails
// for its type although its value would fit. Accepted rows check just that the read succeeds, not
// what it stored.
INSTANTIATE_TEST_SUITE_P(
    Table, ExportRead,
    testing::Values(
        ReadCase{R"({"size": {"long-edge": 2048}})", true, ""},
        ReadCase{R"({"size": "long-edge"})", false, "invalid type: unit variant"},
        ReadCase{R"({"size": "exact"})", false, "invalid type: unit variant"},
        ReadCase{R"({"size": {"exact": {"width": 1080}}})", false, "missing field `height`"},
        ReadCase{R"({"size": {"exact": {"width": 1080, "height": 1350, "depth": [1, {"a": 2}]}}})", true, ""},
        ReadCase{R"({"size": "half"})", false, "unknown variant `half`, expected one of `full`, `long-edge`, `exact`"},
        ReadCase{R"({"size": {"long-edge": 10, "exact": {}}})", false, ""},
        ReadCase{R"({"size": {"long-edge": -1}})", false, ""},
        ReadCase{R"({"size": {"full": null}})", true, ""},
        ReadCase{R"({"size": 3})", false, ""},
        ReadCase{R"({"jpeg_quality": 255})", true, ""},
        ReadCase{R"({"jpeg_quality": 256})", false, "invalid value: integer `256`"},
        ReadCase{R"({"jpeg_quality": -1})", false, "invalid value: integer `-1`"},
        ReadCase{R"({"jpeg_quality": 95.0})", false, "invalid type: floating point"},
        ReadCase{R"({"jpeg_quality": 1e2})", false, ""},
        ReadCase{R"({"sharpening": "standard"})", true, ""},
        ReadCase{R"({"sharpening": "Standard"})", false, "unknown variant `Standard`"},
        ReadCase{R"({"space": "display-p3"})", true, ""},
        ReadCase{R"({"space": "DISPLAY-P3"})", false, "expected `srgb` or `display-p3`"},
        ReadCase{R"({"space": {"display-p3": null}})", true, ""},
        ReadCase{R"({"space": null})", false, ""},
        ReadCase{R"({"format": "png", "format": "tiff"})", false, "duplicate field `format`"},
        ReadCase{R"({"colour": "blue", "format": "png"})", true, ""},
        ReadCase{R"({"watermark": {"graphic": null}})", true, ""},
        ReadCase{R"({"watermark": {"graphic": ""}})", true, ""},
        ReadCase{R"({"watermark": {"graphic": 1}})", false, "invalid type"},
        ReadCase{R"({"watermark": {"placement": {"anchor": "middle"}}})", false, "unknown variant `middle`"},
        ReadCase{R"({"watermark": {"bold": "yes"}})", false, "invalid type: string \"yes\", expected a boolean"},
        ReadCase{R"({"metadata": []})", false, "invalid type"},
        ReadCase{R"({"naming": ""})", true, ""},
        ReadCase{R"([])", false, "invalid type"},
        ReadCase{R"("full")", false, "invalid type"}),
    [](const auto& info) { return test_support::case_name(info.index, info.param.json); });

// Reading doesn't clamp: an opacity of 2 and a spacing of -1 arrive unchanged, and integers are
// accepted where a float is stored.
TEST(ExportOptions, NumbersReadAsTheyStand) {
    auto options = read(R"({"watermark": {"letter_spacing": -1, "placement": {"opacity": 2, "inset": 0}}})");
    ASSERT_TRUE(options);
    EXPECT_EQ(options->watermark.letter_spacing, -1.0f);
    EXPECT_EQ(options->watermark.placement.opacity, 2.0f);
    EXPECT_EQ(options->watermark.placement.inset, 0.0f);
    auto size = read(R"({"size": {"long-edge": 2048}})");
    ASSERT_TRUE(size);
    EXPECT_EQ(size->size, ExportSize::long_edge(2048));
    // The height comes first here, so the fields must be matched by name: the result is still 1080
    // wide and 1350 high.
    auto exact = read(R"({"size": {"exact": {"height": 1350, "width": 1080}}})");
    ASSERT_TRUE(exact);
    EXPECT_EQ(exact->size, ExportSize::exact(1080, 1350));
    auto quality = read(R"({"jpeg_quality": 0})");
    ASSERT_TRUE(quality);
    EXPECT_EQ(quality->jpeg_quality, 0);
}

// JSON has no form for NaN or infinity, so the writer must put a finite number in their place or
// the text couldn't be read again. NaN comes back as 0, and an infinity as the largest float of
// the same sign.
TEST(ExportOptions, FloatsThatAreNotFiniteStillReadBack) {
    ExportOptions options;
    options.watermark.letter_spacing = std::numeric_limits<float>::quiet_NaN();
    options.watermark.placement.size = std::numeric_limits<float>::infinity();
    options.watermark.placement.inset = -std::numeric_limits<float>::infinity();
    // The written text is a temporary that lives until the end of this statement. The reader may
    // look at it through a view, but the options mustn't keep a view into it.
    auto back = read(write(options));
    ASSERT_TRUE(back) << back.error().message();
    EXPECT_EQ(back->watermark.letter_spacing, 0.0f);
    EXPECT_EQ(back->watermark.placement.size, std::numeric_limits<float>::max());
    EXPECT_EQ(back->watermark.placement.inset, -std::numeric_limits<float>::max());
    // Beyond the 32-bit range a number reads as an infinity, which writes back readable.
    auto huge = read(R"({"watermark": {"placement": {"opacity": 1e39}}})");
    // The largest float is about 3.4e38, so 1e39 is a valid number in JSON that doesn't fit. It is
    // accepted, not refused.
    ASSERT_TRUE(huge);
    EXPECT_TRUE(std::isinf(huge->watermark.placement.opacity));
    EXPECT_TRUE(read(write(*huge)));
}

// 0 and 4294967295 are the two ends of the unsigned 32-bit range for the long edge, so a detour
// through a signed or floating type would show here.
TEST(ExportOptions, EverySizeFormRoundTrips) {
    for (const auto& size : {ExportSize::full(), ExportSize::long_edge(0), ExportSize::long_edge(4294967295u),
                             ExportSize::exact(1080, 1350)}) {
        ExportOptions options;
        options.size = size;
        // Pretty style, where the other tests write Compact, so the reader is tried on both
        // layouts.
        auto back = read(write(options, json::Style::Pretty));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->size, size);
    }
}

// The same spellings appear in the JSON tests above, so renaming a value here would also change
// which files can be read.
TEST(ExportOptions, ValueNamesAreTheFileForms) {
    EXPECT_EQ(value_name(WatermarkAnchor::TopLeft), "top-left");
    EXPECT_EQ(value_name(WatermarkAnchor::BottomRight), "bottom-right");
    // Adding or removing an anchor means changing this number.
    EXPECT_EQ(value_names<WatermarkAnchor>().size(), 9u);
    EXPECT_EQ(parse_value<ExportFormat>("tiff"), ExportFormat::Tiff);
    // An unknown spelling gives no value, and a difference in case is enough for that.
    EXPECT_EQ(parse_value<ExportFormat>("TIFF"), std::nullopt);
    EXPECT_EQ(value_name(MetadataScope::Copyright), "copyright");
}

}  // namespace export_options_test
