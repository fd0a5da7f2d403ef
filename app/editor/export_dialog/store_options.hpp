#pragma once
// The export options as the dialog's controls left them: read out of the UI's settings members
// into the settings record, which is then written to the settings file.
#include "app/editor/editor.hpp"
#include "records/options/export_options.hpp"

namespace vantrel::ui::globals {
class SettingsState;
}

namespace vantrel::editor::export_dialog {

// Every member clamped into what the record can hold. `stored` gives what the members don't
// carry: the watermark graphic's path (the UI shows only its name). Size fields still as `shown`
// left them stand for the size they were filled from.
vantrel_core::options::ExportOptions read_export_options(const ui::globals::SettingsState& settings,
                                                         const vantrel_core::options::ExportOptions& stored,
                                                         const std::optional<ExportSizeShown>& shown = std::nullopt);

// The store callback's handler: the record takes the members' options and the settings file is
// written.
void store_options(Editor& editor, ui::MainWindowRoot& window);

}  // namespace vantrel::editor::export_dialog
