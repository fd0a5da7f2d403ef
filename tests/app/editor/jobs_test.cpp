// The ways into the editor: handed-over jobs, callback handlers, the sink and the deferral.
#include "app/editor/shared/jobs.hpp"
#include "app/ui/globals/dialogs_state.hpp"
#include "base/log.hpp"
#include "window_fixture.hpp"

#include <thread>

namespace editor_test {
namespace {

using vantrel::editor::Editor;
namespace shared = vantrel::editor::shared;

constexpr const char* kWarning = "Could not hand a result to the UI thread";

struct HandOverCase {
    const char* name;
    bool loop_alive;
    bool window_open;
    int runs;
    bool warned;
    // Chooses hand_to_running_ui, which drops a job without a warning once the loop has ended,
    // where hand_to_ui logs one.
    bool running_window_only = false;
};

class HandOver : public WindowFixture, public ::testing::WithParamInterface<HandOverCase> {};

TEST_P(HandOver, RunsOnceOnTheUiThreadOrIsDropped) {
    const auto& c = GetParam();
    base::log::Capture log;
    // The loop flag and the window are settled before the worker starts, so the hand-over already
    // meets the state of the case.
    shared::set_event_loop_alive(c.loop_alive);
    if (!c.window_open) window.reset();
    int runs = 0;
    std::thread::id ran_on;
    // Handed over from a worker thread.
    std::thread([&] {
        shared::Job job([&](Editor& editor, vantrel::ui::MainWindowRoot&) {
            ++runs;
            ran_on = std::this_thread::get_id();
            // -1 is a mutable borrow: the job receives the editor already borrowed and must not
            // borrow the cell again.
            EXPECT_EQ(cell->borrow_state(), -1);
            editor.view_changed = true;
        });
        if (c.running_window_only)
            shared::hand_to_running_ui(std::move(job));
        else
            shared::hand_to_ui(std::move(job));
    }).join();
    // The worker has finished, yet nothing ran: handing over only queues the job. After the join,
    // the plain counter can be read without a lock.
    EXPECT_EQ(runs, 0);
    next_loop_turn();
    // A second turn would expose a job that was queued twice.
    next_loop_turn();
    EXPECT_EQ(runs, c.runs);
    if (c.runs) { EXPECT_EQ(ran_on, std::this_thread::get_id()); }
    EXPECT_EQ(log.contains("vantrel::editor::shared", kWarning), c.warned);
    EXPECT_EQ(cell->borrow_state(), 0);
}

// Only hand_to_ui after the end of the loop warns. A closed window is an ordinary way for a job to
// become pointless, so it is dropped quietly.
INSTANTIATE_TEST_SUITE_P(Cases, HandOver,
                         ::testing::Values(HandOverCase{"loop_alive", true, true, 1, false},
                                           HandOverCase{"loop_ended", false, true, 0, true},
                                           HandOverCase{"window_closed", true, false, 0, false},
                                           HandOverCase{"for_the_running_window", true, true, 1, false, true},
                                           HandOverCase{"for_the_running_window_after_the_loop", false, true, 0, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowFixture, JobWithAnEmptySlotIsDroppedSilently) {
    int runs = 0;
    shared::hand_to_ui(shared::Job([&](Editor&, vantrel::ui::MainWindowRoot&) { ++runs; }));
    // The slot is emptied after the job was queued, so the editor has to be looked up when the job
    // runs, not when it is handed over.
    vantrel::editor::set_current_editor(nullptr);
    next_loop_turn();
    EXPECT_EQ(runs, 0);
}

TEST_F(WindowFixture, PathJobAndSinkPostGeneralJobs) {
    std::filesystem::path opened;
    shared::hand_path_to_ui("/photos/a.jpg", [&](Editor&, vantrel::ui::MainWindowRoot&, const std::filesystem::path& p) {
        opened = p;
    });
    int sunk = 0;
    const auto sink = std::make_shared<shared::UiSink>();
    (*sink)([&](Editor&, vantrel::ui::MainWindowRoot&) { ++sunk; });
    // One turn serves both jobs, the one with the path and the one from the sink.
    next_loop_turn();
    EXPECT_EQ(opened, "/photos/a.jpg");
    EXPECT_EQ(sunk, 1);
}

TEST_F(WindowFixture, HandlerBorrowsForItsWholeBodyAndChecksThreadAndWindow) {
    auto& dialogs = global<vantrel::ui::globals::DialogsState>();
    int runs = 0;
    shared::install(dialogs.eject_confirmed_callback, cell, [&](Editor&, vantrel::ui::MainWindowRoot&, quint8 yes) {
        EXPECT_EQ(cell->borrow_state(), -1);
        EXPECT_EQ(yes, 1);
        ++runs;
    });
    // Unlike a handed-over job, a handler runs inside the call, so its effect is there without a
    // loop turn.
    dialogs.eject_confirmed(1);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(cell->borrow_state(), 0);
    // Off the UI thread: no effect.
    std::thread([&] { dialogs.eject_confirmed(1); }).join();
    EXPECT_EQ(runs, 1);
    // Window gone: no effect.
    window.reset();
    dialogs.eject_confirmed(1);
    EXPECT_EQ(runs, 1);
}

using HandlerDeathTest = WindowFixture;

TEST_F(HandlerDeathTest, HandlerEnteredWhileTheEditorIsBorrowedStopsTheProgram) {
    auto& dialogs = global<vantrel::ui::globals::DialogsState>();
    shared::install(dialogs.show_licences_callback, cell, [](Editor&, vantrel::ui::MainWindowRoot&) {});
    // This handler still holds its borrow when it calls the other one, whose own borrow must then
    // fail. The inner handler is empty, so nothing but that borrow can stop the program.
    shared::install(dialogs.show_file_info_callback, cell, [&](Editor&, vantrel::ui::MainWindowRoot&) {
        dialogs.show_licences();
    });
    EXPECT_DEATH(dialogs.show_file_info(), "already borrowed");
}

TEST_F(WindowFixture, DeferRunsOnTheNextTurnOnlyWhileTheWindowExists) {
    vantrel::editor::ManualTimers timers;
    // With these timers time moves only through advance, so a deferred call can't run early.
    vantrel::editor::ScopedTimers scoped(timers);
    int runs = 0;
    vantrel::editor::ui_defer::defer(window.get(), [&](vantrel::ui::MainWindowRoot&) { ++runs; });
    EXPECT_EQ(runs, 0);
    // Advancing by zero is enough: defer waits for a turn, not for a length of time.
    timers.advance(vantrel::editor::Millis{0});
    EXPECT_EQ(runs, 1);
    vantrel::editor::ui_defer::defer(window.get(), [&](vantrel::ui::MainWindowRoot&) { ++runs; });
    // The window goes while the second call is still pending, so that call must be dropped and the
    // count stays at 1.
    window.reset();
    timers.advance(vantrel::editor::Millis{0});
    EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace editor_test
