// The presets list's handlers through the real callbacks, with real preset files in a
// configuration folder of the test's own and a manual clock for the preview's end.
#include "app/editor/callbacks/registrar.hpp"
#include "app/editor/presets/preset_actions.hpp"
#include "app/editor/timers.hpp"
#include "app/ui/globals/dialogs_state.hpp"
#include "app/ui/globals/presets_state.hpp"
#include "app/ui/globals/settings_state.hpp"
#include "core/look/presets.hpp"
#include "core/look/stage_parameters.hpp"
#include "support/spin_until.hpp"
#include "support/temp_folder.hpp"
#include "window_fixture.hpp"

#include <QVariantMap>

#include <cstdlib>
#include <functional>
#include <sys/stat.h>

namespace editor_test {
namespace {

namespace fs = std::filesystem;
namespace look = vantrel_core::look;
using namespace vantrel::ui::globals;
using vantrel::editor::Millis;

// Drives the preset handlers through the UI globals, as the picker and the settings page would,
// and checks the editor's state, the status text and the files on disk. The fixture fills the
// preset list and the folder first, then installs the callbacks, then sets the picker's rows.
// Tests name presets by row number, so the rows must stand as show_rows() left them before a
// handler is called. A test that prepares the edit drops its mutable borrow of the cell before it
// triggers a handler, because the handlers change the same cell. Preview timing runs on the manual
// clock, while imports need a spinning event loop.
class PresetsFlow : public WindowFixture {
protected:
    // The temp folder and the manual timers are members, so they exist before this body runs. The
    // variable is set first, so that whatever looks up the configuration folder afterwards finds
    // the test's own.
    PresetsFlow() {
        ::setenv("XDG_CONFIG_HOME", temp.path().c_str(), 1);
        auto editor = cell->borrow_mut();
        editor->looks = std::make_shared<look::LookContext>();
        editor->looks->presets = look::presets::builtin_presets();
        // Saving puts each preset both in the editor's list and in the folder as a file. Both
        // carry exposure 0.75, the number later tests look for in the preset copy and in the
        // rebuilt edit.
        for (const char* name : {"Cool", "Warm"}) {
            auto adjustments = vantrel_core::edit::DevelopParameters::defaults();
            adjustments.exposure = 0.75f;
            EXPECT_TRUE(look::presets::save_user_preset(editor->looks->presets, presets_folder(),
                                                        look::Preset::make(name, std::nullopt, adjustments)));
        }
        // The mutable borrow ends here, because the callbacks installed next are given the same
        // cell.
        editor.release();
        vantrel::editor::callbacks::install_all({UiGlobals::of(*window), *window, cell}, false);
        show_rows();
    }
    // Later tests in this process must not inherit a path into this test's folder.
    ~PresetsFlow() override { ::unsetenv("XDG_CONFIG_HOME"); }

    fs::path presets_folder() const { return temp.path() / "vantrel" / "Presets"; }
    // The list as the picker shows it: "None", then a header over the user's presets.
    void show_rows() {
        // The kind is 1 for a header and 0 for a row that holds a preset; is_header follows from
        // it.
        const auto row = [](const char* name, int kind) {
            return QVariantMap{{"name", name}, {"kind", kind}, {"is_header", kind == 1}};
        };
        // Row numbers used throughout: 0 is None, 1 the USER header, 2 Cool and 3 Warm.
        global<PresetsState>().presets()->set_rows({row("None", 0), row("USER", 1), row("Cool", 0), row("Warm", 0)});
    }
    // The preview is held as an index into the preset list. The name is returned as a copy, so the
    // borrow is over when the caller goes on.
    std::optional<std::string> previewed() {
        const auto editor = cell->borrow();
        if (!editor->preset_preview) return std::nullopt;
        return editor->looks->presets[*editor->preset_preview].name;
    }
    // Loads the settings afresh from the folder, so a favourites check shows what was written and
    // not what the editor holds in memory.
    vantrel::settings::Settings on_disk() const { return vantrel::settings::Settings::load_from(temp.path() / "vantrel"); }

