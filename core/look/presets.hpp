#pragma once
// The user's own presets: one preset file each in the presets folder, kept in the preset list
// after the built-in presets, sorted by lower-cased name.
#include "core/look/preset.hpp"
#include "core/look/preset_file.hpp"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vantrel_core::look::presets {

using PresetList = std::vector<Preset>;

// Preset files are outside input: larger ones are refused unread.
inline constexpr std::uint64_t preset_file_limit = 1 << 20;

// Replaces the list's user presets by those of the folder; the skipped files with their messages.
std::vector<std::pair<std::filesystem::path, std::string>> load_user_presets(PresetList& list,
                                                                              const std::filesystem::path& folder);
// Writes the preset's file and puts it into the list; its position.
base::Result<std::size_t> save_user_preset(PresetList& list, const std::filesystem::path& folder, Preset preset);
base::Result<void> delete_user_preset(PresetList& list, std::string_view name);
// A chosen preset file, read and checked: for a job thread, since the file may be anywhere.
base::Result<Preset> read_preset_file(const std::filesystem::path& chosen);
// Saves a preset read from elsewhere under a name no other preset has ("Sepia 2"); its position.
base::Result<std::size_t> import_preset(PresetList& list, const std::filesystem::path& folder, Preset preset);
base::Result<std::size_t> import_preset_file(PresetList& list, const std::filesystem::path& folder,
                                             const std::filesystem::path& chosen);
// None when acceptable, else the message to show.
std::optional<std::string> validate_name(const PresetList& list, std::string_view name);
std::optional<std::size_t> find_by_name(const PresetList& list, std::string_view name);
std::vector<std::string> user_preset_names(const PresetList& list);

// The file name (without the folder) a new preset of this name gets: never a path of its own.
std::string file_stem_for(std::string_view name);

}  // namespace vantrel_core::look::presets

namespace vantrel_core::look {

// Keeps the copy of the user preset the edit names.
void refresh_preset_copy(edit::Edit& edit, const presets::PresetList& list);
// The edit made self-contained from its preset copy when its preset is gone.
std::optional<edit::Edit> preset_from_copy(const edit::Edit& edit, const presets::PresetList& list);

}  // namespace vantrel_core::look
