#pragma once
// Where the settings live, and how large their file may be: read by the settings' own load and,
// before it, by the crash-report consent, both through the reader of the program's own files.
#include <cstdint>
#include <string_view>

namespace vantrel::settings {

inline constexpr std::string_view settings_file_name = "settings.json";
// Far more than the record's longest text; a larger file is none of ours.
inline constexpr std::uint64_t max_settings_bytes = std::uint64_t{16} << 20;

}  // namespace vantrel::settings