    test_support::TempFolder temp;
    vantrel::editor::ManualTimers timers;
    // Declared after the timers it refers to, so it is destroyed before them.
    vantrel::editor::ScopedTimers scoped{timers};
};

TEST_F(PresetsFlow, PointingPreviewsAndLeavingEndsThePreviewAfter150ms) {
    auto& state = global<PresetsState>();
    state.hover_preset(2);
    EXPECT_EQ(previewed(), "Cool");
    EXPECT_TRUE(cell->borrow()->edit_changed);
    state.hover_preset(3);
    EXPECT_EQ(previewed(), "Warm");
    // Left the list, came back within 150 ms: the end is cancelled.
    state.hover_preset(-1);
    // 100 of the 150 ms have passed when the pointer returns to a preset. The next 300 ms go well
    // beyond the old deadline, so a timer that was still running would end the preview.
    timers.advance(Millis{100});
    state.hover_preset(3);
    timers.advance(Millis{300});
    EXPECT_EQ(previewed(), "Warm");
    // A header holds no preset: it counts as leaving.
    state.hover_preset(1);
    // 149 ms is one short of the limit; the single millisecond further down makes 150 and ends the
    // preview.
    timers.advance(Millis{149});
    EXPECT_EQ(previewed(), "Warm");
    // Cleared so that the last check on the flag can be met by the end of the preview alone, not
    // by the hovers before it.
    cell->borrow_mut()->edit_changed = false;
    timers.advance(Millis{1});
    EXPECT_EQ(previewed(), std::nullopt);
    EXPECT_TRUE(cell->borrow()->edit_changed);
    // Zero means that the timer's handler left no borrow of the cell open.
    EXPECT_EQ(cell->borrow_state(), 0);
}

TEST_F(PresetsFlow, ApplyingDuringAPreviewKeepsTheAppliedPreset) {
    auto& state = global<PresetsState>();
    state.hover_preset(2);
    // The clock is not advanced after the hover, so the preview of Cool has to end through the
    // choice itself and not through the timer.
    state.choose_preset(3);
    EXPECT_EQ(previewed(), std::nullopt);
    const auto editor = cell->borrow();
    EXPECT_EQ(editor->edit.preset, "Warm");
    ASSERT_TRUE(editor->edit.preset_copy);
    EXPECT_FLOAT_EQ(editor->edit.preset_copy->adjustments.exposure, 0.75f);
}

TEST_F(PresetsFlow, RowsWithoutAPresetAreIgnored) {
    auto& state = global<PresetsState>();
    // Below the range, the header, one past the last of the four rows, and far past it.
    for (int row : {-3, 1, 4, 99}) {
        state.choose_preset(row);
        state.toggle_favourite(row);
    }
    EXPECT_EQ(cell->borrow()->edit.preset, std::nullopt);
    EXPECT_TRUE(cell->borrow()->settings.favourite_presets.empty());
}

TEST_F(PresetsFlow, FavouritesToggleAndAreSaved) {
    // Each toggle pushes the list again (favourites move up): the rows are set as the test knows them.
    auto& state = global<PresetsState>();
    state.toggle_favourite(3);
    EXPECT_EQ(on_disk().favourite_presets, std::vector<std::string>{"Warm"});
    show_rows();
    state.toggle_favourite(2);
    EXPECT_EQ(on_disk().favourite_presets, (std::vector<std::string>{"Warm", "Cool"}));
    show_rows();
    // Warm is already a favourite, so this second toggle takes it out and leaves Cool, which was
    // added after it.
    state.toggle_favourite(3);
    EXPECT_EQ(on_disk().favourite_presets, std::vector<std::string>{"Cool"});
}

TEST_F(PresetsFlow, DeletingRemovesTheFileFavouritesInAnyCaseAndRebuildsTheOpenEdit) {
    {
        auto editor = cell->borrow_mut();
        // Both spellings of Warm have to go when the preset is deleted, while Cool stays.
        editor->settings.favourite_presets = {"warm", "Cool", "WARM"};
        editor->edit.preset = "Warm";
        editor->edit.develop.contrast = 1.2f;
        // Stores a copy of the preset in the edit, so the look can still be worked out once the
        // preset has left the list.
        look::refresh_preset_copy(editor->edit, editor->looks->presets);
    }
    global<SettingsState>().delete_preset("Warm");
    EXPECT_FALSE(fs::exists(presets_folder() / "Warm.vpr"));
    EXPECT_EQ(on_disk().favourite_presets, std::vector<std::string>{"Cool"});
    const auto editor = cell->borrow();
    EXPECT_FALSE(look::presets::find_by_name(editor->looks->presets, "Warm"));
    // The kept copy carries the look: its exposure now lives in the edit itself.
    EXPECT_NE(editor->edit.preset, "Warm");
    // The photo had no exposure of its own, so Warm's 0.75 is the whole sum. Warm leaves contrast
    // at its default, so the photo's 1.2 comes through unchanged.
    EXPECT_FLOAT_EQ(editor->edit.develop.exposure, 0.75f);
    EXPECT_FLOAT_EQ(editor->edit.develop.contrast, 1.2f);
    EXPECT_TRUE(editor->edit_changed);
    EXPECT_EQ(window->status_text(), "Deleted preset \"Warm\"");
}

TEST_F(PresetsFlow, BuiltInAndUnknownNamesAreNotDeleted) {
    const auto count = cell->borrow()->looks->presets.size();
    // A copy, since the borrow it is read through ends with this statement.
    const std::string builtin = cell->borrow()->looks->presets.front().name;
    global<SettingsState>().delete_preset(QString::fromStdString(builtin));
    global<SettingsState>().delete_preset("Nobody");
    EXPECT_EQ(cell->borrow()->looks->presets.size(), count);
    EXPECT_EQ(window->status_text(), "");
}

TEST_F(PresetsFlow, ImportCopiesTheFileOrTellsWhyNot) {
    const fs::path elsewhere = temp.path() / "elsewhere";
    // A list apart from the editor's, used just to write a valid preset file outside the presets
    // folder.
    look::presets::PresetList scratch;
    ASSERT_TRUE(look::presets::save_user_preset(scratch, elsewhere, look::Preset::make("Film day", std::nullopt, {})));
    auto& dialogs = global<DialogsState>();
    // The import finishes some time after the call returns, so its result is awaited with the
    // event loop running, for 20 seconds at most.
    const auto spin_until = [](const std::function<bool()>& done) {
        return test_support::spin_until(done, std::chrono::seconds(20));
    };
    vantrel::editor::presets::import_from(elsewhere / "Film day.vpr");
    ASSERT_TRUE(spin_until([&] { return window->status_text() == "Imported preset \"Film day\""; }));
    EXPECT_TRUE(look::presets::find_by_name(cell->borrow()->looks->presets, "Film day"));
    EXPECT_TRUE(fs::exists(presets_folder() / "Film day.vpr"));

    // A broken file, and a FIFO that no one writes: told, without the UI thread waiting on it.
    test_support::write_bytes(elsewhere / "broken.vpr", "{ not a preset");
    // Opening a FIFO for reading normally blocks until a writer appears, so this file would hang
    // an import that opened it without looking at its type.
    ASSERT_EQ(::mkfifo((elsewhere / "fifo.vpr").c_str(), 0600), 0);
    for (const char* name : {"broken.vpr", "fifo.vpr"}) {
        // Emptied for each file, or the second wait would end at once on the first file's title.
        dialogs.set_notice_title("");
        vantrel::editor::presets::import_from(elsewhere / name);
        ASSERT_TRUE(spin_until([&] { return !dialogs.notice_title().isEmpty(); })) << name;
        EXPECT_EQ(dialogs.notice_title(), "Couldn't import the preset");
        EXPECT_TRUE(dialogs.notice_text().startsWith(QString::fromStdString((elsewhere / name).string() + ": ")));
    }
    // The text left after the loop belongs to the FIFO, the last file tried.
    EXPECT_TRUE(dialogs.notice_text().endsWith("not a regular file")) << dialogs.notice_text().toStdString();
}

TEST_F(PresetsFlow, SavingMakesTheOpenPhotoLookTheSameThroughTheNewPreset) {
    {
        auto editor = cell->borrow_mut();
        editor->edit.develop.exposure = 0.5f;
        editor->edit.develop.saturation = 1.3f;
    }
    auto& state = global<PresetsState>();
    // All groups are switched off first, so the new preset takes the exposure, which is in Light,
    // and leaves the saturation out.
    state.set_all_groups(0);
    state.toggle_group(1, 1);  // Light only
    state.save_preset("Bright");
    const auto editor = cell->borrow();
    EXPECT_EQ(editor->edit.preset, "Bright");
    ASSERT_TRUE(editor->edit.preset_copy);
    EXPECT_FLOAT_EQ(editor->edit.preset_copy->adjustments.exposure, 0.5f);
    // The exposure now comes from the preset; the saturation stays the photo's own.
    EXPECT_FLOAT_EQ(editor->edit.develop.exposure, 0.0f);
    EXPECT_FLOAT_EQ(editor->edit.develop.saturation, 1.3f);
    // The save is also put down as the name of a pending history step.
    EXPECT_EQ(editor->history_pending, "Saved preset Bright");
    EXPECT_TRUE(editor->edit_changed);
    EXPECT_TRUE(look::presets::find_by_name(editor->looks->presets, "Bright"));
    EXPECT_TRUE(fs::exists(presets_folder() / "Bright.vpr"));
    EXPECT_EQ(window->status_text(), "Saved preset \"Bright\"");
    EXPECT_FALSE(state.save_dialog_open());
}

TEST_F(PresetsFlow, ReloadReadsTheFolderAgain) {
    // Written through a separate list, so the file is in the folder while the editor's own list
    // lacks it until the reload.
    look::presets::PresetList scratch;
    ASSERT_TRUE(look::presets::save_user_preset(scratch, presets_folder(), look::Preset::make("Later", std::nullopt, {})));
    global<PresetsState>().reload();
    EXPECT_TRUE(look::presets::find_by_name(cell->borrow()->looks->presets, "Later"));
    EXPECT_TRUE(global<SettingsState>().user_presets()->rows().contains(QString("Later")));
}

}  // namespace
}  // namespace editor_test
