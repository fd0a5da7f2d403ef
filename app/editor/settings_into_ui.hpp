#pragma once
// The settings record shown by the UI globals at start-up.
#include "app/settings/settings.hpp"
#include "app/ui/globals/ui_globals.hpp"
#include "engine/gpu/gpu.hpp"

#include <QString>

#include <filesystem>
#include <optional>

namespace vantrel::ui::globals {
class SettingsState;
}

namespace vantrel::editor {

// The export options into SettingsState (the size fields are the export-size wiring's).
void push_export_options(const settings::ExportOptions& options, ui::globals::UiGlobals& globals);

// The last component of the watermark graphic's path; empty without a graphic or a name.
QString watermark_graphic_name(const std::optional<std::filesystem::path>& graphic);

// What the about page shows of this run: the version, the adapter in use, and that the desktop
// reveals folders and opens links.
void push_about_facts(ui::globals::SettingsState& state, const irisel::gpu::AdapterInfo& adapter);

}  // namespace vantrel::editor
