#pragma once
// The library screen's callbacks: thin handlers that read a row or an index, copy a path and
// call navigation, eject or import.
#include "app/editor/callbacks/registrar.hpp"

namespace vantrel::editor::library_actions {

void install_show_editor(const callbacks::Wiring& w);
void install_show_photo(const callbacks::Wiring& w);
void install_step_photo(const callbacks::Wiring& w);
void install_select_photo(const callbacks::Wiring& w);
void install_open_location(const callbacks::Wiring& w);
void install_toggle_location(const callbacks::Wiring& w);
void install_eject_location(const callbacks::Wiring& w);
void install_eject_folder_volume(const callbacks::Wiring& w);
void install_pick_folder(const callbacks::Wiring& w);
void install_card_edit_answered(const callbacks::Wiring& w);
void install_eject_answered(const callbacks::Wiring& w);
void install_open_import_dialog(const callbacks::Wiring& w);
void install_import(const callbacks::Wiring& w);
void install_choose_import_folder(const callbacks::Wiring& w);
void install_stop_import(const callbacks::Wiring& w);

}  // namespace vantrel::editor::library_actions
