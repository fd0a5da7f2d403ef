/*
 * Checks the group rows shared by the copy dialog and the save-preset dialog, and the path from a
 * typed preset name to a file on disk. A name is checked against the preset list, the ticked
 * groups decide which values go into the preset, and the photo keeps the remainder.
 * `SavePresetFlow` points the configuration folder at a temporary one, so its tests can write
 * presets and load them again. The row tests work on plain group lists and UI state objects
 * without touching the disk.
 */
#include "app/editor/copy_paste/group_rows.hpp"
#include "app/editor/presets/save_preset.hpp"
#include "app/platform/desktop/folders.hpp"

#include <gtest/gtest.h>

#include <QVariantMap>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace vantrel::editor {
namespace {

namespace fs = std::filesystem;
using settings::CopyGroup;
using vantrel_core::look::Preset;
using vantrel_core::look::presets::PresetList;
namespace look_presets = vantrel_core::look::presets;

// The built-in presets followed by one user preset with default values and no film, so a name can
// be tested against both kinds.
PresetList list_with_user_preset(const char* name) {
    PresetList list = look_presets::builtin_presets();
    list.push_back(Preset::make(name, std::nullopt, vantrel_core::edit::Edit::defaults().develop));
    return list;
}

TEST(PresetNameCheck, FollowsTheWritersRules) {
    const PresetList list = list_with_user_preset("Warm evening");
    struct Case {
        const char* name;
        presets::NameCheck expected;
    };
    // Names are compared without outer blanks and letter case. A built-in name is refused with a
    // message. A user preset's name gives no message but sets the flag, because saving under it is
    // allowed and replaces that preset.
    const Case cases[] = {
        {"", {"Enter a name", false}},
        {"   ", {"Enter a name", false}},
        {"acros", {"A built-in preset has this name", false}},
        {" NONE ", {"A built-in preset has this name", false}},
        {" provia / standard ", {"A built-in preset has this name", false}},
        {"warm EVENING", {"", true}},
        {"  Warm evening\t", {"", true}},
        {"Warm evening 2", {"", false}},
    };
    for (const Case& c : cases) EXPECT_EQ(presets::check_preset_name(list, c.name), c.expected) << '"' << c.name << '"';
}

// A configuration folder of its own for the test, as the program finds it.
class SavePresetFlow : public testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("save_preset_flow_" + std::to_string(::getpid()));
        // Process ids are reused, so a folder left behind by an aborted run could otherwise add
        // its files to the count.
        fs::remove_all(root_);
        fs::create_directories(root_);
        // The optional tells a variable that was unset from one that was set but empty, so
        // `TearDown` can put back exactly what it found.
        if (const char* old = std::getenv("XDG_CONFIG_HOME")) old_ = old;
        ::setenv("XDG_CONFIG_HOME", root_.c_str(), 1);
    }
    void TearDown() override {
        if (old_) {
            ::setenv("XDG_CONFIG_HOME", old_->c_str(), 1);
        } else {
            ::unsetenv("XDG_CONFIG_HOME");
        }
        fs::remove_all(root_);
    }

    fs::path root_;
    std::optional<std::string> old_;
};

