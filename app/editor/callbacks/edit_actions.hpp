#pragma once
// Installers of the handlers that edit the open photo or change its view: the develop panel,
// automatic adjustments and pickers, the tone curve, the view toggles and the history panel.
#include "app/editor/callbacks/registrar.hpp"

namespace vantrel::editor::callbacks::edit_actions {

void install_values_changed(const Wiring& w);
void install_reset(const Wiring& w);
void install_reset_adjustments(const Wiring& w);
void install_auto_tone(const Wiring& w);
void install_choose_white_balance(const Wiring& w);
void install_pick_at(const Wiring& w);
void install_hover_pick(const Wiring& w);

void install_choose_channel(const Wiring& w);
void install_drag_point(const Wiring& w);
void install_remove_point(const Wiring& w);
void install_reset_channel(const Wiring& w);

void install_toggle_zoom(const Wiring& w);
void install_navigator_pointer(const Wiring& w);
void install_show_before(const Wiring& w);
void install_show_clipping(const Wiring& w);

void install_undo(const Wiring& w);
void install_redo(const Wiring& w);
void install_select_step(const Wiring& w);
void install_clear_history(const Wiring& w);
void install_refresh_history(const Wiring& w);

}  // namespace vantrel::editor::callbacks::edit_actions
