// Ratings, flags and pasted settings on real photos with the real catalog thread: the open
// photo on the editor page, a library selection, and what the catalog holds afterwards.
#include "photo_fixture.hpp"

#include "app/editor/copy_paste/paste.hpp"
#include "app/editor/culling/culling.hpp"
#include "app/library/model/library.hpp"
#include "app/ui/globals/copy_paste_state.hpp"
#include "app/ui/globals/dialogs_state.hpp"
#include "app/ui/globals/library_state.hpp"
#include "store/thread/edit_store.hpp"
#include "tests/support/case_name.hpp"

namespace vantrel::editor::test_fixture {
namespace {

using ui::globals::CopyPasteState;
using ui::globals::DialogsState;
using ui::globals::LibraryState;
using vantrel_core::edit::Edit;
using vantrel_core::edit::PhotoFlag;

TEST(MarkLabels, ClampsAndNames) {
    EXPECT_EQ(culling::clamp_rating(7), 5);
    EXPECT_EQ(culling::clamp_rating(-1), 0);
    EXPECT_EQ(culling::flag_of(2), 2);
    EXPECT_EQ(culling::flag_of(3), 0);
    EXPECT_EQ(culling::flag_label(culling::flag_of(-4)), "Unflagged");
    EXPECT_EQ(culling::marks_status({"/p/a.jpg"}, "Picked"), "a.jpg · Picked");
    EXPECT_EQ(culling::marks_status({"/p/a.jpg", "/p/b.jpg", "/p/c.jpg"}, "★★★★☆"), "3 photos · ★★★★☆");
    EXPECT_EQ(copy_paste::pasted_message("a.jpg", {"/p/b.jpg"}), "Pasted the settings of a.jpg onto b.jpg");
    EXPECT_EQ(copy_paste::pasted_message("a.jpg", {"/p/b.jpg", "/p/c.jpg"}), "Pasted the settings of a.jpg onto 2 photos");
}

class MarksAndPaste : public PhotoFixture {
protected:
    std::optional<Edit> stored(const std::filesystem::path& path) { return vantrel_store::load_edit(real_store(), path); }
    QString status() { return window->status_text(); }
    void to_library_selecting_all() {
        window->set_editor_showing(false);
        cell->borrow_mut()->library->select_all();
    }
    std::uint8_t library_rating(const std::filesystem::path& path) {
        for (const auto& photo : cell->borrow()->library->photos)
            if (photo.path == path) return photo.rating;
        return 255;
    }
};

TEST_F(MarksAndPaste, TheOpenPhotoIsMarkedWithoutAHistoryStepOrAChangedEdit) {
    ASSERT_TRUE(open(photo_a));
    ASSERT_TRUE(window->editor_showing());
    const auto steps = cell->borrow()->history->steps().size();
    global<LibraryState>().set_rating(7);
    EXPECT_EQ(status(), "a.jpg · ★★★★★");
    global<LibraryState>().set_flag(1);
    EXPECT_EQ(status(), "a.jpg · Picked");
    {
        auto editor = cell->borrow();
        EXPECT_EQ(editor->edit.rating, 5);
        EXPECT_EQ(editor->edit.flag, PhotoFlag::Pick);
        EXPECT_EQ(editor->history->steps().size(), steps);
        EXPECT_EQ(editor->history->current_step().edit.rating, 5);
        // A commit now finds nothing to send.
        EXPECT_EQ(editor->edit.without_empty_masks(), *editor->saved_edit);
    }
    EXPECT_EQ(global<LibraryState>().photo_rating(), 5);
    EXPECT_EQ(library_rating(photo_a), 5);
    const auto saved = stored(photo_a);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->rating, 5);
    EXPECT_EQ(saved->flag, PhotoFlag::Pick);

    // While the photo is being developed, marks are ignored.
    window->set_activity_text("Developing");
    global<LibraryState>().set_rating(1);
    EXPECT_EQ(cell->borrow()->edit.rating, 5);
}

TEST_F(MarksAndPaste, ASelectionKeepsTheOtherMarkInLibraryAndCatalog) {
    ASSERT_TRUE(open(photo_a));
    to_library_selecting_all();
    global<LibraryState>().set_flag(2);
    EXPECT_EQ(status(), "2 photos · Rejected");
    global<LibraryState>().set_rating(4);
    EXPECT_EQ(status(), "2 photos · ★★★★☆");
    global<LibraryState>().set_flag(3);
    EXPECT_EQ(status(), "2 photos · Unflagged");
    EXPECT_EQ(library_rating(photo_b), 4);
    const auto saved = stored(photo_b);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->rating, 4);
    EXPECT_EQ(saved->flag, PhotoFlag::None);
}

TEST_F(MarksAndPaste, CopiedSettingsPasteOntoTheOpenAndAStoredPhoto) {
    ASSERT_TRUE(open(photo_b));
    {
        auto editor = cell->borrow_mut();
        editor->edit.develop.exposure = 1.0f;
        editor->edit.develop.contrast = 1.5f;
        editor->settings.copy_groups = {settings::CopyGroup::Light};
    }
    global<CopyPasteState>().copy();
    ASSERT_TRUE(global<CopyPasteState>().dialog_visible());
    global<CopyPasteState>().confirm_copy();
    EXPECT_EQ(status(), "Copied the settings of b.jpg");
    EXPECT_TRUE(global<CopyPasteState>().has_copied());

    ASSERT_TRUE(open(photo_a));
    cell->borrow_mut()->edit.rating = 3;
    to_library_selecting_all();
    global<CopyPasteState>().paste();
    {
        auto editor = cell->borrow();
        EXPECT_EQ(editor->edit.develop.exposure, 1.0f) << "the open photo is pasted in the editor";
        EXPECT_EQ(editor->edit.rating, 3) << "marks never paste";
        EXPECT_EQ(editor->history_pending, "Paste settings");
    }
    ASSERT_TRUE(spin_until([&] { return status() == "Pasted the settings of b.jpg onto 2 photos"; }));
}

TEST_F(MarksAndPaste, AStillDevelopingPhotoIsNotReportedAsPasted) {
    ASSERT_TRUE(open(photo_a));
    {
        auto editor = cell->borrow_mut();
        Edit source;
        source.develop.exposure = 2.0f;
        editor->copied_settings = CopiedSettings{source, {settings::CopyGroup::Light}, "b.jpg"};
    }
    window->set_activity_text("Developing");
    global<CopyPasteState>().paste();
    EXPECT_EQ(cell->borrow()->edit.develop.exposure, 0.0f);
    EXPECT_EQ(global<ui::globals::EditorState>().status_text(), "Nothing pasted: a.jpg is still being developed");
}

TEST_F(MarksAndPaste, FailuresGatherIntoOneNotice) {
    ASSERT_TRUE(open(photo_a));
    {
        auto editor = cell->borrow_mut();
        copy_paste::on_pasted(*editor, *window,
                              {{photo_a, std::nullopt}, {photo_b, base::Error("the catalog isn't open")}, {"/p/c.jpg", std::nullopt}},
                              "Pasted the settings of x.jpg onto 3 photos");
    }
    EXPECT_TRUE(global<DialogsState>().notice_visible());
    EXPECT_EQ(global<DialogsState>().notice_title(), "Couldn't paste the settings onto every photo");
    EXPECT_EQ(global<DialogsState>().notice_text(), "b.jpg: the catalog isn't open");
    EXPECT_NE(status(), "Pasted the settings of x.jpg onto 3 photos");
}

}  // namespace
}  // namespace vantrel::editor::test_fixture
