#pragma once
// The presets picker's rows: "None", then the favourites, the user's presets and the camera
// maker's film looks, each group under its header; the picker's selected row; the settings
// page's preset texts. The rows are rebuilt whole on every push.
#include "app/editor/editor.hpp"
#include "core/look/film.hpp"
#include "core/look/presets.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::image_develop::presets {

using vantrel_core::look::FilmSimulation;
using vantrel_core::look::presets::PresetList;

// What the rows are built from: the list, the favourite names and the open photo's camera facts.
struct PickerContext {
    const PresetList& presets;
    std::span<const std::string> favourites;
    std::optional<std::string> camera_make;
    std::optional<FilmSimulation> camera_film;  // what the camera recorded for the photo
    const vantrel_core::look::film::FilmLuts* luts = nullptr;
};

struct PickerRow {
    enum Kind : std::uint8_t { Preset = 0, Header = 1, Placeholder = 2 };
    std::string name;
    std::string badge;  // "CAMERA" on the built-in look of the film the camera recorded
    int group = -1;     // the row index of the group's header; −1 for "None"
    std::uint8_t kind = Preset;
    bool named = false;  // a preset other than the list's first
    bool favourite = false;
    bool operator==(const PickerRow&) const = default;
};

struct PickerRows {
    std::vector<PickerRow> rows;
    // Per row: the preset-list position it selects; none for headers and placeholders.
    std::vector<std::optional<std::size_t>> targets;
};

// A preset without a film, or a film look of a vendor's camera whose LUT is loaded.
bool available(const PickerContext& context, const vantrel_core::look::Preset& preset);

PickerRow preset_row(const PickerContext& context, std::size_t position, int group);
void push_group(PickerRows& out, const PickerContext& context, std::string_view header, std::string_view placeholder,
                std::span<const std::size_t> positions);
PickerRows build_rows(const PickerContext& context);

// The row the picker marks for a current preset name (none: the "None" preset's row); names
// are compared exactly, and a preset that has no row falls back to row 0.
int selected_row(const PickerRows& built, const PresetList& presets, const std::optional<std::string>& current);

}  // namespace vantrel::image_develop::presets

namespace vantrel::editor {

// Writes the picker's rows, its selected row and flags, the film-simulation state and the
// settings page's preset texts. UI thread.
void push_presets(Editor& editor, ui::MainWindowRoot& window);

// The picker's row targets as the last push built them (a row's preset-list position).
std::vector<std::optional<std::size_t>> preset_row_targets(const Editor& editor);

// The open photo's camera facts as the preset code reads them; none without an open photo.
struct CameraFacts {
    std::optional<std::string> make;
    std::optional<vantrel_core::look::FilmSimulation> film;
    bool looks_match = false;  // the loaded LUT set belongs to this camera's maker
};
CameraFacts camera_facts(const Editor& editor);

}  // namespace vantrel::editor

namespace vantrel::editor::presets {

// Re-reads the user's presets from the presets folder; nothing without a configuration folder.
void reload(Editor& editor);

}  // namespace vantrel::editor::presets
