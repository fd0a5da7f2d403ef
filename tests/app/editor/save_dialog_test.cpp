#include "app/editor/callbacks/registrar.hpp"
#include "app/editor/timers.hpp"
#include "app/ui/globals/editor_state.hpp"
#include "app/ui/globals/presets_state.hpp"
#include "app/editor/presets/folder_watch.hpp"
#include "core/look/presets.hpp"
#include "core/look/stage_parameters.hpp"
#include "support/spin_until.hpp"
#include "window_fixture.hpp"

#include <QVariantMap>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace editor_test {
using namespace vantrel::editor;
namespace {

using ui::globals::PresetsState;
namespace fs = std::filesystem;

// The save-preset flow through the callbacks as the dialog invokes them, against a presets
// folder in a configuration folder of the test's own and the real preset writer.
class SaveDialogFlow : public WindowFixture {
protected:
    SaveDialogFlow() {
        config_ = fs::temp_directory_path() / ("save_dialog_flow_" + std::to_string(::getpid()));
        fs::remove_all(config_);
        fs::create_directories(config_);
        ::setenv("XDG_CONFIG_HOME", config_.c_str(), 1);
        callbacks::install_all({ui::globals::UiGlobals::of(*window), *window, cell}, false);
        auto editor = cell->borrow_mut();
        editor->edit.develop.exposure = 0.5f;
        // The editor's preset list as set-up makes it: the built-in presets, no user preset yet.
        editor->looks = std::make_shared<vantrel_core::look::LookContext>(vantrel_core::look::LookContext{
            std::make_shared<vantrel_core::look::film::FilmLuts>(), vantrel_core::look::presets::builtin_presets(),
            vantrel_core::look::DefaultLook::camera()});
    }
    ~SaveDialogFlow() override {
        ::unsetenv("XDG_CONFIG_HOME");
        fs::remove_all(config_);
    }

    PresetsState& state() { return global<PresetsState>(); }
    fs::path presets() const { return config_ / "vantrel" / "Presets"; }

