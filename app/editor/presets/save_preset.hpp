#pragma once
// The save-preset dialog's side of the user presets: judging the typed name and writing the
// preset the dialog describes with the existing preset writer.
#include "base/error.hpp"
#include "app/settings/settings.hpp"
#include "core/look/presets.hpp"

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vantrel::editor::presets {

// The settings' group ids (`preset_groups`).
using settings::CopyGroup;
using vantrel_core::look::FilmSimulation;
using vantrel_core::look::Preset;
using vantrel_core::look::presets::PresetList;

struct NameCheck {
    std::string error;   // "Enter a name", "A built-in preset has this name", or empty
    bool taken = false;  // one of the user's own presets has the name (ASCII case ignored)
    bool operator==(const NameCheck&) const = default;
};

// The name trimmed and compared as the preset writer compares it.
NameCheck check_preset_name(const PresetList& list, std::string_view name);

// The preset of the chosen groups: their develop values over the defaults; the film only while
// the film-simulation group is chosen. Detail and Lens are never part of a preset.
Preset preset_to_save(std::string_view name, const vantrel_core::edit::DevelopParameters& develop,
                      std::optional<FilmSimulation> film, std::span<const CopyGroup> groups);

// What the photo keeps of its own once its look is saved as a preset of the chosen groups: the
// groups the preset doesn't carry, and the photo's own white reference (no group carries it; the
// default one would shift the photo's white balance), so that the photo looks the same through
// the new preset.
vantrel_core::edit::DevelopParameters remainder_after_saving(const vantrel_core::edit::DevelopParameters& develop,
                                                             std::span<const CopyGroup> groups);

// Writes the preset into `folder` (a preset of the same name is replaced) and puts it into the
// list; its position, or the writer's error.
base::Result<std::size_t> save_from_dialog(PresetList& list, const std::filesystem::path& folder, std::string_view name,
                                           const vantrel_core::edit::DevelopParameters& develop,
                                           std::optional<FilmSimulation> film, std::span<const CopyGroup> groups);

}  // namespace vantrel::editor::presets