TEST_F(SavePresetFlow, WritesOnlyTheChosenGroupsAndReplacesByName) {
    const auto folder = platform::desktop::presets_folder();
    ASSERT_TRUE(folder);
    // Makes sure the presets folder really lies two levels below the test's root before anything
    // is written to it.
    ASSERT_EQ(folder->parent_path().parent_path(), root_);

    vantrel_core::edit::DevelopParameters develop = vantrel_core::edit::Edit::defaults().develop;
    // One value each from Light, Color and Effects, so that a group saved by mistake can be seen.
    develop.exposure = 0.75f;
    develop.saturation = 1.4f;
    develop.clarity = 20;
    const auto film = vantrel_core::look::all_films[3];
    const std::vector<CopyGroup> light_only{CopyGroup::Light};

    PresetList list = look_presets::builtin_presets();
    // On success the result is the preset's index in the updated list, and the name is stored
    // without its outer blanks.
    const auto written = presets::save_from_dialog(list, *folder, "  My look ", develop, film, light_only);
    ASSERT_TRUE(written) << written.error().message();
    EXPECT_EQ(list[*written].name, "My look");

    // Read back from the folder as the program does at start.
    PresetList reread = look_presets::builtin_presets();
    EXPECT_TRUE(look_presets::load_user_presets(reread, *folder).empty());
    const auto at = look_presets::find_by_name(reread, "My look");
    ASSERT_TRUE(at);
    EXPECT_EQ(reread[*at].adjustments.exposure, 0.75f);
    EXPECT_EQ(reread[*at].adjustments.saturation, 1.0f);  // Color was not chosen
    EXPECT_FALSE(reread[*at].film);                       // nor the film simulation

    // The same name again (other letter case) replaces the file, now with colour and film.
    const std::vector<CopyGroup> with_film{CopyGroup::Preset, CopyGroup::Color};
    ASSERT_TRUE(presets::save_from_dialog(list, *folder, "MY LOOK", develop, film, with_film));
    // A single file shows that "MY LOOK" took the place of "My look" instead of being written
    // beside it.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(*folder)) ++files;
    EXPECT_EQ(files, 1u);
    // Loading into the same list again must replace the entry read before, otherwise the checks
    // below would see the old values.
    look_presets::load_user_presets(reread, *folder);
    const auto again = look_presets::find_by_name(reread, "MY LOOK");
    ASSERT_TRUE(again);
    // The new preset replaces the old one as a whole. Exposure 0.75 from the first save is gone
    // because Light is not among the groups this time.
    EXPECT_EQ(reread[*again].adjustments.exposure, 0.0f);
    EXPECT_EQ(reread[*again].adjustments.saturation, 1.4f);
    EXPECT_EQ(reread[*again].film, film);
    EXPECT_TRUE(presets::check_preset_name(reread, "my look").taken);
}

TEST_F(SavePresetFlow, AFailedWriteReportsAndKeepsTheList) {
    // A plain file stands where a folder is needed, so the presets folder cannot be created
    // beneath it. This fails whatever rights the test runs with, which a read-only folder would
    // not.
    const fs::path blocked = root_ / "vantrel";
    std::ofstream(blocked) << "not a folder";
    PresetList list = look_presets::builtin_presets();
    const std::size_t before = list.size();
    const auto written = presets::save_from_dialog(list, blocked / "Presets", "Mine",
                                                   vantrel_core::edit::Edit::defaults().develop, std::nullopt,
                                                   std::vector<CopyGroup>{CopyGroup::Light});
    ASSERT_FALSE(written);
    EXPECT_FALSE(written.error().message().empty());
    // A preset that did not reach the disk must not show up in the list either.
    EXPECT_EQ(list.size(), before);
    // A built-in name never reaches the disk.
    EXPECT_FALSE(presets::save_from_dialog(list, root_ / "Presets", "none", vantrel_core::edit::Edit::defaults().develop,
                                           std::nullopt, std::vector<CopyGroup>{CopyGroup::Light}));
    // Even the folder is absent, so the name is refused before any work on the disk begins.
    EXPECT_FALSE(fs::exists(root_ / "Presets"));
}

// Saved groups return to their defaults in the photo, and the rest stays as it is. The white
// reference belongs to the photo, so it is kept whatever is saved.
TEST(SavePresetRemainder, ThePhotoKeepsWhatThePresetDoesNotCarryAndItsWhiteReference) {
    vantrel_core::edit::DevelopParameters develop = vantrel_core::edit::Edit::defaults().develop;
    develop.white_reference = 180.0f;
    develop.exposure = 0.75f;
    develop.saturation = 1.4f;
    develop.clarity = 20;
    const std::vector<CopyGroup> light_and_effects{CopyGroup::Light, CopyGroup::Effects};
    const auto rest = presets::remainder_after_saving(develop, light_and_effects);
    EXPECT_EQ(rest.exposure, 0.0f);
    EXPECT_EQ(rest.clarity, 0.0f);
    EXPECT_EQ(rest.saturation, 1.4f);
    EXPECT_EQ(rest.white_reference, 180.0f);
    // Through the preset the photo looks as it did.
    const Preset saved = presets::preset_to_save("Mine", develop, std::nullopt, light_and_effects);
    // Layering must restore the look without counting anything twice: exposure is 0.75 in the
    // preset and 0 in the rest, while saturation is neutral in the preset and 1.4 in the rest.
    const auto layered = vantrel_core::edit::DevelopParameters::layered_on(saved.adjustments, rest);
    EXPECT_EQ(layered.exposure, 0.75f);
    EXPECT_EQ(layered.clarity, 20.0f);
    EXPECT_EQ(layered.saturation, 1.4f);
    EXPECT_EQ(layered.white_reference, 180.0f);
    // No group chosen: the photo keeps everything.
    EXPECT_EQ(presets::remainder_after_saving(develop, {}), develop);
}

