/*
 * Drives the develop chain for a profiling session by rendering the open photo repeatedly with
 * shifted exposure. The check made after a frame starts it once; each step then does one run and
 * schedules the next by timer, until the step past the last run marks the user's edit for the
 * engine again and takes the notice down. A step borrows the editor itself and releases it before
 * asking for a frame.
 */
#include "app/editor/profiling/benchmark.hpp"

#include "app/editor/edits/current_edit.hpp"
#include "app/editor/frame/request_frame.hpp"
#include "app/editor/load/open_photo_record.hpp"
#include "app/editor/timers.hpp"
#include "app/profiling/benchmark_steps.hpp"
#include "app/profiling/profiling_session.hpp"
#include "app/ui/globals/benchmark_state.hpp"
#include "base/log.hpp"
#include "core/photo/export/photo_export.hpp"

namespace vantrel::editor::profiling {
namespace {

using vantrel::profiling::kBenchmarkRuns;

void set_running(vantrel::profiling::Session& session, bool running, const std::string& status) {
    if (auto* state = session.benchmark_state()) {
        state->set_label(QString::fromStdString(status));
        state->set_running(running);
    }
}

void run_step(const std::weak_ptr<EditorCell>& weak, int run) {
    auto cell = weak.lock();
    if (!cell) return;
    {
        auto editor = cell->borrow_mut();
        auto session = editor->profiling;
        if (!session) return;
        // Closing the photo midway ends the benchmark: the notice goes and no further step is
        // scheduled.
        if (!editor->open) {
            set_running(*session, false, {});
            return;
        }
        auto& open = *editor->open;
        if (run > kBenchmarkRuns) {
            // The edit as it stands goes back to the engine with the next frame.
            editor->edit_changed = true;
            editor->view_changed = true;
            editor->histogram_changed = true;
            set_running(*session, false, {});
            base::log::info("vantrel::profiling", "Benchmark done: {} runs of the develop chain", kBenchmarkRuns);
        } else {
            set_running(*session, true, vantrel::profiling::benchmark_status(run));
            auto edit = current_edit(*editor);
            // The offset goes onto a copy taken afresh for each run, so offsets don't add up and
            // the user's edit keeps its exposure.
            edit.develop.exposure += vantrel::profiling::benchmark_exposure_offset(run);
            vantrel_core::photo::apply_look(open.photo, edit, *editor->looks);
            auto& pipeline = open.pipeline();
            // Drops the last image first, so that the render has work to do again.
            pipeline.forget_rendered_image();
            (void)pipeline.render_image();
            editor->view_changed = true;
            editor->histogram_changed = true;
        }
    }
    frame::request_frame(cell);
    // Run `kBenchmarkRuns` still schedules one more step, the one that hands back the edit.
    if (run <= kBenchmarkRuns)
        ui_timers().once(Millis{40}, [weak, run] { run_step(weak, run + 1); });
}

}  // namespace

void start_benchmark_when_due(Editor& editor, const std::shared_ptr<EditorCell>& cell) {
    if (!editor.profiling || editor.profiling->mode() != vantrel::profiling::ProfilingMode::benchmark) return;
    if (editor.profiling->benchmark_started() || !editor.open || !editor.window || editor.window->photo_state() != 3)
        return;
    // Marked before the timer is set, since a later frame calls this again and would otherwise
    // queue a second chain of steps.
    editor.profiling->mark_benchmark_started();
    set_running(*editor.profiling, true, vantrel::profiling::benchmark_status(0));
    ui_timers().once(Millis{0}, [weak = std::weak_ptr<EditorCell>(cell)] { run_step(weak, 1); });
}

}  // namespace vantrel::editor::profiling
