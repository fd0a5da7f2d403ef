#pragma once
// What apply hands to the shared code, built from its command line, and the lines it prints.
// Kept free of the engine so that it is tested without a GPU.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "cli/cli.hpp"
#include "core/look/default_look.hpp"
#include "records/options/export_options.hpp"

namespace tavik {

vantrel_core::options::MetadataOptions metadata_options(const Apply& apply);
vantrel_core::options::Watermark watermark(const Apply& apply);
// ExportOptions::defaults with the command line's choices; naming and format keep their defaults.
vantrel_core::options::ExportOptions export_options(const Apply& apply);
// A named preset, else neutral with --no-camera-look, else the camera's own look.
vantrel_core::look::DefaultLook default_look(const Apply& apply);

// "sRGB" or "Display P3".
std::string_view space_label(Space space);

// Whole milliseconds of an interval, the fraction dropped; a negative interval counts as 0.
std::uint64_t whole_milliseconds(std::chrono::nanoseconds elapsed);

// A path as the operating system gives it, bytes that aren't UTF-8 replaced by U+FFFD.
std::string path_text(const std::filesystem::path& path);

struct Summary {
    std::filesystem::path input;
    std::string description;
    std::filesystem::path output;
    Space space = Space::srgb;
    std::string preset;
    std::chrono::nanoseconds total{0};
    std::chrono::nanoseconds open{0};
};
// "{input} ({description}) → {output} [{space}, preset {preset}] in {total} ms (open {open} ms)\n"
std::string summary_line(const Summary& summary);

// The sensor's defective pixels as the opened photo reports them (RAW files only).
struct DefectReport {
    std::uint32_t hot = 0;
    std::uint32_t dead = 0;
    bool fixed = false;
    bool unusually_many = false;
};
struct DefectText {
    std::string text;
    bool unusually_many = false;
    bool operator==(const DefectText&) const = default;
};
// Nothing without a report or without defective pixels; else "{hot} hot · {dead} dead pixels fixed".
std::optional<DefectText> summary(const std::optional<DefectReport>& report);
// "Sensor: {text}[ (unusually many)]\n"
std::string sensor_line(const DefectText& text);

}  // namespace tavik
