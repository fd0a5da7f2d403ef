// The presets picker, the preset details and the film state written into the UI globals from
// the editor's preset list and settings.
#include "app/editor/develop/develop_actions.hpp"
#include "app/editor/develop/push_develop_values.hpp"
#include "app/editor/presets/film_state.hpp"
#include "app/editor/presets/preset_details.hpp"
#include "app/editor/presets/presets_list.hpp"
#include "app/ui/globals/film_state.hpp"
#include "app/ui/globals/library_state.hpp"
#include "app/ui/globals/presets_state.hpp"
#include "app/ui/globals/settings_state.hpp"
#include "core/look/preset_file.hpp"
#include "core/look/stage_parameters.hpp"
#include "window_fixture.hpp"

#include <gtest/gtest.h>

namespace editor_test {
namespace {

using vantrel_core::look::Preset;
namespace editor = vantrel::editor;

// Calls the editor's push functions directly and reads back what arrives in the UI globals, with
// no callbacks installed here. The constructor prepares a preset list with Warm and Cool behind
// the built-ins and makes Cool a favourite. Each test then changes the edit or the settings,
// pushes, and compares rows, selection or film state. The borrow given to a push lasts for that
// one statement, so the cell is free again for the next.
class PresetsPush : public WindowFixture {
protected:
    PresetsPush() {
        auto e = cell->borrow_mut();
        e->looks = std::make_shared<vantrel_core::look::LookContext>();
        e->looks->presets = vantrel_core::look::presets::builtin_presets();
        vantrel_core::edit::DevelopParameters warm;
        warm.temperature = 20;
        e->looks->presets.push_back(Preset::make("Warm", std::nullopt, warm));
        // Cool is added after Warm but is a favourite, so the picker shows it first, under FAVES.
        // The order of the list and the order of the rows therefore differ, and mixing them up
        // would show.
        e->looks->presets.push_back(Preset::make("Cool", std::nullopt, {}));
        e->settings.favourite_presets = {"Cool"};
    }
    QStringList names() {
        QStringList out;
        for (const auto& row : global<ui::globals::PresetsState>().presets()->rows())
            out.push_back(row.toMap().value("name").toString());
        return out;
    }
};

TEST_F(PresetsPush, PickerRowsAndTheCurrentPreset) {
    cell->borrow_mut()->edit.preset = "Warm";
    editor::push_presets(*cell->borrow_mut(), *window);
    EXPECT_EQ(names(), (QStringList{"None", "FAVES", "Cool", "USER", "Warm"}));
    auto& state = global<ui::globals::PresetsState>();
    // None, FAVES, Cool, USER and Warm are rows 0 to 4, so Warm is row 4.
    EXPECT_EQ(state.selected_row(), 4);
    const auto header = state.presets()->rows()[1].toMap();
    EXPECT_EQ(header.value("kind").toInt(), 1);
    // A header's group is its own row number, and Cool below it carries the same 1.
    EXPECT_EQ(header.value("group").toInt(), 1);
    EXPECT_TRUE(header.value("is_header").toBool());
    const auto cool = state.presets()->rows()[2].toMap();
    EXPECT_TRUE(cool.value("favourite").toBool());
    EXPECT_TRUE(cool.value("named").toBool());
    EXPECT_EQ(cool.value("group").toInt(), 1);
    EXPECT_FALSE(state.film_looks());
    EXPECT_FALSE(state.camera_film_auto());
    // The settings page gets the user presets in list order, favourites included and built-ins
    // left out.
    EXPECT_EQ(global<ui::globals::SettingsState>().user_presets()->rows(), (QVariantList{"Warm", "Cool"}));
    EXPECT_TRUE(global<ui::globals::SettingsState>().presets_folder().endsWith("Presets"));

    // The row targets say which preset a row applies.
    const auto targets = editor::preset_row_targets(*cell->borrow());
    // The targets are indexed below, so their number is made sure of first.
    ASSERT_EQ(targets.size(), 5u);
    // None is a real target, index 0 of the preset list, whereas the header on the next line has
    // no target.
    EXPECT_EQ(targets[0], 0u);
    EXPECT_FALSE(targets[1]);
    EXPECT_EQ(cell->borrow()->looks->presets[*targets[2]].name, "Cool");
}

TEST_F(PresetsPush, ThePanelPushSelectsThePresetRow) {
    cell->borrow_mut()->edit.preset = "warm";  // another letter case names no preset here
    editor::push_develop_values(*cell->borrow_mut(), *window);
    // This test doesn't push the picker's rows, so the row number has to come from the editor's
    // preset list and favourites.
    EXPECT_EQ(global<ui::globals::PresetsState>().selected_row(), 0);
    cell->borrow_mut()->edit.preset = "Cool";
    editor::push_develop_values(*cell->borrow_mut(), *window);
    EXPECT_EQ(global<ui::globals::PresetsState>().selected_row(), 2);
}

TEST_F(PresetsPush, DetailsHaveSevenGroupsInOrder) {
    {
        auto e = cell->borrow_mut();
        e->edit.preset = "Warm";
        // Light is the one chosen group, so row 1 must be marked and row 2 must not.
        e->settings.preset_groups = {vantrel::settings::CopyGroup::Light};
    }
    editor::push_preset_details(*cell->borrow_mut(), *window);
    auto& state = global<ui::globals::PresetsState>();
    QStringList groups;
    for (const auto& row : state.details()->rows()) groups.push_back(row.toMap().value("name").toString());
    EXPECT_EQ(groups, (QStringList{"Film simulation", "Light", "Curve", "Color", "Color shift", "Color mixer", "Effects"}));
    const auto rows = state.details()->rows();
    // Warm is tied to no film, so the film simulation group has nothing to tell.
    EXPECT_EQ(rows[0].toMap().value("detail").toString(), QString());
    EXPECT_TRUE(rows[1].toMap().value("chosen").toBool());
    EXPECT_FALSE(rows[2].toMap().value("chosen").toBool());
    // The preset's warmth is part of the look: the Color group holds something.
    EXPECT_TRUE(rows[3].toMap().value("holds").toBool());
    EXPECT_TRUE(state.groups_chosen());
}

TEST_F(PresetsPush, ResetKeepsTheCropAndNothingElse) {
    {
        auto e = cell->borrow_mut();
        e->settings.default_look = vantrel_core::look::DefaultLook::named("Warm");
        // The default look is held both in the settings and in the look context, and the test
        // keeps the two equal.
        e->looks->default_look = e->settings.default_look;
        e->edit.rating = 5;
        // Rating, exposure and spots are set so that the reset has something to clear; the crop
        // values are there to survive it.
        e->edit.develop.exposure = 2;
        e->edit.crop.rect = {10, 10, 50, 40};
        e->edit.crop.image = {60, 40};
        e->edit.crop.straighten = 3.5f;
        e->edit.spots.resize(1);
    }
    vantrel::editor::develop::reset_edit(*cell->borrow_mut(), *window);
    auto e = cell->borrow();
    EXPECT_EQ(e->edit.rating, 0);
    EXPECT_EQ(e->edit.develop.exposure, 0);
    EXPECT_TRUE(e->edit.spots.empty());
    EXPECT_EQ(e->edit.crop.rect.x0, 10);
    EXPECT_EQ(e->edit.crop.straighten, 3.5f);
    // No preset was set on the edit, so Warm comes from the default look, which the reset applies.
    EXPECT_EQ(e->edit.preset, std::optional<std::string>("Warm"));
    // The reset also updates the window: the rating shown is cleared and Warm's row 4 is selected.
    EXPECT_EQ(global<ui::globals::LibraryState>().photo_rating(), 0);
    EXPECT_EQ(global<ui::globals::PresetsState>().selected_row(), 4);
}

TEST_F(PresetsPush, FilmStateWithoutAPhotoOrDownload) {
    editor::push_film_state(*cell->borrow_mut(), *window);
    auto& film = global<ui::globals::FilmState>();
    EXPECT_EQ(film.vendor_name(), QString());
    EXPECT_FALSE(film.luts_missing());
    EXPECT_FALSE(film.downloading());
    // State 1 is a running download. It brings up the vendor's name although there is still no
    // photo.
    cell->borrow_mut()->film_download_state = 1;
    editor::push_film_state(*cell->borrow_mut(), *window, 0.4f);
    EXPECT_EQ(film.vendor_name(), QStringLiteral("Fujifilm"));
    EXPECT_TRUE(film.downloading());
    EXPECT_FLOAT_EQ(film.download_progress(), 0.4f);
    // The settings page has its own flag for the download, set by the same push.
    EXPECT_TRUE(global<ui::globals::SettingsState>().luts_downloading());
}

}  // namespace
}  // namespace editor_test
