// Notices, the self-clearing status line, "Don't show again" and the catalog's reports.
#include "app/editor/edits/catalog_reports.hpp"
#include "app/editor/notify/notices.hpp"
#include "app/editor/timers.hpp"
#include "../temp_folder.hpp"
#include "support/spin_until.hpp"
#include "window_fixture.hpp"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace editor_test {
namespace {

using vantrel::editor::ManualTimers;
using vantrel::editor::Millis;
using vantrel::editor::ScopedTimers;
using vantrel::ui::globals::DialogsState;
using vantrel::ui::globals::EditorState;
namespace editor = vantrel::editor;

// Each show_status call starts its own 4 second timer, and a timer clears the line only if its own
// text is still there. "Copied" is due at 4 s and finds "Pasted", shown at 1 s, which stays until
// its own timer fires at 5 s.
TEST(StatusLine, ANewerTextIsLeftAloneByTheOlderTimer) {
    ManualTimers timers;
    // Declared after the timers it is given, so it is destroyed before them.
    ScopedTimers scoped(timers);
    EditorState state(nullptr);
    editor::show_status(state, "Copied");
    timers.advance(Millis{1000});
    editor::show_status(state, "Pasted");
    timers.advance(Millis{3000});  // 4 s: the first timer fires
    EXPECT_EQ(state.status_text(), "Pasted");
    timers.advance(Millis{999});
    EXPECT_EQ(state.status_text(), "Pasted");
    timers.advance(Millis{1});  // 5 s
    EXPECT_EQ(state.status_text(), "");
}

// Reports that come on their own wait for the notice shown before them, instead of replacing it
// unread; the next one shows once it is closed.
TEST(NoticeInTurn, WaitsForTheNoticeShownNow) {
    DialogsState dialogs(nullptr);
    editor::show_notice_in_turn(dialogs, "Edits restored", "first");
    EXPECT_TRUE(dialogs.notice_visible());
    // Both calls arrive while "first" is still open, so they queue in call order and leave the
    // visible title and text alone.
    editor::show_notice_in_turn(dialogs, "Export stopped by quitting", "second");
    editor::show_notice_in_turn(dialogs, "No backup could be made", "third");
    EXPECT_EQ(dialogs.notice_text(), "first");
    dialogs.set_notice_visible(false);
    // The next notice may need the event loop to run before it appears, so the test spins instead
    // of checking right after the close.
    ASSERT_TRUE(test_support::spin_until([&] { return dialogs.notice_visible(); }));
    EXPECT_EQ(dialogs.notice_title(), "Export stopped by quitting");
    EXPECT_EQ(dialogs.notice_text(), "second");
    dialogs.set_notice_visible(false);
    ASSERT_TRUE(test_support::spin_until([&] { return dialogs.notice_visible(); }));
    EXPECT_EQ(dialogs.notice_text(), "third");
    dialogs.set_notice_visible(false);
    // With the queue empty nothing may reopen; the short spin gives a wrongly queued notice time
    // to show up.
    test_support::spin_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(dialogs.notice_visible());
}

// The timer compares texts, not calls. The second "Copied" at 3 s is therefore cleared by the
// first timer at 4 s, after one second on screen, while its own timer, due at 7 s, is still
// pending.
TEST(StatusLine, TheSameTextTwiceClearsAfterTheFirstCall) {
    ManualTimers timers;
    ScopedTimers scoped(timers);
    EditorState state(nullptr);
    editor::show_status(state, "Copied");
    timers.advance(Millis{3000});
    editor::show_status(state, "Copied");
    timers.advance(Millis{1000});
    EXPECT_EQ(state.status_text(), "");
    EXPECT_EQ(timers.pending(), 1u);
}

TEST(StatusLine, WithoutTimerSupportTheTextStays) {
    // No event dispatcher on a plain thread: no timer is armed.
    EditorState state(nullptr);
    // The join ends the thread before the text is read, so the two threads never touch the state
    // at the same time.
    std::thread([&] { editor::show_status(state, "Saved"); }).join();
    EXPECT_EQ(state.status_text(), "Saved");
}

TEST(Notice, ReplacesTheShownOneAndClearsOptionsAndDetail) {
    DialogsState dialogs(nullptr);
    dialogs.set_notice_detail("more");
    // Detail and options start out non-empty, so the checks below prove that showing a notice
    // resets them.
    dialogs.set_notice_options(0b111);
    editor::show_notice(dialogs, "First", "one");
    editor::show_notice(dialogs, "Second", "two");
    EXPECT_EQ(dialogs.notice_title(), "Second");
    EXPECT_EQ(dialogs.notice_text(), "two");
    EXPECT_EQ(dialogs.notice_detail(), "");
    EXPECT_EQ(dialogs.notice_options(), 0);
    EXPECT_TRUE(dialogs.notice_visible());
}

// A key listed in hidden_warnings makes the call return false before it touches the dialog:
// nothing is shown and no hide callback is left installed.
TEST(Notice, AHiddenKeyShowsNothing) {
    DialogsState dialogs(nullptr);
    vantrel::settings::Settings settings;
    settings.hidden_warnings = {"heif-engine"};
    EXPECT_FALSE(editor::show_hideable_notice(settings, dialogs, "heif-engine", "RAW engine not supported", "text"));
    EXPECT_FALSE(dialogs.notice_visible());
    EXPECT_FALSE(dialogs.hide_notice_callback.installed());
}

class HideWarning : public WindowFixture {
protected:
    // The settings path follows this variable, so the save lands in the temporary folder. The body
    // runs once temp is constructed, and the destructor body unsets the variable before temp goes
    // away.
    HideWarning() { setenv("XDG_CONFIG_HOME", temp.path().c_str(), 1); }
    ~HideWarning() override { unsetenv("XDG_CONFIG_HOME"); }
    app_test::TempFolder temp;
};

TEST_F(HideWarning, DontShowAgainAppendsTheKeyAndSavesOnTheNextLoopTurn) {
    auto& dialogs = global<DialogsState>();
    {
        // This borrow ends with the block, before hide_notice leads to a change of the same
        // settings.
        auto e = cell->borrow();
        ASSERT_TRUE(editor::show_hideable_notice(e->settings, dialogs, "heif-engine", "RAW engine not supported", "t"));
    }
    EXPECT_EQ(dialogs.notice_options(), editor::kNoticeOfferHide);
    dialogs.hide_notice();
    // Nothing inside the callback.
    EXPECT_TRUE(cell->borrow()->settings.hidden_warnings.empty());
    const auto file = temp.path() / "vantrel" / "settings.json";
    EXPECT_FALSE(std::filesystem::exists(file));
    // The queued work runs here: it adds the key to the settings and writes the file, which did
    // not exist until now.
    next_loop_turn();
    EXPECT_EQ(cell->borrow()->settings.hidden_warnings, std::vector<std::string>{"heif-engine"});
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("heif-engine"), std::string::npos);
}

