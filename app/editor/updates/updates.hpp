#pragma once
// The editor's side of self-updates: the automatic and manual checks, the "update" thread that
// checks and downloads, the status on the about page and the restart button. Only a copy with an
// updater that can update itself gets any of it; the others never install these callbacks.
#include "app/editor/callbacks/registrar.hpp"
#include "app/editor/editor.hpp"
#include "app/ui/globals/settings_state.hpp"
#include "app/update/updater.hpp"

#include <atomic>
#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <variant>

namespace vantrel::editor::updates {

inline constexpr std::string_view kTarget = "vantrel::editor::updates";
inline constexpr Millis kPeriod{21'600'000};
inline constexpr Millis kFirstCheck{20'000};

enum State : int { Idle = 0, Checking = 1, Downloading = 2, Ready = 3 };

// The one writer of the status members; `update_busy` and `update_ready_text` follow the state.
void push_status(ui::globals::SettingsState& state, int status, const QString& text, const QString& detail);

// The version unchanged and the notes trimmed of white space at both ends.
update::ReleaseSummary release_summary(const update::ReleaseSummary& release);
void show_update_ready(ui::globals::SettingsState& state, const update::ReleaseSummary& release);

// At start-up, with an updater: a release downloaded by an earlier run, or "Look for a newer
// version"; then the schedule.
void show_start_status(Editor& editor, ui::globals::SettingsState& state);

// Whether a check (with its download) is under way in this process.
bool check_running();

// Nothing while an update is ready or a check runs; else the status "Checking for updates…" and
// the "update" thread.
void check_for_updates(ui::MainWindowRoot& window, update::Updater& updater);

struct UpToDate {};
struct Failed {
    std::string message;
};
using Outcome = std::variant<Failed, UpToDate, update::ReleaseSummary>;

// The "update" thread's body: check, download what was found, clear the running flag and hand
// the outcome to the UI thread through `deliver`.
void run_check(update::Updater& updater, const std::function<void(Outcome)>& deliver);
// The check and, when it finds a release, its download; what the updater throws goes through.
Outcome checked_outcome(update::Updater& updater);
void on_check_done(ui::globals::SettingsState& state, const Outcome& outcome);

// Download progress in whole percent (half away from zero; NaN is 0, beyond the range saturates),
// each percent told once in "Downloading version {}… {} %".
int whole_percent(float fraction);
class ProgressReport {
public:
    ProgressReport(std::string version, std::function<void(std::string)> show)
        : version_(std::move(version)), show_(std::move(show)) {}
    void operator()(float fraction);

private:
    std::string version_;
    std::function<void(std::string)> show_;
    std::atomic<int> last_{-1};
};

// Sets the install-and-restart flag, then asks the event loop to quit; a failed quit is logged
// and the flag stays for the next quit. `quit` is the tests' seam.
using QuitLoop = std::function<std::expected<void, std::string>()>;
std::expected<void, std::string> quit_event_loop();
void restart_now(const QuitLoop& quit = quit_event_loop);

// The automatic checks: with the setting on and an updater, a 6-hour repeated timer and one
// 20-second single shot; otherwise the repeated timer stops.
void schedule_checks(Editor& editor);
// A timer's tick through the UI thread's editor slot; the setting is read again here.
void on_check_timer();

void install_check_for_updates(const callbacks::Wiring& wiring);
void install_restart(const callbacks::Wiring& wiring);

}  // namespace vantrel::editor::updates
