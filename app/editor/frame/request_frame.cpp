#include "app/editor/frame/request_frame.hpp"

#include "app/editor/shared/jobs.hpp"

namespace vantrel::editor::frame {

void request_frame(const std::shared_ptr<EditorCell>& cell) {
    {
        auto editor = cell->borrow_mut();
        if (editor->frame_pending) return;
        editor->frame_pending = true;
    }
    auto frame = shared::callback_handler<void (*)(Editor&, ui::MainWindowRoot&)>(
        cell, [](Editor& editor, ui::MainWindowRoot& window) {
            editor.frame_pending = false;
            render_frame(editor, window);
        });
    // Without timer support no frame can come: the request is withdrawn.
    if (!ui_timers().once(Millis{0}, std::move(frame))) cell->borrow_mut()->frame_pending = false;
}

void render_frame(Editor& editor, ui::MainWindowRoot&) {
    editor.view_changed = false;
}

}  // namespace vantrel::editor::frame