    vantrel::editor::ManualTimers timers;
    vantrel::editor::ScopedTimers scoped{timers};
    fs::path config_;
};

TEST_F(SaveDialogFlow, OpensChecksTicksAndSaves) {
    state().open_save_dialog();
    ASSERT_TRUE(state().save_dialog_open());
    EXPECT_EQ(state().save_name(), "");
    // Nothing typed yet: no red "Enter a name" before the user has done anything.
    EXPECT_EQ(state().name_error(), "");
    ASSERT_EQ(state().details()->count(), 7);
    EXPECT_TRUE(state().details()->at(1).toMap().value("holds").toBool());  // Light holds the exposure

    // Saving with no name, or typing one and taking it away again, says what is missing.
    state().save_preset("");
    EXPECT_TRUE(state().save_dialog_open());
    EXPECT_EQ(state().name_error(), "Enter a name");
    state().check_name("B");
    EXPECT_EQ(state().name_error(), "");
    state().check_name("  ");
    EXPECT_EQ(state().name_error(), "Enter a name");

    state().check_name("PROVIA / standard");
    EXPECT_EQ(state().name_error(), "A built-in preset has this name");
    state().check_name(" Bright ");
    EXPECT_EQ(state().name_error(), "");
    EXPECT_FALSE(state().name_taken());

    state().set_all_groups(0);
    EXPECT_FALSE(state().groups_chosen());
    state().toggle_group(1, 1);
    state().toggle_group(7, 1);  // no such row
    EXPECT_TRUE(state().groups_chosen());
    EXPECT_TRUE(state().details()->at(1).toMap().value("chosen").toBool());

    state().save_preset(" Bright ");
    EXPECT_FALSE(state().save_dialog_open());
    EXPECT_EQ(global<ui::globals::EditorState>().status_text(), "Saved preset \"Bright\"");
    vantrel_core::look::presets::PresetList list = vantrel_core::look::presets::builtin_presets();
    EXPECT_TRUE(vantrel_core::look::presets::load_user_presets(list, presets()).empty());
    const auto at = vantrel_core::look::presets::find_by_name(list, "Bright");
    ASSERT_TRUE(at);
    EXPECT_EQ(list[*at].adjustments.exposure, 0.5f);

    // Opened again on a photo that uses the preset: its name is suggested and would replace it.
    cell->borrow_mut()->edit.preset = "Bright";
    state().open_save_dialog();
    EXPECT_EQ(state().save_name(), "Bright");
    EXPECT_TRUE(state().name_taken());
    EXPECT_EQ(state().name_error(), "");
}

TEST_F(SaveDialogFlow, APresetAddedToTheFolderIsJudgedOnceTheWatchHasReadIt) {
    fs::create_directories(presets());
    vantrel::editor::presets::watch_folder(cell, *window);
    state().open_save_dialog();
    state().check_name("Theirs");
    EXPECT_FALSE(state().name_taken());

    // Another program writes a preset into the folder.
    auto elsewhere = vantrel_core::look::presets::builtin_presets();
    ASSERT_TRUE(vantrel_core::look::presets::save_user_preset(
        elsewhere, presets(), vantrel_core::look::Preset::make("Theirs", std::nullopt, {})));
    ASSERT_TRUE(test_support::spin_until([&] {
        state().check_name("Theirs");
        return state().name_taken();
    }));
    EXPECT_EQ(state().name_error(), "");
}

TEST_F(SaveDialogFlow, AFailedSaveKeepsTheDialogOpenWithTheReason) {
    fs::create_directories(presets().parent_path());
    std::ofstream(presets()) << "a file where the folder should be";
    state().open_save_dialog();
    state().save_preset("Mine");
    EXPECT_TRUE(state().save_dialog_open());
    EXPECT_FALSE(state().name_error().isEmpty());
    EXPECT_EQ(global<ui::globals::EditorState>().status_text(), "");
}

// The film and the exposure the photo renders with: its preset's, its own values layered on top.
struct Rendered {
    std::optional<vantrel_core::look::FilmSimulation> film;
    float exposure = 0;
    bool operator==(const Rendered&) const = default;
};

TEST_F(SaveDialogFlow, APresetSavedWithoutTheFilmLeavesThePhotoLookingTheSame) {
    namespace presets_ns = vantrel_core::look::presets;
    auto rendered = [&] {
        presets_ns::PresetList list = presets_ns::builtin_presets();
        presets_ns::load_user_presets(list, presets());
        const auto edit = cell->borrow()->edit;
        const auto at = edit.preset ? presets_ns::find_by_name(list, *edit.preset) : std::nullopt;
        if (!at) return Rendered{std::nullopt, edit.develop.exposure};
        const auto develop = vantrel_core::edit::DevelopParameters::layered_on(list[*at].adjustments, edit.develop);
        return Rendered{list[*at].film, develop.exposure};
    };
    std::string film_preset;
    for (const auto& preset : presets_ns::builtin_presets())
        if (preset.film && film_preset.empty()) film_preset = preset.name;
    ASSERT_FALSE(film_preset.empty());
    cell->borrow_mut()->edit.preset = film_preset;
    const Rendered before = rendered();
    ASSERT_TRUE(before.film);
    ASSERT_EQ(before.exposure, 0.5f);

    // Adjustments only: the new preset has no film, so the photo stays on its own.
    state().open_save_dialog();
    state().set_all_groups(1);
    state().toggle_group(0, 0);
    state().save_preset("Adjustments only");
    EXPECT_FALSE(state().save_dialog_open());
    EXPECT_EQ(rendered(), before);
    EXPECT_EQ(*cell->borrow()->edit.preset, film_preset);

    // With the film the photo moves onto the new preset, looking the same.
    state().set_all_groups(1);
    state().save_preset("Mine");
    EXPECT_EQ(*cell->borrow()->edit.preset, "Mine");
    EXPECT_EQ(rendered(), before);

    // "Mine" replaced by a preset without the film: the photo keeps its film through the
    // built-in preset of that film, its values all its own.
    state().toggle_group(0, 0);
    state().save_preset("Mine");
    EXPECT_EQ(rendered(), before);
    EXPECT_EQ(*cell->borrow()->edit.preset, film_preset);
}

}  // namespace
}  // namespace editor_test
