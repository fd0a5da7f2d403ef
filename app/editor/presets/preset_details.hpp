#pragma once
// The open photo's current look as a preset would hold it (its develop values and film), the
// save-preset dialog's group rows built from it, and the preset the default-look setting picks.
#include "app/editor/editor.hpp"
#include "core/look/default_look.hpp"
#include "core/look/film.hpp"
#include "core/look/presets.hpp"

#include <cstddef>
#include <optional>
#include <string>

namespace vantrel::editor {

struct PresetLook {
    vantrel_core::edit::DevelopParameters develop;
    std::optional<vantrel_core::look::FilmSimulation> film;
};

// The current preset (first of that exact name, else "None") under the edit's own values. A
// film look whose LUTs don't belong to this camera contributes nothing.
PresetLook preset_develop_values(const vantrel_core::look::presets::PresetList& presets,
                                 const std::optional<std::string>& current, bool looks_match,
                                 const vantrel_core::edit::DevelopParameters& own);
PresetLook preset_develop_values(const Editor& editor);

// Fills the seven group rows of the save-preset dialog and whether any group is ticked.
void push_preset_details(Editor& editor, ui::MainWindowRoot& window);

// The preset-list position of the default look for a photo: the built-in look of the film the
// camera recorded (when its LUT is loaded), a user preset named by the setting, or 0.
std::size_t look_index(const vantrel_core::look::presets::PresetList& presets, const vantrel_core::look::DefaultLook& look,
                       std::optional<vantrel_core::look::FilmSimulation> camera_film, bool looks_match,
                       const vantrel_core::look::film::FilmLuts* luts);
std::size_t look_index(const Editor& editor);

}  // namespace vantrel::editor
