// Ratings, flags and pasted settings on real photos with the real catalog thread: the open
// photo on the editor page, a library selection, and what the catalog holds afterwards.
#include "photo_fixture.hpp"

#include "app/editor/copy_paste/paste.hpp"
#include "app/editor/culling/culling.hpp"
#include "app/editor/develop/push_develop_values.hpp"
#include "app/library/model/library.hpp"
#include "app/loader/image_loader.hpp"
#include "app/ui/globals/copy_paste_state.hpp"
#include "app/ui/globals/dialogs_state.hpp"
#include "app/ui/globals/library_state.hpp"
#include "records/edit/copy_groups.hpp"
#include "store/file_io.hpp"
#include "store/thread/edit_store.hpp"
#include "tests/support/case_name.hpp"

#include <cerrno>
#include <tuple>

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
    EXPECT_EQ(copy_paste::pasted_message("a.jpg", 1, "/p/b.jpg"), "Pasted the settings of a.jpg onto b.jpg");
    EXPECT_EQ(copy_paste::pasted_message("a.jpg", 2, "/p/b.jpg"), "Pasted the settings of a.jpg onto 2 photos");
    // Thousands are counted as every count of the window is.
    const std::vector<std::string> rated(1100, "/p/a.jpg");
    EXPECT_EQ(culling::marks_status(rated, "Picked"), "1,100 photos · Picked");
    EXPECT_EQ(copy_paste::pasted_message("a.jpg", 10000, "/p/b.jpg"), "Pasted the settings of a.jpg onto 10,000 photos");
}

class MarksAndPaste : public PhotoFixture {
protected:
    std::optional<Edit> stored(const std::filesystem::path& path) { return vantrel_store::load_edit(real_store(), path); }
    QString status() { return window->status_text(); }
    // A report that comes back from the catalog thread: the library's own status line may take
    // the window's line again at once, the timed status keeps it.
    bool reported(const QString& text) {
        return status() == text || global<ui::globals::EditorState>().status_text() == text;
    }
    void clear_reports() {
        window->set_status_text("");
        global<ui::globals::EditorState>().set_status_text("");
    }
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
    // The library's listing of the folder may arrive after the photo has opened.
    EXPECT_TRUE(spin_until([&] { return library_rating(photo_a) == 5; })) << int(library_rating(photo_a));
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

// Opened from the library and left at once (Return, G), a photo is marked in the library while
// it still loads: the edit it opens with was read before the marks. Develop shows the marks all
// the same, and a change made there saves them with it rather than the marks read.
TEST_F(MarksAndPaste, MarksGivenWhileThePhotoLoadsAreInTheEditItOpensWith) {
    // Opened after a, c is no photo the loader reads ahead for.
    const auto photo_c = write_photo("c.jpg", Qt::darkRed);
    ASSERT_TRUE(open(photo_a));
    ASSERT_TRUE(spin_until([&] { return library_rating(photo_c) == 0; }));
    // The loader reads edits through a store of the test's, which passes every request on to the
    // catalog thread but answers the read of c's edit itself, when the test says.
    const auto catalog = real_store();
    auto [to_reads, reads] = base::channel<StoreRequest>();
    cell->borrow()->loader->set_edit_lookup(
        std::make_shared<const vantrel_store::EditStore>(std::move(to_reads), folder.path()));
    std::optional<base::ReplySender<vantrel_store::ReadEdit>> read_of_c;
    const auto pass_on = [&] {
        while (auto request = reads.try_recv()) {
            auto* load = std::get_if<StoreRequest::Read>(&request->value);
            if (load && load->path == photo_c && !read_of_c) read_of_c.emplace(std::move(load->reply));
            else catalog.send(std::move(*request));
        }
        return read_of_c.has_value();
    };

    navigation::go_to_photo(cell, photo_c);
    ASSERT_TRUE(spin_until(pass_on));
    const auto read = stored(photo_c);
    navigation::back_to_library(cell);
    global<LibraryState>().set_rating(3);
    global<LibraryState>().set_flag(1);
    EXPECT_EQ(status(), "c.jpg · Picked");
    std::move(*read_of_c).send(vantrel_store::ReadEdit{read, {}});
    ASSERT_TRUE(spin_until([&] {
        pass_on();
        auto editor = cell->borrow();
        return window->photo_state() == 3 && editor->file == photo_c && editor->saved_edit &&
               (!editor->develop_timer || !editor->develop_timer->active());
    }));
    cell->borrow()->loader->set_edit_lookup(std::make_shared<const vantrel_store::EditStore>(catalog.clone()));

    EXPECT_EQ(library_rating(photo_c), 3);
    EXPECT_EQ(global<LibraryState>().photo_rating(), 3);
    EXPECT_EQ(global<LibraryState>().photo_flag(), 1);
    {
        auto editor = cell->borrow_mut();
        EXPECT_EQ(editor->edit.rating, 3);
        EXPECT_EQ(editor->edit.flag, PhotoFlag::Pick);
        // Opening is no change: nothing to save until the user changes something.
        EXPECT_EQ(editor->edit.without_empty_masks(), *editor->saved_edit);
        editor->edit.develop.exposure = 1.0f;
        save_open_edit(*editor);
    }
    ASSERT_TRUE(vantrel_store::flush(catalog, 10));
    const auto saved = stored(photo_c);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->develop.exposure, 1.0f);
    EXPECT_EQ(saved->rating, 3);
    EXPECT_EQ(saved->flag, PhotoFlag::Pick);
}

