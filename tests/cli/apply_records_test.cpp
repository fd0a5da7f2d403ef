/*
 * Checks how parsed apply arguments turn into export options, a watermark, metadata options and a
 * default look, and how the report lines after an export are worded. The option tests go through
 * parse_apply, which feeds the real parser, and hand the resulting Apply to the conversion under
 * test. The tests of durations, summary line and sensor line build their input by hand and call
 * the formatters directly.
 */
#include "cli/apply_records.hpp"

#include <gtest/gtest.h>

#include "cli/parse.hpp"

namespace tavik {
namespace apply_records_test {

namespace records = vantrel_core::options;
using vantrel_core::look::DefaultLook;
using namespace std::chrono_literals;

// Through the real declaration, so that its defaults are the ones tested.
Apply parse_apply(std::vector<std::string> args) {
    // Supplies the subcommand and both required values, so a case lists nothing but the options it
    // is about.
    args.insert(args.begin(), {"tavik", "apply", "in.jpg", "-o", "out.jpg"});
    auto parsed = parse_arguments(args);
    // A refused command line is recorded as a failure with the parser's message, and an empty
    // Apply goes back. Without this branch the std::get below would throw and hide that message.
    if (auto* exit = std::get_if<Exit>(&parsed)) {
        ADD_FAILURE() << exit->err;
        return {};
    }
    return std::get<Apply>(std::get<Cli>(parsed));
}

TEST(ApplyRecords, DefaultsGiveTheDefaultExportOptionsButForTheWatermarkPlacement) {
    const auto options = export_options(parse_apply({}));
    EXPECT_EQ(options, records::ExportOptions::defaults());
    // Equality with defaults() would still hold if the declaration and defaults() changed
    // together, so the main values are pinned here as well.
    EXPECT_EQ(options.jpeg_quality, 95);
    EXPECT_EQ(options.size, records::ExportSize::full());
    EXPECT_EQ(options.watermark.kind, records::WatermarkKind::None);
    EXPECT_EQ(default_look(parse_apply({})), DefaultLook::camera());
}

// The parser admits 1 to 100 only (its own test); those reach the export as given.
TEST(ApplyRecords, QualityReachesTheExport) {
    const std::pair<const char*, int> cases[] = {{"1", 1}, {"57", 57}, {"100", 100}};
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(export_options(parse_apply({"--quality", text})).jpeg_quality, expected) << text;
}

TEST(ApplyRecords, SizeSharpeningAndSpace) {
    EXPECT_EQ(export_options(parse_apply({"--long-edge", "2048"})).size, records::ExportSize::long_edge(2048));
    // A given 0 stays a long edge of 0. It isn't folded into full(), which is what an absent
    // option gives.
    EXPECT_EQ(export_options(parse_apply({"--long-edge", "0"})).size, records::ExportSize::long_edge(0));
    EXPECT_EQ(export_options(parse_apply({"--size", "1080x1350"})).size, records::ExportSize::exact(1080, 1350));
    const auto o = export_options(parse_apply({"--sharpen", "high", "--space", "display-p3"}));
    EXPECT_EQ(o.sharpening, records::ExportSharpening::High);
    EXPECT_EQ(o.space, records::OutputSpace::DisplayP3);
    EXPECT_EQ(o.naming, "{name}");
    EXPECT_EQ(o.format, records::ExportFormat::Jpeg);
}

TEST(ApplyRecords, Watermarks) {
    const auto text = watermark(parse_apply({"--watermark-text", "© Ana"}));
    EXPECT_EQ(text.kind, records::WatermarkKind::Text);
    EXPECT_EQ(text.text, "© Ana");
    EXPECT_EQ(text.font, "Inter");
    EXPECT_FALSE(text.bold);
    EXPECT_FALSE(text.vertical);
    EXPECT_EQ(text.letter_spacing, 0.0f);
    EXPECT_EQ(text.color, records::WatermarkColor::White);
    EXPECT_EQ(text.graphic, std::nullopt);
    // Text and graphic watermarks are expected to get this same placement.
    const records::Placement placement{records::WatermarkAnchor::BottomRight, 0.05f, 0.03f, 0.8f};
    EXPECT_EQ(text.placement, placement);

    const auto graphic = watermark(parse_apply({"--watermark-graphic", "logo.svg"}));
    EXPECT_EQ(graphic.kind, records::WatermarkKind::Graphic);
    // The part belonging to the other kind stays empty: no text here, and no graphic in the text
    // case above.
    EXPECT_EQ(graphic.text, "");
    EXPECT_EQ(graphic.graphic, std::filesystem::path("logo.svg"));
    EXPECT_EQ(graphic.placement, placement);

}

TEST(ApplyRecords, Metadata) {
    const auto m = metadata_options(parse_apply({"--metadata", "copyright", "--no-location", "--artist", "Ana"}));
    EXPECT_EQ(m, (records::MetadataOptions{records::MetadataScope::Copyright, false, "Ana", ""}));
    EXPECT_EQ(metadata_options(parse_apply({"--metadata", "none", "--copyright", "c"})),
              (records::MetadataOptions{records::MetadataScope::None, true, "", "c"}));
}

TEST(ApplyRecords, DefaultLook) {
    EXPECT_EQ(default_look(parse_apply({"--no-camera-look"})), DefaultLook::none());
    EXPECT_EQ(default_look(parse_apply({"--default-preset", "Warm"})), DefaultLook::named("Warm"));
}

TEST(ApplyRecords, WholeMilliseconds) {
    // A negative duration gives 0 and doesn't wrap to a huge unsigned number.
    EXPECT_EQ(whole_milliseconds(-5ms), 0u);
    EXPECT_EQ(whole_milliseconds(0ns), 0u);
    // Fractions are cut off, not rounded: one nanosecond short of a millisecond is 0, and 3 s plus
    // 7.5 ms is 3007.
    EXPECT_EQ(whole_milliseconds(999'999ns), 0u);
    EXPECT_EQ(whole_milliseconds(1'999'999ns), 1u);
    EXPECT_EQ(whole_milliseconds(3s + 7'500'000ns), 3007u);
}

TEST(ApplyRecords, SummaryLine) {
    // Both durations are cut to whole milliseconds in the line; rounding would print 1235 and 41.
    Summary s{"in.jpg", "640 × 480", "out dir/x.jpg", Space::srgb, "None", 1'234'999'999ns, 40'900'000ns};
    EXPECT_EQ(summary_line(s), "in.jpg (640 × 480) \u2192 out dir/x.jpg [sRGB, preset None] in 1234 ms (open 40 ms)\n");
    // The byte 0xff can't occur in UTF-8, so the line must show U+FFFD in its place and stay valid
    // text.
    s.input = std::filesystem::path(std::string("a\xff.raf"));
    s.description = "X-T5 · 14-bit RAW · 7728 × 5152";
    s.space = Space::display_p3;
    s.preset = "Classic Chrome";
    EXPECT_EQ(summary_line(s), "a\uFFFD.raf (X-T5 · 14-bit RAW · 7728 × 5152) \u2192 out dir/x.jpg [Display P3, preset "
                               "Classic Chrome] in 1234 ms (open 40 ms)\n");
}

TEST(ApplyRecords, SensorSummary) {
    EXPECT_EQ(summary(std::nullopt), std::nullopt);
    // Two zero counts give no summary, even with both flags set.
    EXPECT_EQ(summary(DefectReport{0, 0, true, true}), std::nullopt);
    // The report holds the hot count, the dead count, whether they were fixed and whether they are
    // unusually many. The noun follows the sum of the counts: 1 + 0 gives "pixel", 0 + 2 gives
    // "pixels". The last row has counts above the signed 32-bit range, which must print unchanged.
    struct Case {
        DefectReport report;
        const char* line;
    } cases[] = {
        {{3, 0, true, false}, "Sensor: 3 hot \u00b7 0 dead pixels fixed\n"},
        {{0, 2, false, false}, "Sensor: 0 hot \u00b7 2 dead pixels not fixed\n"},
        {{1, 0, true, false}, "Sensor: 1 hot \u00b7 0 dead pixel fixed\n"},
        {{0, 1, false, true}, "Sensor: 0 hot \u00b7 1 dead pixel not fixed (unusually many)\n"},
        {{4000000000u, 4000000000u, true, true}, "Sensor: 4000000000 hot \u00b7 4000000000 dead pixels fixed (unusually many)\n"},
    };
    for (const auto& c : cases) {
        const auto text = summary(c.report);
        // Stops the test before an empty optional would be dereferenced below.
        ASSERT_TRUE(text);
        EXPECT_EQ(sensor_line(*text), c.line);
    }
}

}  // namespace apply_records_test
}  // namespace tavik
