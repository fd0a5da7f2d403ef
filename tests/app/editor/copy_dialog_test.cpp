/*
 * Drives the copy-and-paste dialog through its UI state object and checks what reaches the editor
 * cell, the status text and the settings file. Each test fills the editor behind `cell`, then
 * calls copy, the tick callbacks and confirm in the order a user would. The ticks live in the
 * editor's settings, while the copied edit and its group list go to `copied_settings` for a later
 * paste. Tests and callbacks share one cell, so a borrow is closed before the next callback runs.
 */
#include "app/editor/callbacks/registrar.hpp"
#include "app/editor/timers.hpp"
#include "app/ui/globals/copy_paste_state.hpp"
#include "app/ui/globals/editor_state.hpp"
#include "window_fixture.hpp"

#include <QVariantMap>

#include <cstdlib>
#include <filesystem>

namespace editor_test {
using namespace vantrel::editor;
namespace {

using ui::globals::CopyPasteState;
using vantrel::settings::CopyGroup;

// The copy-settings flow through the callbacks as the dialog invokes them, with the settings
// file written into a configuration folder of the test's own.
class CopyDialogFlow : public WindowFixture {
protected:
    CopyDialogFlow() {
        // The process id in the name keeps test processes that run side by side out of each
        // other's folder.
        config_ = std::filesystem::temp_directory_path() / ("copy_dialog_flow_" + std::to_string(::getpid()));
        std::filesystem::create_directories(config_);
        ::setenv("XDG_CONFIG_HOME", config_.c_str(), 1);
        callbacks::install_all({ui::globals::UiGlobals::of(*window), *window, cell}, false);
    }
    ~CopyDialogFlow() override {
        ::unsetenv("XDG_CONFIG_HOME");
        std::filesystem::remove_all(config_);
    }

    bool row_ticked(int row) { return state().groups()->at(row).toMap().value("chosen").toBool(); }
    CopyPasteState& state() { return global<CopyPasteState>(); }

    // Declared before `scoped`, which refers to it, so it is built first and destroyed last. Both
    // exist before the constructor body installs the callbacks.
    vantrel::editor::ManualTimers timers;
    vantrel::editor::ScopedTimers scoped{timers};
    std::filesystem::path config_;
};

TEST_F(CopyDialogFlow, NothingOpensWithoutAPhoto) {
    state().copy();
    EXPECT_FALSE(state().dialog_visible());
    state().toggle_group(1, 0);  // no source: the rows are not rebuilt
    EXPECT_EQ(state().groups()->count(), 0);
}

TEST_F(CopyDialogFlow, TicksThenCopiesTheTickedGroups) {
    {
        auto editor = cell->borrow_mut();
        editor->file = "/photos/DSCF0042.RAF";
        editor->edit.develop.exposure = 0.5f;
        editor->saved_edit = vantrel_core::edit::Edit{};
        editor->settings.copy_groups = {CopyGroup::Light, CopyGroup::Lens};
    }
    window->set_editor_showing(true);
    state().copy();
    ASSERT_TRUE(state().dialog_visible());
    EXPECT_EQ(state().source_name(), "DSCF0042.RAF");
    ASSERT_EQ(state().groups()->count(), 9);
    // Row 1 is Light: it holds something because exposure 0.5 is off its default, and it is ticked
    // because the settings list it.
    EXPECT_TRUE(state().groups()->at(1).toMap().value("holds").toBool());
    EXPECT_TRUE(row_ticked(1));
    EXPECT_TRUE(state().any_chosen());

    state().set_all_groups(0);
    EXPECT_FALSE(state().any_chosen());
    EXPECT_FALSE(row_ticked(1));
    state().toggle_group(2, 1);
    state().toggle_group(12, 1);  // past the groups: nothing
    EXPECT_TRUE(row_ticked(2));
    EXPECT_TRUE(state().any_chosen());
    // Ticks reach the settings as they are made, before the dialog is confirmed.
    EXPECT_EQ(cell->borrow()->settings.copy_groups, (std::vector<CopyGroup>{CopyGroup::Curve}));

    state().confirm_copy();
    EXPECT_FALSE(state().dialog_visible());
    EXPECT_TRUE(state().has_copied());
    EXPECT_EQ(global<ui::globals::EditorState>().status_text(), "Copied the settings of DSCF0042.RAF");
    {
        auto editor = cell->borrow();
        ASSERT_TRUE(editor->copied_settings);
        EXPECT_EQ(editor->copied_settings->groups, (std::vector<CopyGroup>{CopyGroup::Curve}));
        // The whole edit is kept, so the exposure is here although Light is not ticked; the group
        // list decides what a paste takes from it.
        EXPECT_EQ(editor->copied_settings->edit.develop.exposure, 0.5f);
        EXPECT_FALSE(editor->copy_source);
    }
    EXPECT_TRUE(std::filesystem::exists(config_ / "vantrel" / "settings.json"));
}

TEST_F(CopyDialogFlow, NoGroupTickedCopiesNothingButStillReportsAndTheTicksOutliveTheProgram) {
    {
        auto editor = cell->borrow_mut();
        editor->file = "/photos/DSCF0042.RAF";
        editor->edit.develop.exposure = 0.5f;
        editor->saved_edit = vantrel_core::edit::Edit{};
    }
    window->set_editor_showing(true);
    state().copy();
    state().set_all_groups(0);
    state().confirm_copy();
    {
        auto editor = cell->borrow_mut();
        ASSERT_TRUE(editor->copied_settings);
        EXPECT_TRUE(editor->copied_settings->groups.empty());
        // The open photo changes under a paste; the empty set must leave it alone.
        editor->edit.develop.exposure = -1.0f;
    }
    // What the next start reads.
    EXPECT_TRUE(vantrel::settings::Settings::load().copy_groups.empty());

    // Cleared so that the text checked below can only come from the paste.
    window->set_status_text("");
    state().paste();
    EXPECT_EQ(window->status_text(), "Pasted the settings of DSCF0042.RAF onto DSCF0042.RAF");
    auto editor = cell->borrow();
    EXPECT_EQ(editor->edit.develop.exposure, -1.0f);
    // With no group to apply, the paste leaves no history step waiting under its name.
    EXPECT_NE(editor->history_pending, "Paste settings");
}

}  // namespace
}  // namespace editor_test
