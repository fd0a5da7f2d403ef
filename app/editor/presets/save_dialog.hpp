#pragma once
// The editor's side of the save-preset dialog: opening it with a suggested name and the group
// rows of the open photo's look, judging each edit of the name, ticking groups (kept in the
// settings' `preset_groups`) and writing the preset into the presets folder.
#include "app/editor/callbacks/registrar.hpp"
#include "app/editor/editor.hpp"
#include "app/ui/globals/presets_state.hpp"
#include "core/look/presets.hpp"

#include <QString>

namespace vantrel::editor::presets {

// The built-in presets and the user's from the presets folder, as they are on disk now.
vantrel_core::look::presets::PresetList preset_list();
// The editor's preset list (read once, refreshed when the presets folder changes); the built-in
// presets alone before the editor has one. The dialog judges names against it, keystroke by
// keystroke, without touching the disk.
const vantrel_core::look::presets::PresetList& editor_presets(const Editor& editor);

void push_details(Editor& editor, ui::globals::PresetsState& state);
void open_save_dialog(Editor& editor, ui::globals::PresetsState& state);
void check_name(const Editor& editor, ui::globals::PresetsState& state, const QString& name);
// Closes the dialog on success; else the failure's text becomes the name error.
void save(Editor& editor, ui::globals::PresetsState& state, ui::MainWindowRoot& window, const QString& name);

// Installers for the registrar. The dialog's name check is installed with its opening.
void install_open_save_dialog(const callbacks::Wiring& wiring);
void install_save(const callbacks::Wiring& wiring);
void install_toggle_group(const callbacks::Wiring& wiring);
void install_all_groups(const callbacks::Wiring& wiring);

}  // namespace vantrel::editor::presets
