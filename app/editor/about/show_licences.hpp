#pragma once
// Opening the licences window: the list is read from the program once per run, on the first
// opening, and kept in the window's global.
#include "app/editor/callbacks/registrar.hpp"
#include "app/ui/globals/dialogs_state.hpp"

namespace vantrel::editor::about {

void show_licences(ui::globals::DialogsState& state);

// Holds the window's thread and a weak handle to it, not the editor.
void install_show_licences(const callbacks::Wiring& wiring);

}  // namespace vantrel::editor::about
