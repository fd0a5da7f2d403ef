#include "app/editor/frame/request_frame.hpp"

#include "app/editor/edits/commit.hpp"
#include "app/editor/fault.hpp"
#include "app/editor/frame/drag.hpp"
#include "app/editor/frame/present.hpp"
#include "app/editor/frame/render_display.hpp"
#include "app/editor/frame/sliced_work.hpp"
#include "app/editor/history/history_actions.hpp"
#include "app/editor/history/show_in_ui.hpp"
#include "app/editor/load/open_photo_record.hpp"
#include "app/editor/masks/mask_thumbnails.hpp"
#include "app/editor/profiling/benchmark.hpp"
#include "app/editor/profiling/pipeline_facts.hpp"
#include "app/profiling/profiling_session.hpp"
#include "app/ui/globals/history_state.hpp"
#include "app/ui/globals/ui_globals.hpp"

#include <QPointer>
#include <QScreen>

#include <chrono>
#include <thread>

// Submission scheme: the engine submits on the UI thread, Qt's threaded render loop on its render
// thread, both to the one shared queue through the engine's queue gate (whoever holds it sends
// the engine's waiting work first, so Qt's frame comes after the work it samples); frames record
// only layout barriers into Qt's own command buffer.

namespace vantrel::editor::frame {
namespace {

bool on_ui_thread(const Editor& editor) { return std::this_thread::get_id() == editor.ui_thread && editor.window; }

std::uint64_t monitor_millihertz(const Editor& editor) {
    if (!on_ui_thread(editor)) return 0;
    const QScreen* screen = editor.window->screen();
    if (!screen) return 0;
    const double rate = screen->refreshRate();
    return rate > 0 ? static_cast<std::uint64_t>(rate * 1000.0) : 0;
}

void poll_gpu(const std::shared_ptr<EditorCell>& cell) {
    auto editor = cell->borrow_mut();
    if (!editor->gpu) return;
    // A drag's frames come first: the full resolution waits until the drag has ended.
    const bool dragging = yield_to_drag(*editor);
    editor->gpu->device.poll(false);
    if (dragging || !editor->gpu_idle->load()) {
        arm_poll_timer(*editor, cell);
        return;
    }
    // Nobody waits for the full resolution: the window's frames go between its slices.
    const bool rendered = editor->open && editor->open->pipeline().prerender_preview();
    wait_for_gpu(*editor);
    keep_slices_moving(*editor, cell);
    if (rendered) {
        editor->view_changed = true;
        editor.release();
        request_frame(cell);
    }
}

// Adds a history step for the last change once the user is done with it.
void record_history(Editor& editor, ui::MainWindowRoot& window) {
    auto& state = ui::globals::UiGlobals::of(window).get<ui::globals::HistoryState>();
    // Only the crop tool holds its changes back until it closes.
    const bool enabled = editor.history && editor.tool != Tool::Crop && window.activity_text().isEmpty();
    if (state.available() != enabled) state.set_available(enabled);
    if (!enabled) return;
    // A drag, a brush stroke or a shape being drawn ends before its change becomes a step.
    if (history::is_interacting(editor, window)) {
        editor.history_dirty = true;
        return;
    }
    // A change made while the user interacted becomes a step of its own.
    vantrel_core::edit::history::HistorySlot slot{std::move(editor.history), std::move(editor.history_pending),
                                                  editor.history_dirty};
    const bool added = vantrel_core::edit::history::record_step(slot, editor.edit, false, editor.raw_engine_used.has_value());
    editor.history = std::move(slot.history);
    editor.history_pending.reset();
    // Cleared whether or not a step came of it: an interaction that changed nothing must not
    // keep the next change from merging.
    editor.history_dirty = slot.no_merge;
    if (!added) return;
    history::show_in_ui(editor, window);
}

}  // namespace

std::uint64_t refresh_interval_us(std::uint64_t millihertz) {
    return 1'000'000'000ull / (millihertz == 0 ? 60'000ull : millihertz);
}

bool commit_due(const Editor& editor) {
    if (editor.tool == Tool::Crop || !editor.saved_edit) return false;
    if (editor.edit != *editor.saved_edit) return true;
    return editor.history && editor.saved_history_revision != editor.history->revision();
}