// The list is kept in row order, not in the order of ticking: Effects is ticked before Preset but
// ends up last. Ticking a group twice succeeds without adding it again.
TEST(CopyGroupRows, TicksByRowAndIgnoresRowsPastTheGroups) {
    std::vector<CopyGroup> groups{CopyGroup::Light};
    EXPECT_TRUE(copy_paste::tick_row(groups, copy_paste::copy_row_group(8), true));
    EXPECT_TRUE(copy_paste::tick_row(groups, copy_paste::copy_row_group(0), true));
    EXPECT_TRUE(copy_paste::tick_row(groups, copy_paste::copy_row_group(0), true));
    EXPECT_EQ(groups, (std::vector<CopyGroup>{CopyGroup::Preset, CopyGroup::Light, CopyGroup::Effects}));
    // The nine groups have rows 0 to 8, so row 9 has no group and the tick reports false.
    EXPECT_FALSE(copy_paste::tick_row(groups, copy_paste::copy_row_group(9), true));
    // A negative row stands for the first group.
    EXPECT_EQ(copy_paste::copy_row_group(-1), CopyGroup::Preset);
    EXPECT_TRUE(copy_paste::tick_row(groups, copy_paste::copy_row_group(-3), true));
    EXPECT_TRUE(copy_paste::tick_row(groups, copy_paste::copy_row_group(1), false));
    EXPECT_EQ(groups, (std::vector<CopyGroup>{CopyGroup::Preset, CopyGroup::Effects}));

    // The save dialog's seventh row is Effects; detail and lens have no row there.
    EXPECT_EQ(copy_paste::preset_row_group(6), CopyGroup::Effects);
    EXPECT_FALSE(copy_paste::preset_row_group(7));
    // The last argument limits the ticks to the groups that the save dialog shows, 7 of the 9.
    // Clearing, as the last call does, empties the list.
    copy_paste::tick_all(groups, true, true);
    EXPECT_EQ(groups.size(), 7u);
    EXPECT_EQ(std::ranges::count(groups, CopyGroup::Lens), 0);
    copy_paste::tick_all(groups, true, false);
    EXPECT_EQ(groups.size(), 9u);
    copy_paste::tick_all(groups, false, false);
    EXPECT_TRUE(groups.empty());
}

// "holds" comes from the source edit and "chosen" from the ticked list, and neither affects the
// other: Light has an exposure but no tick, and Curve has a tick but nothing to copy.
TEST(CopyGroupRows, RowsShowWhatTheSourceHoldsAndWhatIsTicked) {
    vantrel_core::edit::Edit source;
    source.develop.exposure = 1;
    ui::globals::CopyPasteState state(nullptr);
    copy_paste::push_copy_rows(state, source, std::vector<CopyGroup>{CopyGroup::Curve});
    ASSERT_EQ(state.groups()->count(), 9);
    const QVariantMap light = state.groups()->at(1).toMap();
    EXPECT_EQ(light.value("name").toString(), "Light");
    EXPECT_TRUE(light.value("holds").toBool());
    EXPECT_FALSE(light.value("chosen").toBool());
    const QVariantMap curve = state.groups()->at(2).toMap();
    EXPECT_FALSE(curve.value("holds").toBool());
    EXPECT_TRUE(curve.value("chosen").toBool());
    EXPECT_EQ(state.groups()->at(8).toMap().value("name").toString(), "Effects");
    EXPECT_TRUE(state.any_chosen());
    // Pushing again with no ticks must also switch `any_chosen` off, not just rebuild the rows.
    copy_paste::push_copy_rows(state, source, {});
    EXPECT_FALSE(state.any_chosen());

    ui::globals::PresetsState presets(nullptr);
    // The film's name is passed in separately and shown as the detail of the first row. Only seven
    // rows follow from the same source, with Effects at 6 instead of 8.
    copy_paste::push_preset_rows(presets, source, std::vector<CopyGroup>{CopyGroup::Preset}, "Acros");
    ASSERT_EQ(presets.details()->count(), 7);
    const QVariantMap film = presets.details()->at(0).toMap();
    EXPECT_EQ(film.value("name").toString(), "Film simulation");
    EXPECT_EQ(film.value("detail").toString(), "Acros");
    EXPECT_EQ(presets.details()->at(6).toMap().value("name").toString(), "Effects");
    EXPECT_TRUE(presets.groups_chosen());
}

}  // namespace
}  // namespace vantrel::editor