TEST_F(WindowFixture, CatalogReportsReachTheWindowOnTheUiThread) {
    ManualTimers timers;
    ScopedTimers scoped(timers);
    const auto ui = editor::edits::store_ui(window.get());
    std::thread([&] {
        ui.show_notice("Edits restored", "The catalog was damaged");
        ui.show_status("Couldn't save the edit of a.jpg: disk full");
    }).join();
    // The worker has finished, yet nothing shows: its reports are only posted, and the UI thread
    // applies them on its next loop turn.
    EXPECT_FALSE(global<DialogsState>().notice_visible());
    next_loop_turn();
    EXPECT_EQ(global<DialogsState>().notice_title(), "Edits restored");
    EXPECT_EQ(global<DialogsState>().notice_text(), "The catalog was damaged");
    EXPECT_EQ(global<EditorState>().status_text(), "Couldn't save the edit of a.jpg: disk full");
    // The status timer was armed when the report was applied, on the UI thread, so it runs on the
    // manual clock and clears the text after 4 s.
    timers.advance(Millis{4000});
    EXPECT_EQ(global<EditorState>().status_text(), "");
}

TEST_F(WindowFixture, CatalogReportsAfterTheWindowClosedAreDropped) {
    // Taken before the window is reset and read afterwards, so this state has to outlive the
    // window.
    auto& dialogs = global<DialogsState>();
    const auto ui = editor::edits::store_ui(window.get());
    ui.show_notice("Edits can't be saved", "text");
    // The report is already queued when the window goes; its delivery has to notice that and do
    // nothing.
    window.reset();
    next_loop_turn();
    EXPECT_FALSE(dialogs.notice_visible());
}

}  // namespace
}  // namespace editor_test
