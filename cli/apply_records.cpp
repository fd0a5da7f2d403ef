/*
 * Turns the parsed command line of apply into the records the export and look code take, and
 * formats the lines printed once the export is done. export_options pulls the conversions
 * together: it starts from the shared defaults and overwrites only what the command line decides.
 * Nothing here keeps state or changes its argument, so the functions can be called in any order.
 */
#include "cli/apply_records.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "base/unicode.hpp"

namespace tavik {

namespace records = vantrel_core::options;
using vantrel_core::look::DefaultLook;

namespace {

records::OutputSpace output_space(Space space) {
    return space == Space::display_p3 ? records::OutputSpace::DisplayP3 : records::OutputSpace::Srgb;
}

// off shares the return after the switch, so a value outside the enumeration also ends as no
// sharpening.
records::ExportSharpening sharpening(Sharpen sharpen) {
    switch (sharpen) {
    case Sharpen::low: return records::ExportSharpening::Low;
    case Sharpen::standard: return records::ExportSharpening::Standard;
    case Sharpen::high: return records::ExportSharpening::High;
    case Sharpen::off: break;
    }
    return records::ExportSharpening::Off;
}

// all takes the return after the switch, which makes keeping everything the fallback.
records::MetadataScope scope(Metadata metadata) {
    switch (metadata) {
    case Metadata::copyright: return records::MetadataScope::Copyright;
    case Metadata::none: return records::MetadataScope::None;
    case Metadata::all: break;
    }
    return records::MetadataScope::All;
}

}  // namespace

records::MetadataOptions metadata_options(const Apply& apply) {
    return {
        .scope = scope(apply.metadata),
        .location = !apply.no_location,
        .artist = apply.artist.value_or(""),
        .copyright = apply.copyright.value_or(""),
    };
}

records::Watermark watermark(const Apply& apply) {
    records::Watermark mark;  // Inter, regular, horizontal, white, bottom right at 0.05 / 0.03 / 0.8
    // Presence decides, not content: an empty text still selects Text. Text wins if both are set,
    // though the command line refuses that pair.
    mark.kind = apply.watermark_text      ? records::WatermarkKind::Text
                : apply.watermark_graphic ? records::WatermarkKind::Graphic
                                          : records::WatermarkKind::None;
    mark.text = apply.watermark_text.value_or("");
    mark.graphic = apply.watermark_graphic;
    return mark;
}

records::ExportOptions export_options(const Apply& apply) {
    auto options = records::ExportOptions::defaults();
    options.space = output_space(apply.space);
    // The command line already limits quality to 1 to 100; the clamp covers an Apply filled in
    // elsewhere, turning 0 into 1 and 255 into 100.
    options.jpeg_quality = std::clamp<std::uint8_t>(apply.quality, 1, 100);
    // An exact size takes precedence over a long edge.
    if (apply.size) options.size = records::ExportSize::exact(apply.size->width, apply.size->height);
    else if (apply.long_edge) options.size = records::ExportSize::long_edge(*apply.long_edge);
    else options.size = records::ExportSize::full();
    options.sharpening = sharpening(apply.sharpen);
    options.metadata = metadata_options(apply);
    options.watermark = watermark(apply);
    return options;
}

DefaultLook default_look(const Apply& apply) {
    if (apply.default_preset) return DefaultLook::named(*apply.default_preset);
    if (apply.no_camera_look) return DefaultLook::none();
    return DefaultLook::camera();
}

std::string_view space_label(Space space) { return space == Space::display_p3 ? "Display P3" : "sRGB"; }

std::uint64_t whole_milliseconds(std::chrono::nanoseconds elapsed) {
    // Must come before the cast: a negative count would turn into a huge unsigned number.
    // 1,999,999 ns gives 1.
    if (elapsed.count() <= 0) return 0;
    return static_cast<std::uint64_t>(elapsed.count()) / 1'000'000u;
}

std::string path_text(const std::filesystem::path& path) { return base::lossy_utf8(path.native()); }

std::string summary_line(const Summary& s) {
    return fmt::format("{} ({}) \u2192 {} [{}, preset {}] in {} ms (open {} ms)\n", path_text(s.input), s.description,
                       path_text(s.output), space_label(s.space), s.preset, whole_milliseconds(s.total),
                       whole_milliseconds(s.open));
}

std::optional<DefectText> summary(const std::optional<DefectReport>& report) {
    if (!report) return std::nullopt;
    // Widened before adding, since two 32-bit counts could wrap: 4,294,967,295 hot and 1 dead
    // would sum to 0 and drop the report.
    const std::uint64_t total = std::uint64_t{report->hot} + report->dead;
    if (total == 0) return std::nullopt;
    // The noun follows the sum of both counts, so 2 hot and 1 dead repaired reads "2 hot · 1 dead
    // pixels fixed".
    return DefectText{
        fmt::format("{} hot \u00b7 {} dead {} {}", report->hot, report->dead, total == 1 ? "pixel" : "pixels",
                    report->fixed ? "fixed" : "not fixed"),
        report->unusually_many,
    };
}

std::string sensor_line(const DefectText& text) {
    return fmt::format("Sensor: {}{}\n", text.text, text.unusually_many ? " (unusually many)" : "");
}

}  // namespace tavik
