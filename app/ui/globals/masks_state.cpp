/*
 * Keeps four derived mask values in step with their inputs by running one refresh on each input's
 * change signal.
 */
#include "app/ui/globals/masks_state.hpp"

namespace vantrel::ui::globals {

MasksState::MasksState(QObject* parent) : QObject(parent) {
    for (auto input : {&MasksState::brush_size_changed, &MasksState::brush_scale_changed, &MasksState::tool_open_changed,
                       &MasksState::selected_layer_changed, &MasksState::selected_is_brush_changed,
                       &MasksState::brush_tool_kind_changed, &MasksState::erase_gesture_changed,
                       &MasksState::stroke_kind_changed, &MasksState::mask_selected_changed}) {
        connect(this, input, this, &MasksState::refresh_bindings);
    }
    refresh_bindings();
}

void MasksState::refresh_bindings() {
    bind_brush_view_size(brush_size_ * brush_scale_);
    // A change here emits mask_selected_changed and re-enters this function; the nested run finds
    // the value already stored, so it stops there. brush_mode below reads the result.
    bind_mask_selected(tool_open_ && selected_layer_ >= 0);
    bind_erasing(brush_tool_kind_ == 2 ? erase_gesture_ : stroke_kind_ == 2);
    bind_brush_mode(mask_selected_ && selected_is_brush_);
}

}  // namespace vantrel::ui::globals
