// Closing the photo brings every panel back to its empty state; the details line keeps the
// description's last part.
#include "app/editor/close_photo.hpp"
#include "app/ui/globals/crop_state.hpp"
#include "app/ui/globals/editor_state.hpp"
#include "app/ui/globals/heal_state.hpp"
#include "app/ui/globals/history_state.hpp"
#include "app/ui/globals/library_state.hpp"
#include "app/ui/globals/masks_state.hpp"
#include "window_fixture.hpp"

#include <gtest/gtest.h>

namespace editor_test {
namespace {

using vantrel_core::edit::Edit;
namespace editor = vantrel::editor;

// These tests fill the editor and the window with the traces of an open photo, call clear_photo
// and check that both are back in their empty state. The editor is changed through the cell and
// the panels are read through their globals, so a reset that reaches only one of the two is
// caught. The last test covers push_photo_details, which turns a description into the rows of the
// details line.
class ClosePhoto : public WindowFixture {};

TEST_F(ClosePhoto, WithoutAPhotoEveryPanelStillResets) {
    {
        auto e = cell->borrow_mut();
        e->edit.rating = 5;
        // Every value set here and below differs from its empty state, so a field that clear_photo
        // skips shows up in the checks.
        e->edit.crop.rect = {10, 10, 50, 40};
        e->edit.crop.image = {60, 40};
        e->history = vantrel_core::edit::EditHistory(vantrel_core::edit::Step{1, "Opened", e->edit, std::nullopt});
        e->photo_details = "X-T5";
    }
    global<ui::globals::LibraryState>().set_photo_rating(5);
    window->set_photo_name("a.jpg");
    window->set_photo_state(3);
    window->set_activity_text("Displaying original");
    // The borrow is a temporary that ends with this statement, which is why the cell can be
    // borrowed again below.
    editor::clear_photo(*cell->borrow_mut(), *window);

    auto e = cell->borrow();
    EXPECT_EQ(e->edit, Edit::defaults());
    EXPECT_FALSE(e->history);
    EXPECT_EQ(global<ui::globals::HistoryState>().steps()->rows().size(), 0);
    // An index of -1 stands for no current step, to go with the empty list of steps.
    EXPECT_EQ(global<ui::globals::HistoryState>().current_step(), -1);
    EXPECT_EQ(global<ui::globals::LibraryState>().photo_rating(), 0);
    EXPECT_FALSE(global<ui::globals::CropState>().crop_set());
    // With no photo the size label falls back to 1 × 1 px; the 60 × 40 image set above must not
    // show through.
    EXPECT_EQ(global<ui::globals::CropState>().size_label(), QStringLiteral("1 × 1 px"));
    EXPECT_EQ(window->photo_name(), QString());
    EXPECT_EQ(window->photo_state(), 0);
    EXPECT_EQ(window->photo_details()->rows().size(), 0);
    EXPECT_EQ(window->activity_text(), QString());
    EXPECT_FALSE(global<ui::globals::EditorState>().show_original());
}

TEST_F(ClosePhoto, MasksAndSpotsGoTheOverlaySwitchStays) {
    {
        auto e = cell->borrow_mut();
        vantrel_core::edit::Mask brush;
        brush.id = 1;
        e->edit.masks.push_back(brush);
        e->edit.spots.resize(2);
        // Index 1 is the second of the two spots, so the selection is valid before the photo
        // closes.
        e->selected_spot = 1;
        e->tool = editor::Tool::Heal;
        // Switched off by hand. It must still be off afterwards, unlike the selections, because it
        // belongs to the user's view and not to the photo.
        e->masks.overlay = false;
        e->masks.selected = 1;
    }
    editor::clear_photo(*cell->borrow_mut(), *window);
    auto e = cell->borrow();
    EXPECT_TRUE(e->edit.masks.empty());
    EXPECT_TRUE(e->edit.spots.empty());
    EXPECT_FALSE(e->selected_spot);
    EXPECT_FALSE(e->masks.selected);
    EXPECT_FALSE(e->masks.overlay);
    EXPECT_EQ(global<ui::globals::MasksState>().rows()->rows().size(), 0);
    EXPECT_FALSE(global<ui::globals::HealState>().tool_active());
    EXPECT_EQ(global<ui::globals::HealState>().selected_spot(), -1);
}

TEST_F(ClosePhoto, DetailsShowTheDescriptionsLastPart) {
    struct Case {
        std::string text;
        QStringList shown;
    };
    // Only the text after the last separator is shown. A description without a separator is shown
    // whole, and one that ends in a separator has an empty last part, which gives no row at all.
    const Case cases[] = {
        {"X-T5 · XF16-55mmF2.8 · 1/250 s", {"1/250 s"}},
        {"X-T5", {"X-T5"}},
        {"X-T5 · XF16-55mmF2.8 · ", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        // All cases run on the same window, so each call has to replace the rows of the one
        // before.
        editor::push_photo_details(*cell->borrow_mut(), *window, c.text);
        QStringList shown;
        for (const auto& row : window->photo_details()->rows()) shown.push_back(row.toString());
        EXPECT_EQ(shown, c.shown) << c.text;
    }
}

}  // namespace
}  // namespace editor_test
