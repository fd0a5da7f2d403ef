// The settings window's handlers through the real callbacks: a changed row is stored, takes
// effect and writes settings.json once; an unchanged one writes nothing.
#include "app/editor/callbacks/registrar.hpp"
#include "app/editor/settings/settings_page.hpp"
#include "app/editor/timers.hpp"
#include "app/ui/globals/dialogs_state.hpp"
#include "app/ui/globals/editor_state.hpp"
#include "app/ui/globals/platform_state.hpp"
#include "app/ui/globals/settings_state.hpp"
#include "base/log.hpp"
#include "core/look/presets.hpp"
#include "core/look/stage_parameters.hpp"
#include "support/case_name.hpp"
#include "support/temp_folder.hpp"
#include "window_fixture.hpp"

#include <sys/stat.h>

#include <QVariantMap>

#include <cstdlib>
#include <functional>
#include <optional>

namespace editor_test {
namespace {

namespace fs = std::filesystem;
using namespace vantrel::ui::globals;
using vantrel::settings::CloudService;
using vantrel::settings::OutputSpace;
using vantrel::settings::Settings;

// A configuration folder of the test's own, the handlers installed, a manual clock.
class SettingsFlow : public WindowFixture {
public:
    using WindowFixture::cell;
    using WindowFixture::global;

    // The members are built before this body runs, so temp has its folder and the manual clock is
    // in place when the handlers are installed. The variable is set first, so whatever looks up
    // the configuration folder from here on finds the test's own.
    SettingsFlow() {
        ::setenv("XDG_CONFIG_HOME", temp.path().c_str(), 1);
        // No preset is put into this list here, so a position chosen in it finds nothing until a
        // test saves a preset of its own.
        cell->borrow_mut()->looks = std::make_shared<vantrel_core::look::LookContext>();
        vantrel::editor::callbacks::install_all({UiGlobals::of(*window), *window, cell}, false);
    }
    // Runs before temp is destroyed, so no later test in the process is pointed at this test's
    // folder.
    ~SettingsFlow() override { ::unsetenv("XDG_CONFIG_HOME"); }

