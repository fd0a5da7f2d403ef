/*
 * Checks the rules that turn the window's situation into the state of its menu items. Each table
 * case fills a MenuInputs, passes it to `menu_states` and compares only the items it names, so an
 * item left out of a case isn't checked there. Most cases start from the inputs of `editing()` and
 * change a field or two, which ties the expected difference to that change. Two further tests
 * cover the titles that follow the inputs and the opening and closing of the edit history.
 */
#include "app/ui/window/app_menu_rules.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace vantrel::ui::window {
namespace {

using Flags = std::vector<std::pair<MenuItem, bool>>;

// `name` becomes the test's suffix, so it has to be unique and made of letters, digits or
// underscores. Either list may be empty, as `checked` is for LastPhoto.
struct MenuCase {
    std::string name;
    MenuInputs in;
    Flags enabled;
    Flags checked;
};

// The states are held in the order of the MenuItem enum, so an item's value is its index.
const MenuItemState& at(const MenuStates& states, MenuItem item) { return states[static_cast<std::size_t>(item)]; }

class AppMenuTable : public testing::TestWithParam<MenuCase> {};

TEST_P(AppMenuTable, EnabledAndChecked) {
    const MenuCase& c = GetParam();
    const MenuStates states = menu_states(c.in);
    for (const auto& [item, on] : c.enabled)
        EXPECT_EQ(at(states, item).enabled, on) << at(states, item).title << " enabled";
    // Being checkable is asked for even where the expected mark is off, so an item that merely
    // lacks a mark doesn't pass.
    for (const auto& [item, on] : c.checked) {
        EXPECT_TRUE(at(states, item).checkable) << at(states, item).title;
        EXPECT_EQ(at(states, item).checked, on) << at(states, item).title << " checked";
    }
}

// A folder of five photos open in the editor, the third one loaded and editable.
MenuInputs editing() {
    // The index counts from 0, so 2 is the third of the five photos and has a neighbour on both
    // sides. Everything a command may depend on is on here, so a case can switch off one thing and
    // see what goes with it.
    MenuInputs in;
    in.editor_showing = true;
    in.photo_state = 3;
    in.photo_editable = true;
    in.folder_open = true;
    in.current_index = 2;
    in.photo_count = 5;
    in.history_ready = true;
    in.can_undo = true;
    in.can_redo = true;
    in.can_paste = true;
    return in;
}

std::vector<MenuCase> menu_cases() {
    using enum MenuItem;
    std::vector<MenuCase> cases;

    // These are the defaults of MenuInputs. The filmstrip item is expected to be checked and
    // disabled at once: the mark follows the setting, while the command has nothing to act on in
    // the library.
    MenuInputs none;  // the library with no folder and no current photo
    cases.push_back({"LibraryWithoutCurrentPhoto", none,
                     {{develop, false}, {copy_settings, false}, {paste_settings, false}, {export_, false},
                      {previous_photo, false}, {next_photo, false}, {filmstrip, false}, {open_folder, true},
                      {open_photo, true}, {settings, true}, {library, true}, {file_info, false}},
                     {{library, true}, {develop, false}, {filmstrip, true}}});

    // The two ends of the list: at index 0 only Next is left, and at index 4, the last of five,
    // only Previous.
    MenuInputs first = editing();
    first.current_index = 0;
    cases.push_back({"FirstPhoto", first, {{previous_photo, false}, {next_photo, true}}, {{develop, true}, {library, false}}});
    MenuInputs last = editing();
    last.current_index = 4;
    cases.push_back({"LastPhoto", last, {{previous_photo, true}, {next_photo, false}}, {}});
    MenuInputs no_list = editing();
    // A count of -1 stands for no list. Next can't be offered without knowing the end, while
    // Previous still can, since index 2 has something before it.
    no_list.photo_count = -1;
    cases.push_back({"NoPhotoList", no_list, {{next_photo, false}, {previous_photo, true}}, {}});

    // States 1 and 2 expect the same items off: a preview on screen doesn't yet allow zooming or
    // File Info, which come with state 3.
    for (int state : {1, 2}) {
        MenuInputs loading = editing();
        loading.photo_state = state;
        loading.photo_editable = false;
        cases.push_back({state == 1 ? "Loading" : "PreviewShown", loading,
                         {{zoom_in, false}, {zoom_out, false}, {fit, false}, {actual_size, false}, {file_info, false},
                          {show_original, false}, {show_clipping, false}, {undo, false}, {copy_settings, false}},
                         {}});
    }

    MenuInputs notice = editing();
    // Items that only look at the photo, and Copy Settings, stay on; those that would change or
    // export it go off.
    notice.photo_editable = false;  // loaded, with a notice over the panel
    cases.push_back({"NoticeShown", notice,
                     {{zoom_in, true}, {fit, true}, {file_info, true}, {show_original, true}, {undo, false}, {redo, false},
                      {edit_history, false}, {crop, false}, {reset, false}, {paste_settings, false}, {export_, false},
                      {copy_settings, true}},
                     {}});

    MenuInputs cropping = editing();
    // Show Original goes off while cropping, but Show Clipping stays available, and Crop stays
    // enabled and checked so that it can be switched off again.
    cropping.crop_active = true;
    cases.push_back({"CropOn", cropping, {{show_original, false}, {show_clipping, true}, {crop, true}}, {{crop, true}}});

    MenuInputs exporting = editing();
    // An export target turns Export off in the editor and in the library alike; the second case
    // reuses these inputs with only `editor_showing` changed.
    exporting.export_target = "DSCF0042.jpg";
    cases.push_back({"ExportOfOpenPhotoInEditor", exporting, {{export_, false}}, {}});
    exporting.editor_showing = false;
    cases.push_back({"ExportOfOpenPhotoInLibrary", exporting, {{export_, false}, {copy_settings, true}}, {}});
    // `can_undo` and `can_redo` are still true here, so Undo and Redo go off because the editor
    // isn't showing. Paste, Export and Reset also work on the library's current photo and stay on.
    MenuInputs in_library = editing();
    in_library.editor_showing = false;
    cases.push_back({"LibraryWithCurrentPhoto", in_library,
                     {{export_, true}, {paste_settings, true}, {undo, false}, {redo, false}, {edit_history, false},
                      {show_clipping, false}, {crop, false}, {reset, true}, {develop, true}, {file_info, true}},
                     {{develop, false}, {library, true}}});
    // File Info in the library describes its current photo, whether or not the editor has one.
    MenuInputs nothing_open = in_library;
    nothing_open.photo_state = 0;
    nothing_open.photo_editable = false;
    cases.push_back({"LibraryWithCurrentPhotoNothingOpen", nothing_open, {{file_info, true}, {zoom_in, false}}, {}});

    MenuInputs no_history = editing();
    // `can_undo` and `can_redo` stay true, so it is `history_ready` alone that disables both; the
    // Edit History item doesn't depend on it.
    no_history.history_ready = false;
    cases.push_back({"HistoryNotReady", no_history, {{undo, false}, {redo, false}, {edit_history, true}}, {}});

    MenuInputs marks = editing();
    // Each mark is moved away from its default, including the filmstrip's, which is on unless told
    // otherwise.
    marks.show_original = true;
    marks.show_clipping = true;
    marks.history_open = true;
    marks.filmstrip_visible = false;
    cases.push_back({"Checks", marks, {}, {{show_original, true}, {show_clipping, true}, {edit_history, true}, {filmstrip, false}}});
    return cases;
}

// The cases' own names are used, so a failure reads
// `Cases/AppMenuTable.EnabledAndChecked/FirstPhoto` instead of ending in a number.
INSTANTIATE_TEST_SUITE_P(Cases, AppMenuTable, testing::ValuesIn(menu_cases()),
                         [](const testing::TestParamInfo<MenuCase>& info) { return info.param.name; });

// Walks one set of inputs through three stages: nothing to undo or paste, commands available with
// empty labels, and commands available with labels.
TEST(AppMenu, DynamicTitles) {
    MenuInputs in = editing();
    in.can_undo = false;
    in.can_redo = false;
    in.can_paste = false;
    MenuStates s = menu_states(in);
    EXPECT_EQ(at(s, MenuItem::undo).title, "Undo");
    EXPECT_FALSE(at(s, MenuItem::undo).enabled);
    EXPECT_EQ(at(s, MenuItem::redo).title, "Redo");
    EXPECT_EQ(at(s, MenuItem::paste_settings).title, "Paste Settings");
    EXPECT_FALSE(at(s, MenuItem::paste_settings).enabled);
    EXPECT_EQ(at(s, MenuItem::reset).title, "Reset All Adjustments");

    // The labels are still empty at this stage, so "Undo " with its trailing blank shows that the
    // title's form depends on `can_undo` and not on the label.
    in.can_undo = in.can_redo = in.can_paste = true;
    in.camera_rendering = true;
    s = menu_states(in);
    EXPECT_EQ(at(s, MenuItem::undo).title, "Undo ") << "the blank stays with an empty label";
    in.undo_label = "Exposure";
    in.redo_label = "Crop";
    in.copied_label = "DSCF0042.RAF";
    s = menu_states(in);
    EXPECT_EQ(at(s, MenuItem::undo).title, "Undo Exposure");
    EXPECT_EQ(at(s, MenuItem::redo).title, "Redo Crop");
    EXPECT_EQ(at(s, MenuItem::paste_settings).title, "Paste Settings of DSCF0042.RAF");
    EXPECT_EQ(at(s, MenuItem::reset).title, "Reset to Camera Rendering");
    EXPECT_EQ(at(s, MenuItem::export_).title, "Export\u2026");
    EXPECT_EQ(at(s, MenuItem::crop).title, "Crop & Straighten");
}

// `toggle_history` is given whether the panel is open now and answers with the state to move to. A
// refresh is asked for only on opening, when the list is about to be seen.
TEST(AppMenu, EditHistoryOpensWithARefreshAndClosesWithout) {
    const HistoryToggle opening = toggle_history(false);
    EXPECT_TRUE(opening.open);
    EXPECT_TRUE(opening.refresh);
    const HistoryToggle closing = toggle_history(true);
    EXPECT_FALSE(closing.open);
    EXPECT_FALSE(closing.refresh);
}

}  // namespace
}  // namespace vantrel::ui::window
