/*
 * Switches between the fitted and the zoomed view, pans by a pointer on the overview and blinks
 * the clipping warnings. Panning works in view pixels: `pan` is the view's top left corner, and
 * half the viewport times the zoom leads from there to its centre. Computed origins go through
 * clamp_pan rather than straight into `pan`. What must last between calls is kept in the editor:
 * the remembered zoom, the grab offset and the blink timer.
 */
#include "app/editor/viewport/view_toggles.hpp"

#include "app/editor/frame/request_frame.hpp"
#include "app/editor/load/open_photo_record.hpp"
#include "app/editor/viewport/actions.hpp"
#include "app/editor/viewport/geometry.hpp"
#include "app/ui/globals/editor_state.hpp"
#include "app/ui/globals/ui_globals.hpp"

#include <cmath>
#include <thread>

namespace vantrel::editor::viewport {

void toggle_zoom(Editor& editor) {
    if (editor.fit) {
        if (editor.open && editor.remembered_zoom) {
            const auto kept = *editor.remembered_zoom;
            const float w = static_cast<float>(editor.viewport_size[0]), h = static_cast<float>(editor.viewport_size[1]);
            // The centre is stored as fractions, so it carries over to a photo of another size:
            // 0.5 of a 6000 pixel width is 3000, and a 1000 pixel viewport at scale 1 then starts
            // at 2500.
            const float cx = kept.centre_x * static_cast<float>(editor.open->width());
            const float cy = kept.centre_y * static_cast<float>(editor.open->height());
            clamp_pan(editor, {cx - w * 0.5f * kept.scale, cy - h * 0.5f * kept.scale, kept.scale, editor.rotation});
        } else {
            zoom_actual(editor);
        }
        return;
    }
    if (editor.open) {
        const float w = static_cast<float>(editor.viewport_size[0]), h = static_cast<float>(editor.viewport_size[1]);
        const float cx = editor.pan[0] + w * 0.5f * editor.zoom, cy = editor.pan[1] + h * 0.5f * editor.zoom;
        editor.remembered_zoom = RememberedZoom{cx / static_cast<float>(std::max(editor.open->width(), 1u)),
                                                cy / static_cast<float>(std::max(editor.open->height(), 1u)), editor.zoom};
    }
    if (fit_view(editor)) editor.view_changed = true;
}

void navigator_pointer(Editor& editor, float x, std::uint8_t phase, float y, float navigator_width) {
    if (!editor.open) return;
    const Bounds extent = photo_bounds(editor);
    if (!(navigator_width > 0)) return;
    // One factor serves both axes, so the overview must keep the photo's proportions; 6000 view
    // pixels across an overview 200 wide give k = 30.
    const float k = (extent.max_x - extent.min_x) / navigator_width;
    const float px = extent.min_x + x * k, py = extent.min_y + y * k;
    const float hw = static_cast<float>(editor.viewport_size[0]) * editor.zoom * 0.5f;
    const float hh = static_cast<float>(editor.viewport_size[1]) * editor.zoom * 0.5f;
    if (phase == 0) {
        const bool inside = std::abs(px - (editor.pan[0] + hw)) <= hw && std::abs(py - (editor.pan[1] + hh)) <= hh;
        // A press inside the visible frame keeps its distance to the view's centre, so the view
        // doesn't jump; a press outside stores zero, which centres the view on the pointer.
        editor.navigator_grab = inside ? std::array<float, 2>{editor.pan[0] + hw - px, editor.pan[1] + hh - py}
                                       : std::array<float, 2>{0, 0};
    } else if (phase != 1 || !editor.navigator_grab) {
        // A release ends the drag, and a move without a press before it does nothing.
        editor.navigator_grab.reset();
        return;
    }
    const auto offset = *editor.navigator_grab;
    clamp_pan(editor, {px + offset[0] - hw, py + offset[1] - hh, editor.zoom, editor.rotation});
}

void show_clipping(Editor& editor, ui::MainWindowRoot& window, bool on, const std::shared_ptr<EditorCell>& cell) {
    editor.clipping_shown = on;
    editor.clipping_phase = on;
    ui::globals::UiGlobals::of(window).get<ui::globals::EditorState>().write_show_clipping(on);
    editor.view_changed = true;
    if (!on) {
        editor.clipping_timer.reset();
        return;
    }
    // The timer is stored in the editor, so its callback holds the cell only weakly and doesn't
    // keep it alive.
    editor.clipping_timer = ui_timers().start(Millis{400}, true, [weak = std::weak_ptr<EditorCell>(cell)] {
        auto cell = weak.lock();
        if (!cell) return;
        {
            auto editor = cell->borrow_mut();
            if (std::this_thread::get_id() != editor->ui_thread || !editor->window) return;
            editor->clipping_phase = !editor->clipping_phase;
            editor->view_changed = true;
        }
        // The borrow has ended with the block above before the cell is handed on.
        frame::request_frame(cell);
    });
}

}  // namespace vantrel::editor::viewport
