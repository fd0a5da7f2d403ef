#pragma once
// The settings record shown by the UI globals at start-up.
#include "app/settings/settings.hpp"
#include "app/ui/globals/ui_globals.hpp"

#include <QString>

#include <filesystem>
#include <optional>

namespace vantrel::editor {

// The export options into SettingsState (the size fields are the export-size wiring's).
void push_export_options(const settings::ExportOptions& options, ui::globals::UiGlobals& globals);

// The last component of the watermark graphic's path; empty without a graphic or a name.
QString watermark_graphic_name(const std::optional<std::filesystem::path>& graphic);

}  // namespace vantrel::editor
