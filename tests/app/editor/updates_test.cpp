// Self-updates from the editor's side with a stand-in updater: the checks and their status on the
// about page, download progress, the restart and the install at quit; and the schedules of the
// update checks and the cloud backups on a manual clock.
#include "window_fixture.hpp"

#include "app/editor/callbacks/registrar.hpp"
#include "app/editor/cloud/cloud_backups.hpp"
#include "app/editor/timers.hpp"
#include "app/editor/updates/updates.hpp"
#include "app/ui/globals/settings_state.hpp"
#include "app/update/apply_pending.hpp"
#include "base/channel.hpp"
#include "base/log.hpp"
#include "support/spin_until.hpp"

#include <cmath>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <stdexcept>

namespace editor_test {
namespace {

namespace updates = vantrel::editor::updates;
namespace cloud_backups = vantrel::editor::cloud_backups;
using vantrel::editor::ManualTimers;
using vantrel::editor::Millis;
using vantrel::editor::ScopedTimers;
using vantrel::ui::globals::SettingsState;
using vantrel::update::ReleaseSummary;
using vantrel::update::UpdateError;

// Answers as the test says; a check can be held until the test lets it go.
class FakeUpdater final : public vantrel::update::Updater {
public:
    // Has three outcomes: an error, success without a release (the default, meaning up to date)
    // and success with one. A check reads it on another thread, so tests set it, like the other
    // plain fields here, while no check runs.
    std::expected<std::optional<ReleaseSummary>, UpdateError> answer = std::optional<ReleaseSummary>{};
    std::expected<void, UpdateError> download_answer;
    // Fractions from 0 to 1 that a download reports in this order before it returns.
    std::vector<float> progress_steps;
    std::optional<ReleaseSummary> ready;
    std::expected<void, UpdateError> apply_answer;
    // Keeps a check waiting while true. Set it before the check starts; release() clears it under
    // the lock.
    bool hold = false;
    bool throws = false;