TEST_F(MarksAndPaste, CopiedSettingsPasteOntoTheOpenAndTwoStoredPhotos) {
    const auto photo_c = write_photo("c.jpg", Qt::darkRed);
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
    ASSERT_TRUE(spin_until([&] { return reported("Pasted the settings of b.jpg onto 3 photos"); }));
    // The others went through the catalog; the open photo waits for its own commit.
    const auto third = stored(photo_c);
    ASSERT_TRUE(third);
    EXPECT_EQ(third->develop.exposure, 1.0f);
    EXPECT_EQ(third->develop.contrast, 1.5f);
}

// Every field of every group away from its default.
Edit all_groups_edited() {
    Edit e;
    e.preset = "Warm";
    e.preset_copy = vantrel_core::edit::PresetCopy{"Acros", {}};
    auto& d = e.develop;
    d.exposure = 1.0f;
    d.tone_curve.blue.points.push_back({0.5f, 0.75f});
    d.temperature = 10.0f;
    e.white_balance = vantrel_core::edit::WhiteBalanceMode{vantrel_core::edit::WhiteBalanceMode::Kind::Auto, {}};
    d.hue_shift = 5.0f;
    e.color_shift = true;
    d.color_bands.luminance[7] = 0.5f;
    e.noise = vantrel_core::edit::NoiseParameters{0.25f, 0.5f, 0.5f, 0.5f};
    e.sharpening = vantrel_core::edit::SharpenParameters{0.5f, 1.0f, 0.25f, 0.5f};
    e.lens.sliders.vertical = 4.0f;
    d.grain_amount = 0.25f;
    d.vignette_amount = -0.5f;
    e.bloom.radius = 0.75f;
    // Never pasted, whatever is ticked.
    d.white_reference = 170.0f;
    d.vignette_frame = {0.25f, 0.25f, 0.5f, 0.5f};
    d.vignette_rotation = 2.0f;
    e.crop.quarter = 3;
    e.spots.push_back(vantrel_core::edit::HealSpot{});
    e.rating = 1;
    e.flag = PhotoFlag::Pick;
    return e;
}

// A target's own settings outside every group.
Edit own_settings() {
    Edit e;
    e.develop.white_reference = 140.0f;
    e.develop.vignette_frame = {0.0f, 0.125f, 1.0f, 0.75f};
    e.develop.vignette_rotation = 1.0f;
    e.crop.quarter = 1;
    vantrel_core::edit::Mask mask;
    mask.id = 7;
    mask.name = "Sky";
    e.masks.push_back(mask);
    e.spots.push_back(vantrel_core::edit::HealSpot{{0.25f, 0.25f}, {0.75f, 0.75f}, 0.05f, 0.5f, 1.0f, {}});
    e.rating = 4;
    e.flag = PhotoFlag::Reject;
    return e;
}

