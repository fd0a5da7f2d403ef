#pragma once
// The arithmetic and fixed texts of the editor's set-up.
#include "app/settings/settings.hpp"
#include "engine/gpu/gpu.hpp"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel::editor::setup_rules {

struct ThumbnailThreads {
    unsigned decode_workers;
    unsigned decode_threads;
    bool operator==(const ThumbnailThreads&) const = default;
};
// From the processors the system reports (4 when it can't tell).
ThumbnailThreads thumbnail_threads(std::optional<unsigned> processors);

// Decimal megabytes, at least 25.
std::uint64_t thumbnail_cache_limit(std::uint32_t megabytes);

// The about page: "{type} · {backend}" and " · {driver} {details}" when the adapter names a driver.
std::string_view device_type_text(irisel::gpu::DeviceType type);
std::string about_gpu_details(const irisel::gpu::AdapterInfo& info);
inline constexpr std::string_view kAppVersion = "1.1.1";

inline constexpr std::array<std::string_view, 6> kSortKeys{"Name", "Date taken", "Date modified",
                                                          "File size", "Type", "Rating"};
inline constexpr std::array<std::string_view, 9> kFilters{
    "All photos", "Picked", "Not rejected", "Rejected", "★ and up", "★★ and up", "★★★ and up", "★★★★ and up", "★★★★★"};
inline constexpr std::string_view kModifierKey = "Ctrl";
inline constexpr std::array<std::string_view, 8> kCropAspects{"Original", "1 : 1", "5 : 4", "7 : 5",
                                                             "3 : 2",    "4 : 3", "16 : 9", "16 : 10"};

// What set-up opens first.
struct FirstOpen {
    enum class Kind { nothing, folder, photo };
    Kind kind = Kind::nothing;
    std::filesystem::path path;
    // For a folder: the photo to select.
    std::optional<std::filesystem::path> select;
    bool operator==(const FirstOpen&) const = default;
};
// A command-line path wins; otherwise the last session when asked to restore it. Photos inside
// the platform's photo library are never reopened by path.
FirstOpen first_open(const std::optional<std::filesystem::path>& command_line, bool restore_session,
                     const std::optional<settings::LastSession>& last_session,
                     bool (*in_photo_library)(const std::filesystem::path&));

// The display check's timed steps: name, delay in seconds and whether it asks for Display P3
// (none: no colour space given).
struct DisplayCheckStep {
    std::string_view name;
    unsigned after_seconds;
    std::optional<bool> display_p3;
};
inline constexpr std::array<DisplayCheckStep, 4> kDisplayCheckSteps{
    DisplayCheckStep{"1-p3", 8, true}, DisplayCheckStep{"2-srgb", 11, false}, DisplayCheckStep{"3-p3-again", 14, true},
    DisplayCheckStep{"4-p3-closed", 17, std::nullopt}};
inline constexpr unsigned kDisplayCheckEndSeconds = 20;

}  // namespace vantrel::editor::setup_rules
