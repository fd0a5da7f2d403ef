#include "app/editor/frame/mask_hand_over.hpp"

#include "app/editor/edits/current_edit.hpp"
#include "app/editor/masks/engine_masks.hpp"
#include "app/ui/globals/masks_state.hpp"
#include "app/ui/globals/ui_globals.hpp"

namespace vantrel::editor::frame {

// The layers come from the shown edit with the editor's paint slots; the selected mask shows
// while the overlay switch in MasksState is on.
bool hand_masks_to_engine(Editor& editor, irisel::pipeline::Pipeline&) {
    if (!editor.window) return false;
    const bool overlay_on = ui::globals::UiGlobals::of(*editor.window).get<ui::globals::MasksState>().mask_mode();
    return masks::hand_masks_to_engine(editor, current_edit(editor).masks, overlay_on);
}

}  // namespace vantrel::editor::frame