// The pasted group holds the source's values, every other group the target's, and what no
// group carries is the target's own.
void expect_only_the_group(const Edit& result, settings::CopyGroup group, const Edit& source, const Edit& own) {
    const auto g = static_cast<vantrel_core::edit::CopyGroup>(group);
    Edit carried = source;
    vantrel_core::edit::paste_group(g, carried, result);
    EXPECT_EQ(carried, source) << "the group did not arrive whole";
    for (const auto other : vantrel_core::edit::all_copy_groups)
        EXPECT_EQ(vantrel_core::edit::group_is_edited(other, result), other == g) << vantrel_core::edit::display_name(other);
    EXPECT_TRUE(result.crop == own.crop);
    EXPECT_TRUE(result.masks == own.masks);
    EXPECT_TRUE(result.spots == own.spots);
    EXPECT_EQ(result.rating, own.rating);
    EXPECT_EQ(result.flag, own.flag);
    EXPECT_EQ(result.raw_engine, own.raw_engine);
    EXPECT_EQ(result.develop.white_reference, own.develop.white_reference);
    EXPECT_EQ(result.develop.vignette_frame, own.develop.vignette_frame);
    EXPECT_EQ(result.develop.vignette_rotation, own.develop.vignette_rotation);
}

TEST_F(MarksAndPaste, EachGroupPastesAloneOntoTheOpenAndAStoredPhoto) {
    const Edit source = all_groups_edited(), own = own_settings();
    ASSERT_TRUE(open(photo_a));
    for (const auto edit_group : vantrel_core::edit::all_copy_groups) {
        SCOPED_TRACE(vantrel_core::edit::display_name(edit_group));
        const auto group = static_cast<settings::CopyGroup>(edit_group);
        ASSERT_TRUE(vantrel_store::save_edit(real_store(), photo_b, own));
        Edit open_own;
        {
            auto editor = cell->borrow_mut();
            // The open photo's edit holds what its panel shows: the white reference comes from
            // the photo and the vignette is placed on the crop when drawn.
            editor->edit = own;
            push_develop_values(*editor, *window);
            open_own = editor->edit;
            editor->copied_settings = CopiedSettings{source, {group}, "s.jpg"};
        }
        // The previous paste's frame is drawn first: a photo being developed takes no paste.
        ASSERT_TRUE(spin_until([&] { return window->activity_text().isEmpty(); }));
        clear_reports();
        to_library_selecting_all();
        global<CopyPasteState>().paste();
        ASSERT_TRUE(spin_until([&] { return reported("Pasted the settings of s.jpg onto 2 photos"); }))
            << status().toStdString();
        {
            SCOPED_TRACE("the open photo");
            expect_only_the_group(cell->borrow()->edit, group, source, open_own);
        }
        const auto saved = stored(photo_b);
        ASSERT_TRUE(saved);
        SCOPED_TRACE("the stored photo");
        expect_only_the_group(*saved, group, source, own);
        window->set_editor_showing(true);
    }
}

// A paste the catalog can't take waits like any edit: the photo shows it, the store says that
// edits can't be saved, and it is written once the catalog can take it.
TEST_F(MarksAndPaste, OfThreeStoredPhotosTheOneThatCantBeWrittenWaits) {
    const auto photo_c = write_photo("c.jpg", Qt::darkRed), photo_d = write_photo("d.jpg", Qt::darkGreen);
    ASSERT_TRUE(open(photo_a));
    // One journal write per save: the second save fails.
    vantrel_store::set_keep_edits_in_folders(real_store(), false);
    {
        auto editor = cell->borrow_mut();
        Edit source;
        source.develop.exposure = 1.0f;
        editor->copied_settings = CopiedSettings{source, {settings::CopyGroup::Light}, "a.jpg"};
    }
    window->set_editor_showing(false);
    ASSERT_TRUE(spin_until([&] { return cell->borrow()->library->photos.size() == 4; }));
    {
        auto editor = cell->borrow_mut();
        editor->library->click(1, false, false);
        editor->library->click(3, false, true);
        ASSERT_EQ(editor->library->selected_paths(), (std::vector{photo_b, photo_c, photo_d}));
    }
    clear_reports();
    {
        vantrel_store::file_io::FaultInjection faults({{vantrel_store::file_io::Op::write, 2, ENOSPC}});
        global<CopyPasteState>().paste();
        ASSERT_TRUE(spin_until([&] { return global<DialogsState>().notice_visible(); }));
    }
    EXPECT_EQ(global<DialogsState>().notice_title(), "Edits can't be saved");
    const auto text = global<DialogsState>().notice_text().toStdString();
    EXPECT_TRUE(text.starts_with("Couldn't save the edit of " + photo_c.string() + ": ")) << text;
    for (const auto& pasted : {photo_b, photo_c, photo_d}) {
        const auto shows = stored(pasted);
        ASSERT_TRUE(shows) << pasted;
        EXPECT_EQ(shows->develop.exposure, 1.0f) << pasted;
    }
    EXPECT_TRUE(vantrel_store::flush(real_store(), 10)) << "written once the disk takes it";
    EXPECT_TRUE(spin_until([&] { return reported("Pasted the settings of a.jpg onto 3 photos"); })) << status().toStdString();
}

