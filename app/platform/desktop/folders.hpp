#pragma once
// The user's folders and the program's own folders in the configuration folder.
#include <filesystem>
#include <optional>
#include <string>

namespace vantrel::platform::desktop {

// "Pictures" in HOME, else in USERPROFILE; none without both. Nothing is created.
std::optional<std::filesystem::path> pictures_dir();
// "Presets" and "LUTs" in the configuration folder; none without one. Nothing is created.
std::optional<std::filesystem::path> presets_folder();
std::optional<std::filesystem::path> luts_folder();
// The path as text; bytes that are not UTF-8 become U+FFFD.
std::string path_display(const std::filesystem::path& path);

}  // namespace vantrel::platform::desktop
