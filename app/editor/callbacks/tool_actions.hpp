/*
 * Each function here has the signature of `Install`, so it can stand in a row of the registrar's
 * table. Calling one only puts handlers on callbacks of the globals in `Wiring`; the tool
 * operations run later, when the UI raises those callbacks.
 */
#pragma once
// Installers of the tools over the photo: crop and straighten, spot removal and masks.
#include "app/editor/callbacks/registrar.hpp"

namespace vantrel::editor::callbacks::tool_actions {

// Crop has separate callbacks for opening and closing, while the spot tool and the mask panel
// toggle on one.
void install_toggle_crop(const Wiring& w);
void install_crop_done(const Wiring& w);
void install_crop_cancel(const Wiring& w);
void install_crop_reset(const Wiring& w);
void install_crop_orientation(const Wiring& w);
// Its handler ignores an angle that arrives while the editor is borrowed.
void install_crop_straighten(const Wiring& w);
void install_crop_rotate(const Wiring& w);
void install_crop_locked(const Wiring& w);
void install_crop_aspect(const Wiring& w);
void install_crop_handle(const Wiring& w);
void install_crop_straighten_drag(const Wiring& w);

void install_toggle_spots(const Wiring& w);
void install_close_spots(const Wiring& w);
void install_spot_pointer(const Wiring& w);
// Covers pointing and hovering with one handler, which marks a part without drawing a frame.
void install_spot_select_at(const Wiring& w);
void install_spot_settings(const Wiring& w);
void install_spot_scale(const Wiring& w);
void install_spot_feather(const Wiring& w);
void install_spot_delete_selected(const Wiring& w);
void install_spot_clear(const Wiring& w);
void install_spot_select(const Wiring& w);
void install_spot_delete(const Wiring& w);

void install_add_mask(const Wiring& w);
void install_mask_panel(const Wiring& w);
void install_close_masks(const Wiring& w);
void install_select_mask(const Wiring& w);
void install_invert_mask(const Wiring& w);
void install_delete_mask(const Wiring& w);
void install_move_mask(const Wiring& w);
void install_show_mask(const Wiring& w);
void install_mask_adjustments(const Wiring& w);
void install_mask_handle(const Wiring& w);
void install_mask_overlay(const Wiring& w);
void install_duplicate_mask(const Wiring& w);
void install_clear_paint(const Wiring& w);
void install_remove_part(const Wiring& w);
void install_mask_gesture(const Wiring& w);

}  // namespace vantrel::editor::callbacks::tool_actions
