#include "cli/apply_records.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "base/unicode.hpp"

namespace tavik {

namespace settings = vantrel::settings;

namespace {

settings::OutputSpace output_space(Space space) {
    return space == Space::display_p3 ? settings::OutputSpace::DisplayP3 : settings::OutputSpace::Srgb;
}

settings::ExportSharpening sharpening(Sharpen sharpen) {
    switch (sharpen) {
    case Sharpen::low: return settings::ExportSharpening::Low;
    case Sharpen::standard: return settings::ExportSharpening::Standard;
    case Sharpen::high: return settings::ExportSharpening::High;
    case Sharpen::off: break;
    }
    return settings::ExportSharpening::Off;
}

settings::MetadataScope scope(Metadata metadata) {
    switch (metadata) {
    case Metadata::copyright: return settings::MetadataScope::Copyright;
    case Metadata::none: return settings::MetadataScope::None;
    case Metadata::all: break;
    }
    return settings::MetadataScope::All;
}

}  // namespace

settings::MetadataOptions metadata_options(const Apply& apply) {
    return {
        .scope = scope(apply.metadata),
        .location = !apply.no_location,
        .artist = apply.artist.value_or(""),
        .copyright = apply.copyright.value_or(""),
    };
}

settings::Watermark watermark(const Apply& apply) {
    settings::Watermark mark;  // Inter, regular, horizontal, white, bottom right at 0.05 / 0.03 / 0.8
    mark.kind = apply.watermark_text      ? settings::WatermarkKind::Text
                : apply.watermark_graphic ? settings::WatermarkKind::Graphic
                                          : settings::WatermarkKind::None;
    mark.text = apply.watermark_text.value_or("");
    mark.graphic = apply.watermark_graphic;
    return mark;
}

settings::ExportOptions export_options(const Apply& apply) {
    auto options = settings::ExportOptions::defaults();
    options.space = output_space(apply.space);
    options.jpeg_quality = std::clamp<std::uint8_t>(apply.quality, 1, 100);
    if (apply.size) options.size = settings::ExportSize::exact(apply.size->width, apply.size->height);
    else if (apply.long_edge) options.size = settings::ExportSize::long_edge(*apply.long_edge);
    else options.size = settings::ExportSize::full();
    options.sharpening = sharpening(apply.sharpen);
    options.metadata = metadata_options(apply);
    options.watermark = watermark(apply);
    return options;
}

settings::DefaultLook default_look(const Apply& apply) {
    if (apply.default_preset) return settings::DefaultLook::named(*apply.default_preset);
    if (apply.no_camera_look) return settings::DefaultLook::none();
    return settings::DefaultLook::camera();
}

std::string_view space_label(Space space) { return space == Space::display_p3 ? "Display P3" : "sRGB"; }

std::uint64_t whole_milliseconds(std::chrono::nanoseconds elapsed) {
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
    const std::uint64_t total = std::uint64_t{report->hot} + report->dead;
    if (total == 0) return std::nullopt;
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