    fs::path file() const { return temp.path() / "vantrel" / "settings.json"; }
    // The file's inode and time: a save replaces the file, so either changes with every write.
    std::optional<std::pair<ino_t, long>> stamp() const {
        // The word struct is needed: the function stat hides the type of the same name.
        struct stat info {};
        // A missing file gives nullopt, which differs from every real stamp, so a first write
        // counts as a change too.
        if (::stat(file().c_str(), &info) != 0) return std::nullopt;
        // Seconds and nanoseconds become one count: 2 s and 5 ns give 2,000,000,005. The inode is
        // compared as well because two writes close together can carry the same time, and the time
        // because a freed inode can be used again.
        return std::pair{info.st_ino, info.st_mtim.tv_nsec + info.st_mtim.tv_sec * 1'000'000'000L};
    }
    Settings on_disk() const { return Settings::load_from(temp.path() / "vantrel"); }
    // The borrow ends with the return statement, so the reference doesn't count as one and a
    // handler called afterwards can still borrow the editor.
    Settings& settings() { return cell->borrow_mut()->settings; }
    // A copy: it keeps the values of this moment while later callbacks change the editor's.
    Settings current() { return cell->borrow()->settings; }
    void save_now() { cell->borrow()->settings.save(); }

    test_support::TempFolder temp;
    vantrel::editor::ManualTimers timers;
    // Declared after timers because it refers to them; it is also destroyed first.
    vantrel::editor::ScopedTimers scoped{timers};
    base::log::Capture log;
};

// One row of the settings window: the state before, the callback's arguments and what must follow.
// start and check may be null.
struct ChangeCase {
    const char* name;
    std::function<void(Settings&)> start;
    const char* key;
    // The alternative held picks the callback: a bool goes to set_switch, an int to set_choice. So
    // 1 and true aren't interchangeable in the cases below.
    std::variant<bool, int> value;
    bool saved;
    // Called from outside the class, which is why the fixture makes cell and global public.
    std::function<void(SettingsFlow&, const Settings&)> check;
};

// SettingsFlow already brings the gtest base class, so only the parameter interface is added;
// TestWithParam would bring that base a second time.
class SettingChange : public SettingsFlow, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(SettingChange, SavesOnlyAChangeAndRunsItsEffect) {
    const ChangeCase& c = GetParam();
    if (c.start) c.start(settings());
    // Written after start has run, so the file already holds the starting state and any later
    // write is the callback's own.
    save_now();
    const auto before = stamp();
    ASSERT_TRUE(before);
    if (const bool* on = std::get_if<bool>(&c.value)) {
        global<SettingsState>().set_switch(QString::fromUtf8(c.key), *on);
    } else {
        global<SettingsState>().set_choice(QString::fromUtf8(c.key), std::get<int>(c.value));
    }
    EXPECT_EQ(stamp() != before, c.saved);
    // Holds for the unsaved cases too, since the file was written from the same settings. The
    // comparison is with the storable form, not with the settings as they are in memory.
    EXPECT_EQ(on_disk(), current().storable());
    if (c.check) c.check(*this, current());
    // Zero means that the handler left no borrow of the editor behind.
    EXPECT_EQ(cell->borrow_state(), 0);
}

// Whether a case saves depends on its start: cloud.icloud switched off changes nothing because
// ICloud is hidden from the start, and display.space 0 is the choice already in force.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingChange,
    ::testing::Values(
        ChangeCase{"display_p3", nullptr, "display.space", 1, true,
                   [](SettingsFlow& f, const Settings& s) {
                       EXPECT_EQ(s.display_space, OutputSpace::DisplayP3);
                       EXPECT_TRUE(f.global<PlatformState>().alternate_palette());
                       EXPECT_TRUE(f.cell->borrow()->view_changed);
                   }},
        ChangeCase{"same_display_space", nullptr, "display.space", 0, false,
                   [](SettingsFlow& f, const Settings&) {
                       EXPECT_FALSE(f.global<PlatformState>().alternate_palette());
                       EXPECT_FALSE(f.cell->borrow()->view_changed);
                   }},
        ChangeCase{"histogram_off", nullptr, "display.histogram", false, true,
                   [](SettingsFlow& f, const Settings& s) {
                       EXPECT_FALSE(s.show_histogram);
                       EXPECT_FALSE(f.global<EditorState>().show_histogram());
                       EXPECT_TRUE(f.cell->borrow()->histogram_changed);
                   }},
        ChangeCase{"default_preset_past_the_end_is_empty",
                   [](Settings& s) { s.default_look = vantrel_core::look::DefaultLook::named("Warm"); },
                   "raw.default_preset", 9, true,
                   [](SettingsFlow&, const Settings& s) {
                       // Position 9 finds no preset, and since the start was "Warm" the result is
                       // still a change and is written.
                       EXPECT_EQ(s.default_look, vantrel_core::look::DefaultLook::named(""));
                   }},
        ChangeCase{"edits_in_folders_without_a_store_only_saves", nullptr, "edits.in_folders", true, true,
                   [](SettingsFlow&, const Settings& s) { EXPECT_TRUE(s.keep_edits_in_folders); }},
        ChangeCase{"crash_reports_on", nullptr, "about.crash_reports", true, true,
                   [](SettingsFlow& f, const Settings&) {
                       // The log line is what shows here that the effect ran, beyond the stored
                       // value.
                       EXPECT_TRUE(f.log.contains("vantrel::reports", "Crash reports: on"));
                   }},
        ChangeCase{"cloud_list_unchanged",
                   [](Settings& s) { s.cloud_hidden = {CloudService::OneDrive, CloudService::ICloud}; },
                   "cloud.icloud", false, false, nullptr},
        ChangeCase{"cache_limit_without_a_cache_only_saves", nullptr, "library.thumbnail_cache", 1, true,
                   [](SettingsFlow&, const Settings& s) { EXPECT_EQ(s.thumbnail_cache_mb, 250u); }},
        ChangeCase{"raw_engine_without_a_photo", nullptr, "raw.engine", 1, true,
                   [](SettingsFlow&, const Settings& s) { EXPECT_EQ(s.raw_engine, vantrel::settings::RawEngine::Apple); }},
        ChangeCase{"unknown_key", nullptr, "display.nothing", true, false,
                   [](SettingsFlow& f, const Settings&) {
                       EXPECT_TRUE(f.log.contains("vantrel::editor::settings", "No setting display.nothing"));
                   }}),
    [](const auto& info) { return test_support::case_name(info.index, info.param.name); });

TEST_F(SettingsFlow, ACustomPresetIsChosenByItsPositionAmongTheUsersPresets) {
    // The borrow is over after this line; the reference goes on pointing into the shared look
    // context, so the presets saved below land in the list that the handler reads.
    auto& looks = *cell->borrow_mut()->looks;
    for (const char* name : {"Cool", "Warm"})
        ASSERT_TRUE(vantrel_core::look::presets::save_user_preset(looks.presets, temp.path() / "vantrel" / "Presets",
                                                                  vantrel_core::look::Preset::make(name, std::nullopt, {})));
    // Starting from "Warm" makes the first choice below a real change.
    settings().default_look = vantrel_core::look::DefaultLook::named("Warm");
    auto& state = global<SettingsState>();
    // A negative position is taken as the first: -3 gives position 0, "Cool".
    state.set_choice("raw.default_preset", -3);
    EXPECT_EQ(current().default_look, vantrel_core::look::DefaultLook::named("Cool"));
    state.set_choice("raw.default_preset", 1);
    EXPECT_EQ(on_disk().default_look, vantrel_core::look::DefaultLook::named("Warm"));
}

TEST_F(SettingsFlow, CloudPlacesFollowTheHiddenList) {
    {
        // The block ends this borrow before the callback needs the editor.
        auto editor = cell->borrow_mut();
        editor->settings.cloud_hidden = {CloudService::OneDrive, CloudService::ICloud};
        // Emptied so that what is found afterwards was put there by the handler.
        editor->cloud_kinds = {};
    }
    // Switching a service on takes it off the hidden list; ICloud stays hidden and so doesn't join
    // cloud_kinds.
    global<SettingsState>().set_switch("cloud.onedrive", true);
    EXPECT_EQ(cell->borrow()->cloud_kinds, std::vector<CloudService>{CloudService::OneDrive});
    EXPECT_EQ(on_disk().cloud_hidden, std::vector<CloudService>{CloudService::ICloud});
}

TEST_F(SettingsFlow, WithoutACloudDriveTheBackupSectionNamesTheCloud) {
    auto& state = global<SettingsState>();
    // Leftovers from an earlier state: the push has to overwrite both, not just fill in what is
    // unset.
    state.set_backup_destination(QStringLiteral("/old"));
    state.set_has_cloud_folders(true);
    editor::push_cloud_settings(state);
    EXPECT_FALSE(state.has_cloud_folders());
    EXPECT_EQ(state.cloud_folders()->count(), 0);
    EXPECT_EQ(state.backup_destination(), "");
    EXPECT_EQ(state.backup_target_name(), "the cloud");
    EXPECT_EQ(state.backup_status(), "Not backed up to the cloud yet");
}

TEST_F(SettingsFlow, TheEditsPageEndsWithTheHiddenWarningsRow) {
    auto& state = global<SettingsState>();
    settings().hidden_warnings = {"a", "b", "c"};
    state.set_settings_page(6);
    // The page is set first, as the rows are made for the page that is current at the refresh.
    state.refresh_settings_rows();
    // Fetches the rows anew on each call, so it also sees what row_action changed.
    const auto last = [&] { return state.settings_rows()->at(state.settings_rows()->count() - 1).toMap(); };
    EXPECT_EQ(last().value("key"), "edits.hidden_warnings");
    EXPECT_EQ(last().value("value"), "3 hidden");
    EXPECT_EQ(last().value("action"), "Reset");

    // Reset empties the list, saves and shows "None" without an action; again on the empty list.
    for (int round = 0; round < 2; ++round) {
        state.row_action("edits.hidden_warnings");
        EXPECT_TRUE(on_disk().hidden_warnings.empty());
        EXPECT_EQ(last().value("value"), "None");
        EXPECT_EQ(last().value("action"), "");
    }
    // No other page has the row.
    state.set_settings_page(0);
    state.refresh_settings_rows();
    for (const auto& row : state.settings_rows()->rows()) EXPECT_NE(row.toMap().value("key"), "edits.hidden_warnings");
}

TEST_F(SettingsFlow, TheFirstOpeningSettlesAPendingDisplaySpaceOfferOnce) {
    auto& state = global<SettingsState>();
    settings().display_space_offer_pending = true;
    // Puts the pending offer into the file, so the stamp taken next shows whether the opening
    // itself writes.
    save_now();
    const auto before = stamp();
    state.settings_opened();
    EXPECT_EQ(current().display_space, OutputSpace::DisplayP3);
    EXPECT_FALSE(current().display_space_offer_pending);
    EXPECT_TRUE(global<PlatformState>().alternate_palette());
    EXPECT_TRUE(cell->borrow()->settings_seen);
    EXPECT_EQ(stamp(), before);  // the next save carries it
    // The colour-space row is now enabled (a choice strip, not read-only).
    EXPECT_EQ(state.settings_rows()->at(0).toMap().value("kind"), 1);

    // Later openings leave the user's choice alone.
    state.set_choice("display.space", 0);
    // The first opening cleared the pending flag. Were it still set, this one would turn the
    // choice back to DisplayP3.
    state.settings_opened();
    EXPECT_EQ(current().display_space, OutputSpace::Srgb);
    EXPECT_EQ(on_disk().display_space, OutputSpace::Srgb);
}

TEST_F(SettingsFlow, TheCrashQuestionsAnswerIsRecorded) {
    auto& dialogs = global<DialogsState>();
    // The answer equals the setting: only the question is recorded.
    dialogs.set_crash_reports_question(true);
    // 0 is a no, and reports are off already, so the log stays without a crash reports line.
    dialogs.crash_reports_choice(0);
    EXPECT_FALSE(dialogs.crash_reports_question());
    EXPECT_TRUE(on_disk().crash_reports_asked);
    EXPECT_FALSE(on_disk().crash_reports);
    EXPECT_FALSE(log.contains("vantrel::reports", "Crash reports"));
    // A yes switches reports on.
    dialogs.crash_reports_choice(1);
    // The answer now differs from the setting, so the switch is stored and its effect runs.
    EXPECT_TRUE(on_disk().crash_reports);
    EXPECT_TRUE(log.contains("vantrel::reports", "Crash reports: on"));
}

}  // namespace
}  // namespace editor_test