    void run_startup_hooks() override {}
    bool can_update_itself() override { return true; }
    // Runs on the update thread. Waiting gives up the mutex, so the test can read the count or
    // release the check meanwhile. The condition is tested first, so a check that isn't held goes
    // straight through. A throw unlocks the mutex on its way out.
    std::expected<std::optional<ReleaseSummary>, UpdateError> check() override {
        std::unique_lock lock(mutex_);
        // Counted before the wait, so a test can tell that a held check has begun. For the same
        // reason the count alone doesn't show that a check has ended.
        ++checks_;
        changed_.notify_all();
        changed_.wait(lock, [&] { return !hold; });
        if (throws) throw std::runtime_error("the feed's reader broke");
        return answer;
    }
    std::expected<void, UpdateError> download(const std::string&, vantrel::update::Progress progress) override {
        // The steps are reported on the calling thread, and also before a download that fails.
        for (float step : progress_steps) progress(step);
        return download_answer;
    }
    std::optional<ReleaseSummary> ready_release() override { return ready; }
    std::expected<void, UpdateError> apply_and_restart(bool restart) override {
        // Records each call with its restart flag, even if the answer is an error, so tests can
        // see both whether and how an install was asked for.
        applied.push_back(restart);
        return apply_answer;
    }
    int checks() {
        // The count is written on the update thread, so reading it needs the same lock.
        std::lock_guard lock(mutex_);
        return checks_;
    }
    void release() {
        std::lock_guard lock(mutex_);
        // Changed under the lock, or a check about to wait could miss the wake-up and sleep on.
        hold = false;
        changed_.notify_all();
    }
    std::vector<bool> applied;

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int checks_ = 0;
};

class Updates : public WindowFixture {
protected:
    // The editor only gets a pointer to the fixture's updater, so no check may outlive the
    // fixture.
    Updates() { cell->borrow_mut()->updater = &updater; }
    ~Updates() override {
        // Lets a held check go first; otherwise the wait below would run into its time limit
        // whenever a test stopped early.
        updater.release();
        // The "update" thread may still be on its way out.
        spin_until([] { return !updates::check_running(); });
        // The restart flag belongs to the whole process and would otherwise carry over into the
        // next test.
        vantrel::update::set_restart(false);
    }
    SettingsState& state() { return global<SettingsState>(); }
    // Waits at most 20 seconds and tells whether the condition came true, so callers assert on the
    // result instead of hanging.
    static bool spin_until(const std::function<bool()>& done) { return test_support::spin_until(done, std::chrono::seconds(20)); }
    // The status as one line: state, headline, detail.
    std::string status() {
        // The leading number is the state as the page gets it: 0 idle, 1 checking, 3 ready.
        return std::to_string(state().update_state()) + " | " + state().update_status().toStdString() + " | " +
               state().update_detail().toStdString();
    }
    FakeUpdater updater;
};

TEST_F(Updates, AQuickSecondPressStartsNoSecondCheck) {
    updater.hold = true;
    updates::check_for_updates(*window, updater);
    // The page changes within the call itself, before any answer: the press is acknowledged at
    // once.
    EXPECT_EQ(status(), "1 | Checking for updates… | ");
    EXPECT_TRUE(state().update_busy());
    // Makes sure that the first check really is under way before the second press.
    ASSERT_TRUE(spin_until([&] { return updater.checks() == 1; }));
    updates::check_for_updates(*window, updater);
    updater.release();
    // Only a finished check sets the state back to idle. Had the second press started a check, the
    // count below would be 2.
    ASSERT_TRUE(spin_until([&] { return state().update_state() == updates::Idle; }));
    EXPECT_EQ(status(), "0 | VANTReL is up to date | ");
    EXPECT_FALSE(state().update_busy());
    EXPECT_EQ(updater.checks(), 1);
    // Once the first has ended, another may run.
    updates::check_for_updates(*window, updater);
    // The count rises at the start of a check, so the wait also asks for its end.
    ASSERT_TRUE(spin_until([&] { return updater.checks() == 2 && !updates::check_running(); }));
}

// One press leads through the whole path: check, download, ready. The download needs no second
// press.
TEST_F(Updates, AFoundReleaseIsDownloadedAndShownReady) {
    // The notes have plain spaces, line breaks and an em space (U+2003) around them, which a trim
    // for ASCII alone would leave in.
    updater.answer = std::optional<ReleaseSummary>{ReleaseSummary{"2.0.0", " \n Faster exports.\u2003\n"}};
    updater.progress_steps = {0.25f, 1.0f};
    ::base::log::Capture log;
    updates::check_for_updates(*window, updater);
    ASSERT_TRUE(spin_until([&] { return state().update_state() == updates::Ready; })) << status();
    EXPECT_EQ(status(), "3 | Version 2.0.0 is ready | It installs when you quit VANTReL, or restart now.");
    EXPECT_EQ(state().update_version(), "2.0.0");
    EXPECT_EQ(state().update_notes(), "Faster exports.") << "white space trimmed, Unicode's too";
    EXPECT_EQ(state().update_ready_text(), "Version 2.0.0 is ready");
    EXPECT_FALSE(state().update_busy());
    EXPECT_TRUE(log.contains(updates::kTarget, "Downloading VANTReL 2.0.0"));
    EXPECT_TRUE(log.contains(updates::kTarget, "VANTReL 2.0.0 is ready to install"));

    // Ready: no check runs any more, not even by hand.
    updates::check_for_updates(*window, updater);
    // The press is refused before a thread starts, so this can be tested at once, without waiting.
    EXPECT_FALSE(updates::check_running());
    EXPECT_EQ(updater.checks(), 1);
}

TEST_F(Updates, FailuresAreShownWithTheirText) {
    struct Case {
        std::expected<std::optional<ReleaseSummary>, UpdateError> check;
        std::expected<void, UpdateError> download;
        std::string detail;
    };
    // The first case fails in the check, the second in the download after a successful check. Both
    // end with the same headline, and only the detail tells them apart.
    const Case cases[] = {
        {std::unexpected(UpdateError{"this copy doesn't update itself"}), {}, "this copy doesn't update itself"},
        {std::optional<ReleaseSummary>{ReleaseSummary{"2.0.0", ""}}, std::unexpected(UpdateError{"signature mismatch"}),
         "signature mismatch"},
    };
    for (const auto& c : cases) {
        updater.answer = c.check;
        updater.download_answer = c.download;
        ::base::log::Capture log;
        updates::check_for_updates(*window, updater);
        // Waits for the thread's end and for the text on the page, as either may come first.
        ASSERT_TRUE(spin_until([&] { return !updates::check_running() && state().update_state() == updates::Idle &&
                                            !state().update_detail().isEmpty(); })) << status();
        EXPECT_EQ(status(), "0 | Couldn't look for updates | " + c.detail);
        EXPECT_TRUE(log.contains(updates::kTarget, "Could not update: " + c.detail));
        // Empties the detail, so that the next round's wait can't be satisfied by the text of this
        // one.
        state().set_update_detail({});
    }
}

// A check that throws ends like any failed one: the page says so and the next check may run.
TEST_F(Updates, ACheckThatThrowsEndsItsStatusAndLetsTheNextRun) {
    updater.throws = true;
    updates::check_for_updates(*window, updater);
    ASSERT_TRUE(spin_until([&] { return !updates::check_running() && state().update_state() == updates::Idle; })) << status();
    // The exception's own text is kept in brackets, so the page and a report from a user still
    // name the cause.
    EXPECT_EQ(status(), "0 | Couldn't look for updates | unexpected error (the feed's reader broke)");
    EXPECT_FALSE(state().update_busy());
    // Written only after the check has ended, because the update thread reads this flag.
    updater.throws = false;
    updates::check_for_updates(*window, updater);
    // Also waits for the new text, since the page may be updated after the check counts as ended.
    ASSERT_TRUE(spin_until([&] { return updater.checks() == 2 && !updates::check_running() &&
                                        state().update_status() == "VANTReL is up to date"; })) << status();
}

TEST(UpdateProgress, EachWholePercentIsToldOnce) {
    std::vector<std::string> told;
    updates::ProgressReport report("2.0.0", [&](std::string line) { told.push_back(std::move(line)); });
    // In percent these are 0.1, 0.4, 0.6, 1.49, 50, 50 and 100, rounded to 0, 0, 1, 1, 50, 50 and
    // 100. A line is told only when the whole percent differs from the one before, which leaves
    // four.
    for (float step : {0.001f, 0.004f, 0.006f, 0.0149f, 0.5f, 0.5f, 1.0f}) report(step);
    EXPECT_EQ(told, (std::vector<std::string>{"Downloading version 2.0.0… 0 %", "Downloading version 2.0.0… 1 %",
                                              "Downloading version 2.0.0… 50 %", "Downloading version 2.0.0… 100 %"}));
}

TEST(UpdateProgress, WholePercents) {
    // 0.125 is exact in binary, so 12.5 is a true tie and shows the rounding rule.
    EXPECT_EQ(updates::whole_percent(0.125f), 13) << "half away from zero";
    EXPECT_EQ(updates::whole_percent(-0.125f), -13);
    EXPECT_EQ(updates::whole_percent(0.994f), 99);
    // NaN and values beyond int need a rule of their own, as converting them directly is undefined
    // behavior in C++. NaN becomes 0, and the others stop at the ends of the range.
    EXPECT_EQ(updates::whole_percent(std::nanf("")), 0);
    EXPECT_EQ(updates::whole_percent(1e12f), std::numeric_limits<int>::max());
    EXPECT_EQ(updates::whole_percent(-1e12f), std::numeric_limits<int>::min());
}

TEST(UpdateRestart, AFailedQuitKeepsTheFlagForTheNextQuit) {
    ::base::log::Capture log;
    // Starts from a known flag, whatever ran before in this process.
    vantrel::update::set_restart(false);
    // The way to quit is passed in, so the test can make it fail. The flag is set all the same and
    // stays set, so a later quit by the user still restarts.
    updates::restart_now([] { return std::expected<void, std::string>(std::unexpected(std::string("no loop"))); });
    EXPECT_TRUE(vantrel::update::restart_requested());
    EXPECT_TRUE(log.contains("vantrel::update", "Could not quit to update: no loop"));
    // No loop runs in this test: the program's own quit says so.
    EXPECT_FALSE(updates::quit_event_loop());

    FakeUpdater updater;
    updater.ready = ReleaseSummary{"2.0.0", "notes"};
    // Drops the message about the failed quit, leaving only what the install logs.
    log.clear();
    vantrel::update::apply_pending(updater);
    // One install, with the restart flag taken from the request above.
    EXPECT_EQ(updater.applied, std::vector<bool>{true});
    EXPECT_TRUE(log.contains("vantrel::update", "Installing VANTReL 2.0.0 as the app quits, then restarting"));
    vantrel::update::set_restart(false);
}

TEST(UpdateRestart, NothingHappensAtQuitWithoutAPendingUpdate) {
    ::base::log::Capture log;
    FakeUpdater updater;
    vantrel::update::apply_pending(updater);
    // Without a ready release the quit neither calls the updater nor logs a line.
    EXPECT_TRUE(updater.applied.empty());
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(Updates, TheStartStatusAndTheCallbacksNeedAnUpdater) {
    ManualTimers timers;
    // Puts the manual clock in place for this test. It refers to the timers declared before it,
    // which are destroyed after it.
    ScopedTimers scoped(timers);
    updates::show_start_status(*cell->borrow_mut(), state());
    EXPECT_TRUE(state().can_update());
    EXPECT_EQ(status(), "0 | Look for a newer version | ");

    // A release that is ready before any check, so the page offers the restart straight away at
    // the start.
    updater.ready = ReleaseSummary{"2.0.0", "notes"};
    updates::show_start_status(*cell->borrow_mut(), state());
    EXPECT_EQ(status(), "3 | Version 2.0.0 is ready | It installs when you quit VANTReL, or restart now.");

    const vantrel::editor::callbacks::Wiring wiring{vantrel::ui::globals::UiGlobals::of(*window), *window, cell};
    updates::install_check_for_updates(wiring);
    updates::install_restart(wiring);
    EXPECT_TRUE(state().check_for_updates_callback.installed());
    EXPECT_TRUE(state().restart_to_update_callback.installed());
}

// Uses the plain window fixture, which gives the editor no updater. The page then shows no status,
// and the buttons get no callbacks.
TEST_F(WindowFixture, WithoutAnUpdaterNothingOffersUpdates) {
    ManualTimers timers;
    ScopedTimers scoped(timers);
    auto& state = global<SettingsState>();
    updates::show_start_status(*cell->borrow_mut(), state);
    EXPECT_FALSE(state.can_update());
    EXPECT_EQ(state.update_status(), "");
    const vantrel::editor::callbacks::Wiring wiring{vantrel::ui::globals::UiGlobals::of(*window), *window, cell};
    updates::install_check_for_updates(wiring);
    updates::install_restart(wiring);
    EXPECT_FALSE(state.check_for_updates_callback.installed());
    EXPECT_FALSE(state.restart_to_update_callback.installed());
    // Neither the status nor the two installs may leave a timer behind.
    EXPECT_EQ(timers.pending(), 0u);
}

TEST_F(Updates, AutomaticChecksFollowTheSetting) {
    ManualTimers timers;
    ScopedTimers scoped(timers);
    cell->borrow_mut()->settings.check_for_updates = true;
    updates::schedule_checks(*cell->borrow_mut());
    ASSERT_TRUE(cell->borrow()->update_timer);
    EXPECT_TRUE(cell->borrow()->update_timer->active());
    EXPECT_EQ(timers.pending(), 2u) << "every 6 hours, and once after 20 s";
    // One millisecond short of the 20 seconds; the next step reaches them exactly.
    timers.advance(Millis{19'999});
    EXPECT_EQ(updater.checks(), 0);
    timers.advance(Millis{1});
    // The clock is manual but the check still runs on a thread of its own, so its result has to be
    // waited for.
    ASSERT_TRUE(spin_until([&] { return updater.checks() == 1 && !updates::check_running(); }));
    ASSERT_TRUE(spin_until([&] { return state().update_state() == updates::Idle; }));
    // The clock passes the 6 hour mark once, at 6 hours and 20 seconds after the start, so exactly
    // one more check is due.
    timers.advance(updates::kPeriod);
    ASSERT_TRUE(spin_until([&] { return updater.checks() == 2 && !updates::check_running(); }));

    // Turned off: the repeated timer stops, and a single shot armed before does nothing.
    updates::schedule_checks(*cell->borrow_mut());
    cell->borrow_mut()->settings.check_for_updates = false;
    updates::schedule_checks(*cell->borrow_mut());
    EXPECT_FALSE(cell->borrow()->update_timer->active());
    // Runs well past both the single shot and the period. The shot still fires, but it looks at
    // the setting again before starting a check.
    timers.advance(updates::kPeriod * 2);
    EXPECT_FALSE(updates::check_running());
    EXPECT_EQ(updater.checks(), 2);
}

// Gives tests an edit store without anything that serves it: its requests go into a channel whose
// receiving end the fixture keeps.
class CloudBackups : public WindowFixture {
protected:
    CloudBackups() {
        auto [sender, receiver] = ::base::channel<vantrel_store::StoreRequest>();
        // Kept for the whole test so the channel's other end stays open while a store can still
        // send.
        requests.emplace(std::move(receiver));
        store.emplace(std::move(sender), "/nowhere");
    }
    // Has to come before the scope below: members are made in order and destroyed in reverse, so
    // the clock outlives its use.
    ManualTimers timers;
    ScopedTimers scoped{timers};
    std::optional<::base::Receiver<vantrel_store::StoreRequest>> requests;
    std::optional<vantrel_store::EditStore> store;
};

TEST_F(CloudBackups, TheScheduleFollowsTheSettingAndTheStore) {
    // The setting is off by default, so this first call must leave the editor without a timer.
    cloud_backups::schedule_backups(*cell->borrow_mut());
    EXPECT_FALSE(cell->borrow()->cloud_backup_timer) << "off: no timer";
    EXPECT_EQ(timers.pending(), 0u);

    cell->borrow_mut()->settings.cloud_backup_edits = true;
    cloud_backups::schedule_backups(*cell->borrow_mut());
    EXPECT_FALSE(cell->borrow()->cloud_backup_timer) << "no edit store: never";
    EXPECT_EQ(timers.pending(), 0u);

    // The editor gets a handle of its own, and the fixture keeps the first one.
    cell->borrow_mut()->store = store->clone();
    cloud_backups::schedule_backups(*cell->borrow_mut());
    ASSERT_TRUE(cell->borrow()->cloud_backup_timer);
    EXPECT_TRUE(cell->borrow()->cloud_backup_timer->active());
    EXPECT_EQ(timers.pending(), 2u) << "every 6 hours, and once after 60 s";
    // The single shot fires and is used up; only the repeated timer is left.
    timers.advance(cloud_backups::kFirstRun);
    EXPECT_EQ(timers.pending(), 1u);

    cell->borrow_mut()->settings.cloud_backup_edits = false;
    cloud_backups::schedule_backups(*cell->borrow_mut());
    // Switching off stops the timer but keeps the object, unlike the case above where none was
    // ever made.
    EXPECT_FALSE(cell->borrow()->cloud_backup_timer->active());
}

TEST_F(CloudBackups, TheTickOnlyAsksWhileBackupsAreOn) {
    // A static needs no capture, so the lambda below stays without one.
    static int asked = 0;
    // The initializer runs once per process, so a repeated run of this test needs the count set
    // back here.
    asked = 0;
    const cloud_backups::DueTest due = [](const vantrel::editor::BackupTime& last) {
        ++asked;
        return !last;
    };
    // With the setting off, the tick ends before the due test is asked. The count of 1 at the end
    // proves it, as this call would have made it 2.
    EXPECT_FALSE(cloud_backups::on_backup_timer(due));
    cell->borrow_mut()->settings.cloud_backup_edits = true;
    EXPECT_TRUE(cloud_backups::on_backup_timer(due));
    EXPECT_EQ(asked, 1);
}

}  // namespace
}  // namespace editor_test
