#pragma once
// Jobs for the UI thread: every way in to the editor (a UI callback, a job handed over from
// another thread, a timer) ends in the same prologue: find the editor, check the thread and the
// window, take the one exclusive borrow, run, release.
#include "app/editor/editor.hpp"
#include "app/editor/shared/hand_to_ui.hpp"
#include "app/ui/globals/callback.hpp"

#include <filesystem>
#include <functional>
#include <memory>
#include <thread>
#include <utility>

namespace vantrel::editor::shared {

// A general job: any work on the editor and the main window, run once on the UI thread.
using Job = std::function<void(Editor&, ui::MainWindowRoot&)>;

// What the event loop runs for a handed-over job: through the current-editor slot, on the UI
// thread, with the window alive and the editor borrowed exclusively; otherwise dropped silently.
void run_job(const Job& job);

// Posts a general job from any thread; the warning of the raw hand-over when it can't.
void hand_to_ui(Job job);
// A job whose result only a running window wants: dropped without a warning once the loop ended.
void hand_to_running_ui(Job job);

// The other job kinds post the same way and differ only in what they carry: a path to open
// (handed over by a later start of the program), a finished thumbnail and a loaded photo. Their
// bodies are the owning modules' (navigation, thumbnails, loader); each module hands its job
// over as a general job built around its payload.
void hand_path_to_ui(std::filesystem::path path, std::function<void(Editor&, ui::MainWindowRoot&, const std::filesystem::path&)> open);

// The library's way to the UI thread: its threads and its timer post general jobs through it.
struct UiSink {
    void operator()(Job job) const { hand_to_ui(std::move(job)); }
};

// The prologue of every handler holding the cell: one exclusive borrow for the whole body; off
// the UI thread or with the window gone the body doesn't run (false).
template <class Body>
bool with_editor(const std::shared_ptr<EditorCell>& cell, Body&& body) {
    auto editor = cell->borrow_mut();
    if (std::this_thread::get_id() != editor->ui_thread) return false;
    QPointer<ui::MainWindowRoot> window = editor->window;
    if (!window) return false;
    body(*editor, *window);
    return true;
}

template <class Body, class... A>
std::function<void(A...)> callback_handler(std::shared_ptr<EditorCell> cell, Body body) {
    return [cell = std::move(cell), body = std::move(body)](A... args) {
        with_editor(cell, [&](Editor& editor, ui::MainWindowRoot& window) { body(editor, window, args...); });
    };
}

// Installs a handler holding the cell on a callback of a UI global or of the main window.
template <class... A, class Body>
void install(ui::globals::Callback<A...>& callback, const std::shared_ptr<EditorCell>& cell, Body body) {
    callback.install(callback_handler<Body, A...>(cell, std::move(body)));
}

}  // namespace vantrel::editor::shared

namespace vantrel::editor::ui_defer {

// Runs the window-chrome job on the next turn of the event loop (a zero-delay single shot); no
// effect without timer support or once the window is gone.
void defer(QPointer<ui::MainWindowRoot> window, std::function<void(ui::MainWindowRoot&)> job);

}  // namespace vantrel::editor::ui_defer
