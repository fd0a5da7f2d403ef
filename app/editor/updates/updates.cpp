/*
 * Looks for a newer release, downloads it and reports each stage to the settings state. A check
 * starts from a callback or a timer on the UI thread, runs on a thread of its own and sends
 * progress and outcome back as jobs. One process-wide flag allows a single check at a time:
 * check_for_updates raises it and run_check lowers it. A downloaded release ends the cycle, as
 * Ready stops further checks; restart_now then records the wish to restart and quits.
 */
#include "app/editor/updates/updates.hpp"

#include "app/editor/setup_rules.hpp"
#include "app/editor/shared/jobs.hpp"
#include "app/editor/threads.hpp"
#include "app/ui/globals/ui_globals.hpp"
#include "app/update/apply_pending.hpp"
#include "base/log.hpp"

#include <QCoreApplication>
#include <QThread>

#include <cmath>
#include <limits>
#include <thread>

namespace vantrel::editor::updates {
namespace {

using ui::globals::SettingsState;

std::atomic<bool>& running_flag() {
    static std::atomic<bool> running{false};
    return running;
}

QString text(const std::string& value) { return QString::fromStdString(value); }

SettingsState& state_of(ui::MainWindowRoot& window) { return ui::globals::UiGlobals::of(window).get<SettingsState>(); }

// The outcome goes to the UI thread, where it is shown while the window exists.
void deliver_to_ui(Outcome outcome) {
    shared::hand_to_ui([outcome = std::move(outcome)](Editor&, ui::MainWindowRoot& window) {
        on_check_done(state_of(window), outcome);
    });
}

}  // namespace

// Writes the status fields together, so a change of state can't leave a busy mark or a ready line
// from the one before.
void push_status(SettingsState& state, int status, const QString& text, const QString& detail) {
    state.set_update_state(status);
    state.set_update_status(text);
    state.set_update_detail(detail);
    state.set_update_busy(status == Checking || status == Downloading);
    state.set_update_ready_text(status == Ready ? text : QString());
}

update::ReleaseSummary release_summary(const update::ReleaseSummary& release) {
    return {release.version, QString::fromStdString(release.notes).trimmed().toStdString()};
}

void show_update_ready(SettingsState& state, const update::ReleaseSummary& release) {
    const auto summary = release_summary(release);
    // Version and notes go in before the state turns Ready, so whatever reacts to that finds them
    // filled.
    state.set_update_version(text(summary.version));
    state.set_update_notes(text(summary.notes));
    push_status(state, Ready, QStringLiteral("Version %1 is ready").arg(text(summary.version)),
                QStringLiteral("It installs when you quit VANTReL, or restart now."));
}

void show_start_status(Editor& editor, SettingsState& state) {
    // Without an updater the state stays untouched and no timer starts.
    if (!editor.updater) return;
    state.set_can_update(true);
    if (auto ready = editor.updater->ready_release())
        show_update_ready(state, *ready);
    else
        push_status(state, Idle, QStringLiteral("Look for a newer version"), QString());
    schedule_checks(editor);
}

bool check_running() { return running_flag().load(); }

void check_for_updates(ui::MainWindowRoot& window, update::Updater& updater) {
    auto& state = state_of(window);
    // A release already downloaded needs no second search.
    if (state.update_state() == Ready) return;
    // exchange tests and sets in one step: of two calls at once, only the one that finds false
    // goes on.
    if (running_flag().exchange(true)) return;
    push_status(state, Checking, QStringLiteral("Checking for updates…"), QString());
    // The detached thread keeps a reference, so the updater has to outlive the check.
    auto started = threads::try_start(std::string("update"), [&updater] { run_check(updater, &deliver_to_ui); });
    if (!started) {
        // run_check never ran, so its two duties, lowering the flag and reporting the outcome,
        // fall to this branch; it reports directly, without a hand-over.
        running_flag() = false;
        on_check_done(state, Failed{fmt::format("couldn't start the check: {}", started.error())});
    }
}

// Turns an exception into a Failed outcome, so deliver is called once whichever way the check
// ends.
void run_check(update::Updater& updater, const std::function<void(Outcome)>& deliver) {
    Outcome outcome;
    // Whatever ends the check, the next one may run and the about page hears how it ended.
    try {
        outcome = checked_outcome(updater);
    } catch (const std::exception& e) {
        const std::string what = e.what();
        outcome = Failed{fmt::format("unexpected error ({})", what.empty() ? std::string("no details") : what)};
    } catch (...) {
        outcome = Failed{"unexpected error (no details)"};
    }
    // Lowered before delivering, so a deliver that throws can't block later checks.
    running_flag() = false;
    deliver(std::move(outcome));
}

Outcome checked_outcome(update::Updater& updater) {
    Outcome outcome = UpToDate{};
    auto found = updater.check();
    // There are two layers: no value in the outer one is an error, an empty inner one means
    // nothing newer was found.
    if (!found) {
        outcome = Failed{found.error().message};
    } else if (!*found) {
        base::log::info(kTarget, "VANTReL {} is the newest version", setup_rules::kAppVersion);
    } else {
        const update::ReleaseSummary release = **found;
        base::log::info(kTarget, "Downloading VANTReL {}", release.version);
        // Shared: the updater may call it from a thread of its own.
        auto progress = std::make_shared<ProgressReport>(release.version, [](std::string line) {
            shared::hand_to_ui([line = std::move(line)](Editor&, ui::MainWindowRoot& window) {
                push_status(state_of(window), Downloading, QString::fromStdString(line), QString());
            });
        });
        auto downloaded = updater.download(release.version, [progress](float fraction) { (*progress)(fraction); });
        if (downloaded) {
            base::log::info(kTarget, "VANTReL {} is ready to install", release.version);
            outcome = release;
        } else {
            outcome = Failed{downloaded.error().message};
        }
    }
    return outcome;
}

void on_check_done(SettingsState& state, const Outcome& outcome) {
    if (const auto* failed = std::get_if<Failed>(&outcome)) {
        base::log::warn(kTarget, "Could not update: {}", failed->message);
        push_status(state, Idle, QStringLiteral("Couldn't look for updates"), text(failed->message));
    } else if (std::holds_alternative<UpToDate>(outcome)) {
        push_status(state, Idle, QStringLiteral("VANTReL is up to date"), QString());
    } else {
        // Only a downloaded release is left among the outcomes at this point.
        show_update_ready(state, std::get<update::ReleaseSummary>(outcome));
    }
}

// Converting NaN or a value outside int's range to int is undefined, so those are settled before
// the cast: 0.426 gives 43, NaN gives 0 and infinity the largest int.
int whole_percent(float fraction) {
    const double percent = std::round(double(fraction) * 100.0);
    if (std::isnan(percent)) return 0;
    if (percent >= double(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (percent <= double(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(percent);
}

void ProgressReport::operator()(float fraction) {
    const int percent = whole_percent(fraction);
    // Shows one line per whole percent: 0.421 and 0.424 both give 42, so the second is dropped.
    // The exchange is a single step, so calls may come from different threads.
    if (last_.exchange(percent) == percent) return;
    if (show_) show_(fmt::format("Downloading version {}… {} %", version_, percent));
}

std::expected<void, std::string> quit_event_loop() {
    if (!QCoreApplication::instance()) return std::unexpected(std::string("the program has no event loop"));
    // quit() has no effect while no loop runs, so that case is reported as an error. The level is
    // the calling thread's, so this has to run on the UI thread.
    if (QThread::currentThread()->loopLevel() == 0) return std::unexpected(std::string("the event loop isn't running"));
    QCoreApplication::quit();
    return {};
}

void restart_now(const QuitLoop& quit) {
    // Recorded before quitting, so the wish is in place by the time the loop ends.
    update::set_restart(true);
    if (auto quitting = quit(); !quitting) base::log::warn("vantrel::update", "Could not quit to update: {}", quitting.error());
}

// May be called again after the setting changes: it stops the periodic timer, or restarts the one
// it has instead of adding a second.
void schedule_checks(Editor& editor) {
    if (!editor.settings.check_for_updates || !editor.updater) {
        if (editor.update_timer) editor.update_timer->stop();
        return;
    }
    if (editor.update_timer)
        editor.update_timer->restart();
    else
        editor.update_timer = ui_timers().start(kPeriod, true, &on_check_timer);
    // Nobody keeps this single shot, so a later stop can't cancel it; on_check_timer therefore
    // reads the setting again.
    ui_timers().once(kFirstCheck, &on_check_timer);
}

void on_check_timer() {
    auto cell = current_editor();
    if (!cell) return;
    update::Updater* updater = nullptr;
    QPointer<ui::MainWindowRoot> window;
    {
        // The borrow covers only the reading and has ended before check_for_updates writes to the
        // window's state.
        auto editor = cell->borrow();
        if (std::this_thread::get_id() != editor->ui_thread || !editor->window) return;
        if (!editor->settings.check_for_updates) return;
        updater = editor->updater;
        window = editor->window;
    }
    if (updater && window) check_for_updates(*window, *updater);
}

void install_check_for_updates(const callbacks::Wiring& w) {
    update::Updater* updater = w.cell->borrow()->updater;
    if (!updater) return;
    // The updater and the thread id are captured at installation, so the handler needs no borrow
    // of the editor, but it must be installed on the UI thread.
    w.globals.get<SettingsState>().check_for_updates_callback.install(
        [updater, window = QPointer<ui::MainWindowRoot>(&w.window), thread = std::this_thread::get_id()] {
            if (std::this_thread::get_id() != thread || !window) return;
            check_for_updates(*window, *updater);
        });
}

void install_restart(const callbacks::Wiring& w) {
    if (!w.cell->borrow()->updater) return;
    w.globals.get<SettingsState>().restart_to_update_callback.install(
        [thread = std::this_thread::get_id()] {
            if (std::this_thread::get_id() == thread) restart_now();
        });
}

}  // namespace vantrel::editor::updates
