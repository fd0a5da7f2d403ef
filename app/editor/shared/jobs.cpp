/*
 * Wraps work on the editor into closures for the UI thread's event loop. A posted job reaches
 * run_job, which finds the editor, checks thread and window and only then takes the exclusive
 * borrow; a deferred window job skips the editor and depends on the window alone.
 */
#include "app/editor/shared/jobs.hpp"

#include "app/ui/globals/ui_task.hpp"

namespace vantrel::editor::shared {

void run_job(const Job& job) {
    auto cell = current_editor();
    if (!cell) return;
    std::thread::id ui_thread;
    QPointer<ui::MainWindowRoot> window;
    {
        // The shared borrow ends with this scope; still held, it would clash with the exclusive
        // one below.
        auto editor = cell->borrow();
        ui_thread = editor->ui_thread;
        window = editor->window;
    }
    if (std::this_thread::get_id() != ui_thread || !window) return;
    auto editor = cell->borrow_mut();
    const ui::globals::UiTask task(job.target_type());
    job(*editor, *window);
}

void hand_to_ui(Job job) {
    hand_to_ui(std::function<void()>([job = std::move(job)] { run_job(job); }));
}

void hand_to_running_ui(Job job) {
    hand_to_running_ui(std::function<void()>([job = std::move(job)] { run_job(job); }));
}

void hand_path_to_ui(std::filesystem::path path,
                     std::function<void(Editor&, ui::MainWindowRoot&, const std::filesystem::path&)> open) {
    hand_to_ui(Job([path = std::move(path), open = std::move(open)](Editor& editor, ui::MainWindowRoot& window) {
        open(editor, window, path);
    }));
}

}  // namespace vantrel::editor::shared

namespace vantrel::editor::ui_defer {

void defer(QPointer<ui::MainWindowRoot> window, std::function<void(ui::MainWindowRoot&)> job) {
    ui_timers().once(Millis{0}, [window = std::move(window), job = std::move(job)] {
        // The pointer clears itself if the window dies before the timer fires.
        if (window) job(*window);
    });
}

}  // namespace vantrel::editor::ui_defer
