/*
 * Keeps GPU work moving without blocking the UI: a repeating timer polls the device until no
 * slices are left, and a shared idle flag holds back the next frame until the submitted work is
 * done.
 */
#include "app/editor/frame/sliced_work.hpp"

#include "app/editor/frame/drag.hpp"

namespace vantrel::editor::frame {

void keep_slices_moving(Editor& editor, const std::shared_ptr<EditorCell>& cell) {
    if (!editor.gpu || !editor.gpu->device.has_sliced_work()) return;
    if (editor.slice_timer && editor.slice_timer->active()) return;
    if (editor.slice_timer) {
        editor.slice_timer->restart();
        return;
    }
    // The callback holds the cell weakly because the editor inside that cell owns the timer.
    editor.slice_timer = ui_timers().start(Millis{1}, true, [weak = std::weak_ptr<EditorCell>(cell)] {
        auto cell = weak.lock();
        if (!cell) return;
        auto editor = cell->borrow_mut();
        if (!editor->gpu) return;
        yield_to_drag(*editor);
        editor->gpu->device.poll(false);
        if (!editor->gpu->device.has_sliced_work() && editor->slice_timer) editor->slice_timer->stop();
    });
}

void wait_for_gpu(Editor& editor) {
    if (!editor.gpu) return;
    // Cleared before the callback is registered, since clearing afterwards could overwrite a
    // result that had already arrived.
    editor.gpu_idle->store(false);
    const std::uint64_t wait = ++*editor.gpu_waits;
    // Work submitted before may finish after this wait began: only this wait's work ends it.
    editor.gpu->queue.on_submitted_work_done([idle = editor.gpu_idle, waits = editor.gpu_waits, wait] {
        if (waits->load() == wait) idle->store(true);
    });
}

}  // namespace vantrel::editor::frame
