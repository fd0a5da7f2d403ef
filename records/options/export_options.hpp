#pragma once
// Every choice that shapes an exported file. The settings file keeps one record under the key
// "export"; the export and the command-line companion's apply take it as their input.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>

namespace vantrel_core::options {

enum class ExportFormat : std::uint8_t { Jpeg, Png, Tiff };
// Also the colour space of the editor's viewport.
enum class OutputSpace : std::uint8_t { Srgb, DisplayP3 };
enum class ExportSharpening : std::uint8_t { Off, Low, Standard, High };
enum class MetadataScope : std::uint8_t { All, Copyright, None };
enum class WatermarkKind : std::uint8_t { None, Text, Graphic };
enum class WatermarkColor : std::uint8_t { White, Black };
enum class WatermarkAnchor : std::uint8_t {
    TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight
};

// "full", "long-edge" with a length in pixels, or "exact" with a width and a height.
struct ExportSize {
    struct Full {
        bool operator==(const Full&) const = default;
    };
    struct LongEdge {
        std::uint32_t pixels = 0;
        bool operator==(const LongEdge&) const = default;
    };
    struct Exact {
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        bool operator==(const Exact&) const = default;
    };
    std::variant<Full, LongEdge, Exact> value;

    static ExportSize full() { return {Full{}}; }
    static ExportSize long_edge(std::uint32_t pixels) { return {LongEdge{pixels}}; }
    static ExportSize exact(std::uint32_t width, std::uint32_t height) { return {Exact{width, height}}; }
    bool operator==(const ExportSize&) const = default;
};

struct MetadataOptions {
    MetadataScope scope = MetadataScope::All;
    bool location = true;
    std::string artist;
    std::string copyright;
    bool operator==(const MetadataOptions&) const = default;
};

struct Placement {
    WatermarkAnchor anchor = WatermarkAnchor::BottomRight;
    float size = 0.05f;    // fraction of the photo's short side
    float inset = 0.03f;   // fraction of the photo's short side
    float opacity = 0.8f;  // 0 invisible to 1 opaque
    bool operator==(const Placement&) const = default;
};

struct Watermark {
    WatermarkKind kind = WatermarkKind::None;
    std::string text;
    std::string font = "Inter";
    bool bold = false;
    bool vertical = false;
    float letter_spacing = 0.0f;
    WatermarkColor color = WatermarkColor::White;
    std::optional<std::filesystem::path> graphic;
    Placement placement;
    bool operator==(const Watermark&) const = default;
};

struct ExportOptions {
    OutputSpace space = OutputSpace::Srgb;
    std::uint8_t jpeg_quality = 95;
    ExportSize size = ExportSize::full();
    ExportSharpening sharpening = ExportSharpening::Off;
    MetadataOptions metadata;
    Watermark watermark;
    std::string naming = "{name}";
    ExportFormat format = ExportFormat::Jpeg;

    static ExportOptions defaults() { return {}; }
    bool operator==(const ExportOptions&) const = default;
};

}  // namespace vantrel_core::options
