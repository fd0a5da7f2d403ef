#pragma once
// The editor's side of the copy-settings dialog: opening it for the open photo, ticking its
// groups (kept in the settings' `copy_groups`) and putting the ticked groups of the photo's edit
// on the settings clipboard.
#include "app/editor/callbacks/registrar.hpp"
#include "app/editor/editor.hpp"
#include "app/ui/globals/copy_paste_state.hpp"

#include <string>

namespace vantrel::editor::copy_paste {

// Keeps the edit as the pending source, shows its file name and rows, and opens the dialog.
void open_dialog(Editor& editor, ui::globals::CopyPasteState& state, vantrel_core::edit::Edit source,
                 std::string file_name);
// The rows and the any-ticked flag from the pending source; nothing without one.
void push_groups(Editor& editor, ui::globals::CopyPasteState& state);
// Closes the dialog, saves the settings and puts the pending source with the ticked groups on
// the settings clipboard.
void confirm_copy(Editor& editor, ui::globals::CopyPasteState& state, ui::MainWindowRoot& window);

// The source: the open photo on the editor page, else the library's focused photo; its current
// edit when it is the open photo, else its stored edit read on the store thread.
void request_copy(Editor& editor, ui::globals::CopyPasteState& state, ui::MainWindowRoot& window);

// Installers for the registrar: the request, a row's tick, "All"/"None" and the confirmation.
void install_request_copy(const callbacks::Wiring& wiring);
void install_set_group(const callbacks::Wiring& wiring);
void install_set_all_groups(const callbacks::Wiring& wiring);
void install_confirm_copy(const callbacks::Wiring& wiring);

}  // namespace vantrel::editor::copy_paste