TEST_F(MarksAndPaste, InTheLibraryTheFocusedPhotosStoredEditIsCopied) {
    ASSERT_TRUE(open(photo_a));
    Edit stored_b;
    stored_b.develop.exposure = 2.0f;
    ASSERT_TRUE(vantrel_store::save_edit(real_store(), photo_b, stored_b));
    window->set_editor_showing(false);
    cell->borrow_mut()->library->click(1, false, false);
    global<CopyPasteState>().copy();
    ASSERT_TRUE(spin_until([&] { return global<CopyPasteState>().dialog_visible(); }));
    EXPECT_EQ(global<CopyPasteState>().source_name(), "b.jpg");
    EXPECT_TRUE(global<CopyPasteState>().groups()->at(1).toMap().value("holds").toBool()) << "Light holds the exposure";
    global<CopyPasteState>().confirm_copy();
    auto editor = cell->borrow();
    ASSERT_TRUE(editor->copied_settings);
    EXPECT_EQ(editor->copied_settings->edit.develop.exposure, 2.0f);
    EXPECT_EQ(editor->copied_settings->file_name, "b.jpg");
}

// While the catalog can't be written, the focused photo's edit that waits and the rating that
// waits on it are what it shows, and what is copied.
TEST_F(MarksAndPaste, InTheLibraryAPhotosWaitingEditIsCopied) {
    ASSERT_TRUE(open(photo_a));
    vantrel_store::set_keep_edits_in_folders(real_store(), false);
    Edit stored_b;
    stored_b.develop.exposure = 2.0f;
    ASSERT_TRUE(vantrel_store::save_edit(real_store(), photo_b, stored_b));
    ASSERT_TRUE(vantrel_store::flush(real_store(), 10));
    std::vector<vantrel_store::file_io::Fault> no_room;
    for (unsigned n = 1; n <= 400; ++n) no_room.push_back({vantrel_store::file_io::Op::write, n, ENOSPC});
    {
        vantrel_store::file_io::FaultInjection faults(no_room);
        Edit waiting_b = stored_b;
        waiting_b.develop.exposure = 3.0f;
        ASSERT_TRUE(vantrel_store::save_edit(real_store(), photo_b, waiting_b));
        vantrel_store::catalog::Marks marks;
        marks.rating = 4;
        ASSERT_TRUE(vantrel_store::save_marks(real_store(), {photo_b.string()}, marks));
        ASSERT_FALSE(vantrel_store::flush(real_store(), 10));
        window->set_editor_showing(false);
        cell->borrow_mut()->library->click(1, false, false);
        global<CopyPasteState>().copy();
        ASSERT_TRUE(spin_until([&] { return global<CopyPasteState>().dialog_visible(); }));
        global<CopyPasteState>().confirm_copy();
        auto editor = cell->borrow();
        ASSERT_TRUE(editor->copied_settings);
        EXPECT_EQ(editor->copied_settings->edit.develop.exposure, 3.0f);
        EXPECT_EQ(editor->copied_settings->edit.rating, 4);
    }
    EXPECT_TRUE(vantrel_store::flush(real_store(), 10));
}

TEST_F(MarksAndPaste, APasteWithNothingCopiedSaysSoAndChangesNothing) {
    ASSERT_TRUE(open(photo_a));
    const Edit before = cell->borrow()->edit;
    global<CopyPasteState>().paste();
    EXPECT_EQ(global<ui::globals::EditorState>().status_text(), "Nothing to paste: copy the settings of a photo first");
    EXPECT_TRUE(cell->borrow()->edit == before);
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
