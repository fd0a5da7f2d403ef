/*
 * Holds a job back by checking the editor at once and then again from one-shot timers, each
 * callback keeping the shared Waiting record alive until the job runs, `gone` runs or the window
 * is lost.
 */
#include "app/editor/when_idle.hpp"

#include "app/editor/is_idle.hpp"

#include <thread>

namespace vantrel::editor {
namespace {

struct Waiting {
    std::weak_ptr<EditorCell> cell;
    std::uint64_t generation = 0;
    bool had_photo = false;
    IdleJob job;
    IdleJob gone;
};

void check(const std::shared_ptr<Waiting>& waiting) {
    auto cell = waiting->cell.lock();
    if (!cell) return;
    auto editor = cell->borrow_mut();
    if (std::this_thread::get_id() != editor->ui_thread || !editor->window) return;
    auto& window = *editor->window;
    // Tested before idleness, so an idle editor with another photo gets `gone` and not the job.
    // had_photo lets a job queued with no photo open wait too; a null `open` alone would otherwise
    // end it.
    if (editor->load_generation != waiting->generation || (waiting->had_photo && !editor->open)) {
        waiting->gone(*editor, window);
        return;
    }
    if (is_idle(*editor)) {
        waiting->job(*editor, window);
        return;
    }
    // Without timer support nothing can wait: the job is dropped as the photo's would be.
    if (!ui_timers().once(kIdleCheck, [waiting] { check(waiting); })) waiting->gone(*editor, window);
}

}  // namespace

void when_idle(const std::shared_ptr<EditorCell>& cell, IdleJob job, IdleJob gone) {
    auto waiting = std::make_shared<Waiting>();
    waiting->cell = cell;
    waiting->job = std::move(job);
    waiting->gone = std::move(gone);
    {
        // This borrow ends with the block, before check() borrows the cell mutably.
        auto editor = cell->borrow();
        waiting->generation = editor->load_generation;
        waiting->had_photo = editor->open != nullptr;
    }
    check(waiting);
}

}  // namespace vantrel::editor
