#include "app/editor/frame/drag.hpp"

#include "app/ui/globals/ui_globals.hpp"
#include "app/ui/globals/viewport_state.hpp"

#include <variant>

namespace vantrel::editor::frame {

bool drag_under_way(const Editor& editor, const ui::MainWindowRoot& window) {
    const auto& viewport = ui::globals::UiGlobals::of(window).get<ui::globals::ViewportState>();
    // A brush stroke or a shape being drawn is under way until its release; a handle held too.
    const bool mask_gesture = !std::holds_alternative<image_develop::masks::GestureIdle>(editor.masks.gesture);
    const bool crop_drag = editor.edit.crop.drag.has_value() || (editor.crop_tool && editor.crop_tool->drag.has_value());
    return viewport.interacting() || mask_gesture || editor.masks.drag.has_value() ||
           (editor.tool == Tool::Heal && editor.spot_gesture.has_value()) || crop_drag;
}

bool yield_to_drag(Editor& editor) {
    if (!editor.window || !drag_under_way(editor, *editor.window)) return false;
    if (editor.gpu) editor.gpu->device.withdraw_sliced_work();
    return true;
}

}  // namespace vantrel::editor::frame