bool commit_changed(Editor& editor) {
    if (!commit_due(editor)) {
        editor.commit_seen_edit.reset();
        editor.commit_seen_revision.reset();
        return false;
    }
    const std::optional<std::uint64_t> revision =
        editor.history ? std::optional<std::uint64_t>(editor.history->revision()) : std::nullopt;
    if (editor.commit_seen_edit && *editor.commit_seen_edit == editor.edit && editor.commit_seen_revision == revision)
        return false;
    editor.commit_seen_edit = editor.edit;
    editor.commit_seen_revision = revision;
    return true;
}

void arm_poll_timer(Editor& editor, const std::shared_ptr<EditorCell>& cell) {
    if (editor.poll_timer) {
        editor.poll_timer->restart();
        return;
    }
    editor.poll_timer = ui_timers().start(Millis{300}, false, [weak = std::weak_ptr<EditorCell>(cell)] {
        if (auto cell = weak.lock()) poll_gpu(cell);
    });
}

void request_frame(const std::shared_ptr<EditorCell>& cell, Millis delay) {
    {
        auto editor = cell->borrow_mut();
        if (editor->frame_pending) return;
        editor->frame_pending = true;
    }
    // Without timer support no frame can come: the request is withdrawn.
    if (!ui_timers().once(delay, [weak = std::weak_ptr<EditorCell>(cell)] {
            if (auto cell = weak.lock()) run_frame(cell);
        }))
        cell->borrow_mut()->frame_pending = false;
}

void run_frame(const std::shared_ptr<EditorCell>& cell) {
    auto editor = cell->borrow_mut();
    if (!on_ui_thread(*editor)) {
        editor->frame_pending = false;
        return;
    }
    QPointer<ui::MainWindowRoot> window = editor->window;
    // A drag's frame waits behind no render ahead.
    yield_to_drag(*editor);
    if (editor->gpu) editor->gpu->device.poll(false);
    // The next frame waits for the GPU and for the window to take the last one: input goes
    // first meanwhile, and no texture is drawn into while a frame may still sample it.
    if (!editor->gpu_idle->load() || !shown_frame_taken(*window)) {
        editor->frame_pending = false;
        editor.release();
        request_frame(cell, Millis{1});
        return;
    }
    editor->frame_pending = false;
    // A large new photo's chain renders first, in slices; the frame that draws it follows once
    // the GPU is done.
    if (std::exchange(editor->render_chain_first, false) && render_chain_ahead(*editor, *window)) {
        wait_for_gpu(*editor);
        keep_slices_moving(*editor, cell);
        editor.release();
        request_frame(cell, Millis{1});
        return;
    }
    const auto frame_start = std::chrono::steady_clock::now();
    const bool again = render_display(*editor, *window);
    const std::chrono::duration<double, std::milli> frame_cpu = std::chrono::steady_clock::now() - frame_start;
    wait_for_gpu(*editor);
    const std::uint64_t interval_us = refresh_interval_us(monitor_millihertz(*editor));
    if (editor->profiling && editor->open) {
        editor->profiling->frame_done(frame_cpu.count(), static_cast<double>(interval_us) / 1000.0);
        profiling::tell_chain(*editor);
        profiling::start_benchmark_when_due(*editor, cell);
    }

    const bool poll = std::exchange(editor->full_render, false);
    if (poll || (editor->open && editor->open->pipeline().preview_size() && !editor->open->pipeline().is_up_to_date()))
        arm_poll_timer(*editor, cell);

    record_history(*editor, *window);
    masks::render_thumbnails(*editor, cell);

    if (commit_changed(*editor)) {
        if (editor->commit_timer) {
            editor->commit_timer->restart();
        } else {
            editor->commit_timer = ui_timers().start(Millis{1000}, false, [weak = std::weak_ptr<EditorCell>(cell)] {
                if (auto cell = weak.lock()) edits::commit_after_pause(cell);
            });
        }
    }
    editor.release();
    if (again) request_frame(cell, Millis{static_cast<Millis::rep>((interval_us + 999) / 1000)});
}

}  // namespace vantrel::editor::frame

namespace vantrel::editor::edits {

void commit_after_pause(const std::shared_ptr<EditorCell>& cell) {
    auto editor = cell->borrow_mut();
    save_open_edit(*editor);
}

}  // namespace vantrel::editor::edits
