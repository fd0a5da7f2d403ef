// The window's close asks first while a batch export runs or edits couldn't be saved, on a real
// catalog thread whose disk refuses every write.
#include "app/editor/batch_export/batch_control.hpp"
#include "app/editor/quit/quit_question.hpp"
#include "app/ui/globals/dialogs_state.hpp"
#include "store/file_io.hpp"
#include "store/thread/run.hpp"
#include "support/spin_until.hpp"
#include "support/temp_folder.hpp"
#include "window_fixture.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>

namespace editor_test {
namespace {

namespace editor = vantrel::editor;
namespace file_io = vantrel_store::file_io;
using editor::QuitAsking;
using test_support::spin_until;
using vantrel::ui::globals::DialogsState;

// Every write of the catalog's files fails as on a full disk.
std::vector<file_io::Fault> full_disk() {
    std::vector<file_io::Fault> faults;
    for (unsigned n = 1; n <= 400; ++n) faults.push_back({file_io::Op::write, n, ENOSPC});
    return faults;
}

class QuitQuestion : public WindowFixture {
protected:
    QuitQuestion() {
        ::setenv("XDG_DATA_HOME", (folder.path() / "data").c_str(), 1);
        cell->borrow_mut()->store = vantrel_store::thread::start(folder.path(), false, {});
        editor::quit::install(*window, cell);
        photo = folder.path() / "a.jpg";
        test_support::write_bytes(photo, "pixels");
    }
    ~QuitQuestion() override { cell->borrow_mut()->store.reset(); }

    QuitAsking::Step step() { return cell->borrow()->quit.step; }
    bool asks() { return global<DialogsState>().quit_prompt_visible(); }
    std::string message() { return global<DialogsState>().quit_prompt_message().toStdString(); }
    void save_waiting_edit() {
        vantrel_core::edit::Edit edit;
        edit.rating = 4;
        vantrel_store::save_edit(*cell->borrow()->store, photo, edit);
    }

    test_support::TempFolder folder;
    std::filesystem::path photo;
};

TEST_F(QuitQuestion, NothingWaitingClosesOnceTheCatalogAnswers) {
    EXPECT_FALSE(window->may_close());
    EXPECT_EQ(step(), QuitAsking::Step::checking);
    ASSERT_TRUE(spin_until([&] { return step() == QuitAsking::Step::closing; }));
    EXPECT_FALSE(asks());
    EXPECT_TRUE(window->may_close());
}

TEST_F(QuitQuestion, WaitingEditsAskAndTryAgainSavesThenQuits) {
    {
        file_io::FaultInjection disk(full_disk());
        save_waiting_edit();
        EXPECT_FALSE(window->may_close());
        ASSERT_TRUE(spin_until([&] { return asks(); }));
        EXPECT_EQ(global<DialogsState>().quit_prompt_title().toStdString(), "Edits aren't saved");
        // No disk takes a rescue file, the photo's own folder has room: the question names the place used.
        EXPECT_EQ(message(), "1 edit couldn't be saved: couldn't write the edit journal: No space left on device (os "
                             "error 28). Quitting anyway keeps it in the edit files of the photos' own folders (" +
                                 (folder.path() / ".vantrel").string() +
                                 "), as no other disk has room, and the next start saves it.");
        EXPECT_EQ(global<DialogsState>().quit_prompt_cancel_label().toStdString(), "Try again");
        EXPECT_EQ(global<DialogsState>().quit_prompt_confirm_label().toStdString(), "Quit anyway");
        // Closing again while it asks changes nothing.
        EXPECT_FALSE(window->may_close());
        // Still full: trying again asks again.
        global<DialogsState>().quit_answered(0);
        ASSERT_TRUE(spin_until([&] { return step() == QuitAsking::Step::asking_edits; }));
        EXPECT_TRUE(asks());
    }
    // Room again: trying again saves, and the window closes.
    global<DialogsState>().quit_answered(0);
    ASSERT_TRUE(spin_until([&] { return step() == QuitAsking::Step::closing; }));
    EXPECT_FALSE(asks());
    EXPECT_EQ(vantrel_store::load_edit(*cell->borrow()->store, photo).value().rating, 4);
}

TEST_F(QuitQuestion, QuitAnywayCloses) {
    file_io::FaultInjection disk(full_disk());
    save_waiting_edit();
    EXPECT_FALSE(window->may_close());
    ASSERT_TRUE(spin_until([&] { return asks(); }));
    global<DialogsState>().quit_answered(1);
    EXPECT_EQ(step(), QuitAsking::Step::closing);
    EXPECT_FALSE(asks());
    EXPECT_TRUE(window->may_close());
}

TEST_F(QuitQuestion, ARunningBatchExportAsksFirst) {
    {
        auto e = cell->borrow_mut();
        e->batch_export = std::make_shared<editor::batch_export::BatchControl>();
        e->batch_export->set_handled(1);
        e->batch_photos = {"/p/a.jpg", "/p/b.jpg", "/p/c.jpg", "/out"};
    }
    EXPECT_FALSE(window->may_close());
    EXPECT_EQ(step(), QuitAsking::Step::asking_export);
    EXPECT_EQ(global<DialogsState>().quit_prompt_title().toStdString(), "Stop the export of 3 photos and quit?");
    EXPECT_EQ(message(), "1 of 3 exported. The photo being exported now is finished first; 1 more isn't exported.");
    EXPECT_EQ(global<DialogsState>().quit_prompt_cancel_label().toStdString(), "Keep exporting");
    EXPECT_EQ(global<DialogsState>().quit_prompt_confirm_label().toStdString(), "Stop and quit");
    // Keep exporting: the window stays, and the next close asks again.
    global<DialogsState>().quit_answered(0);
    EXPECT_EQ(step(), QuitAsking::Step::none);
    EXPECT_FALSE(asks());
    EXPECT_FALSE(window->may_close());
    EXPECT_EQ(step(), QuitAsking::Step::asking_export);
    // Stop and quit: the edits are asked about next (none wait), then it closes.
    global<DialogsState>().quit_answered(1);
    ASSERT_TRUE(spin_until([&] { return step() == QuitAsking::Step::closing; }));
    EXPECT_FALSE(asks());
}

// The export goes on behind its question: each photo it reports moves the figures on. Once its
// last photo is handled, whether the worker has wound down or not, nothing is cut short by the
// close any more: the question goes and the close goes on.
TEST_F(QuitQuestion, TheExportQuestionFollowsTheExportAndTheCloseGoesOnOnceItsLastPhotoIsHandled) {
    struct Case {
        const char* name;
        bool ended;
    };
    for (const Case& c : {Case{"the worker still winding down", false}, Case{"the batch ended", true}}) {
        auto control = std::make_shared<editor::batch_export::BatchControl>();
        {
            auto e = cell->borrow_mut();
            e->quit = {};
            e->batch_export = control;
            e->batch_photos = {"/p/a.jpg", "/p/b.jpg", "/p/c.jpg", "/p/d.jpg", "/out"};
        }
        auto& dialogs = global<DialogsState>();
        dialogs.set_export_running(true);
        dialogs.set_exported_count(0);
        EXPECT_FALSE(window->may_close()) << c.name;
        EXPECT_EQ(message(), "0 of 4 exported. The photo being exported now is finished first; 3 more aren't exported.");
        control->set_handled(2);
        dialogs.set_export_progress(0.5f);
        EXPECT_TRUE(spin_until([&] { return message().starts_with("2 of 4 exported."); })) << message();
        EXPECT_EQ(message(), "2 of 4 exported. The photo being exported now is finished first; 1 more isn't exported.");
        control->set_handled(3);
        dialogs.set_export_in_hand(QStringLiteral("d.jpg"));
        EXPECT_TRUE(spin_until([&] { return message().starts_with("3 of 4 exported."); })) << message();
        EXPECT_EQ(step(), QuitAsking::Step::asking_export) << c.name;
        // The last photo handled; it failed, so only the photo in hand going says so.
        control->set_handled(4);
        if (c.ended) {
            cell->borrow_mut()->batch_export.reset();
            dialogs.set_export_running(false);
        } else {
            dialogs.set_export_in_hand({});
        }
        ASSERT_TRUE(spin_until([&] { return step() == QuitAsking::Step::closing; })) << c.name;
        EXPECT_FALSE(asks()) << c.name;
        EXPECT_TRUE(window->may_close()) << c.name;
        // A batch still running is the quit's to end, and its outcome the next start's to say.
        EXPECT_EQ(cell->borrow()->quit.export_stopped, !c.ended) << c.name;
        dialogs.set_export_running(false);
    }
}

TEST(QuitQuestionTexts, CountsAsTheyCome) {
    EXPECT_EQ(editor::quit::export_question(1, 0).title.toStdString(), "Stop the export of 1 photo and quit?");
    EXPECT_EQ(editor::quit::export_question(1, 0).message.toStdString(),
              "0 of 1 exported. The photo being exported now is finished first.");
    EXPECT_EQ(editor::quit::export_question(5, 2).message.toStdString(),
              "2 of 5 exported. The photo being exported now is finished first; 2 more aren't exported.");
    // Photos that failed aren't counted as exported: they are counted and named apart.
    EXPECT_EQ(editor::quit::export_question(4, 3, {"a.dng", "b.dng", "c.dng"}).message.toStdString(),
              "0 of 4 exported, 3 couldn't be (a.dng, b.dng, c.dng). The photo being exported now is finished first.");
    EXPECT_EQ(editor::quit::export_question(152, 86, {"a.dng", "b.dng", "c.dng", "d.dng", "e.dng"}).message.toStdString(),
              "81 of 152 exported, 5 couldn't be (a.dng, b.dng, c.dng, … and 2 more). The photo being exported now is "
              "finished first; 65 more aren't exported.");
    // Counts are grouped, as the next start's notice groups them.
    vantrel_store::FlushAck many;
    many.waiting = 9999;
    many.marks_waiting = 1200;
    many.cause = "disk full";
    EXPECT_TRUE(editor::quit::edits_question(many).message.toStdString().starts_with(
        "9,999 edits and the ratings or flags of 1,200 photos couldn't be saved: disk full."))
        << editor::quit::edits_question(many).message.toStdString();
    EXPECT_EQ(editor::quit::export_question(10000, 1200).title.toStdString(), "Stop the export of 10,000 photos and quit?");
    EXPECT_EQ(editor::quit::export_question(10000, 1200).message.toStdString(),
              "1,200 of 10,000 exported. The photo being exported now is finished first; 8,799 more aren't exported.");
    vantrel_store::FlushAck ack;
    ack.waiting = 3;
    ack.cause = "disk full";
    EXPECT_EQ(editor::quit::edits_question(ack).message.toStdString(),
              "3 edits couldn't be saved: disk full. Quitting anyway keeps them in a rescue file, and the next start "
              "saves them.");
    // No disk takes them: the question names what the quit loses, and the saves lost before.
    ack.would_be_lost = {"a.jpg", "b.jpg", "c.jpg"};
    ack.saves_lost = 1;
    const auto losing = editor::quit::edits_question(ack);
    EXPECT_EQ(losing.message.toStdString(),
              "3 edits couldn't be saved: disk full. No disk has room to keep them either: quitting now loses the "
              "edits of a.jpg, b.jpg and c.jpg. Free some space, then try again. 1 save before was lost already.");
    EXPECT_EQ(losing.confirm_label.toStdString(), "Quit and lose them");
    ack.waiting = 1;
    ack.would_be_lost = {"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg"};
    EXPECT_NE(editor::quit::edits_question(ack).message.toStdString().find("a.jpg, b.jpg, c.jpg and 2 more."),
              std::string::npos);
    // The place the quit would really use is the one named.
    ack.would_be_lost.clear();
    ack.saves_lost = 0;
    ack.waiting = 2;
    ack.would_keep_in = {{"/photos/.vantrel", true}};
    EXPECT_EQ(editor::quit::edits_question(ack).message.toStdString(),
              "2 edits couldn't be saved: disk full. Quitting anyway keeps them in the edit files of the photos' own "
              "folders (/photos/.vantrel), as no other disk has room, and the next start saves them.");
    ack.would_keep_in = {{"/home/u/.local/share/vantrel/Rescued edits", false}};
    EXPECT_EQ(editor::quit::edits_question(ack).message.toStdString(),
              "2 edits couldn't be saved: disk full. Quitting anyway keeps them in a rescue file in "
              "/home/u/.local/share/vantrel/Rescued edits, and the next start saves them.");
    // A history that no place takes is asked about too.
    ack.would_keep_in = {{"/photos/.vantrel", true}};
    ack.histories_would_be_lost = 1;
    EXPECT_NE(editor::quit::edits_question(ack).message.toStdString().find(
                  "and the next start saves them. No disk has room for the undo history of 1 photo: it is lost."),
              std::string::npos);
}

// Marks that wait are asked about as marks: a quit with only ratings and flags waiting asks too.
TEST(QuitQuestionTexts, MarksAreCountedApartFromEdits) {
    vantrel_store::FlushAck ack;
    ack.marks_waiting = 58;
    ack.cause = "disk full";
    EXPECT_EQ(editor::quit::edits_question(ack).message.toStdString(),
              "The ratings or flags of 58 photos couldn't be saved: disk full. Quitting anyway keeps them in a rescue "
              "file, and the next start saves them.");
    ack.waiting = 2;
    ack.marks_waiting = 1;
    ack.would_be_lost = {"a.jpg", "b.jpg", "c.jpg"};
    ack.marks_would_be_lost = 1;
    EXPECT_EQ(editor::quit::edits_question(ack).message.toStdString(),
              "2 edits and the rating or flag of 1 photo couldn't be saved: disk full. No disk has room to keep them "
              "either: quitting now loses the changes of a.jpg, b.jpg and c.jpg. Free some space, then try again.");
    // The edits go to the photos' folders; the mark alone has no place: it is said as a mark.
    ack.would_be_lost = {"c.jpg"};
    EXPECT_NE(editor::quit::edits_question(ack).message.toStdString().find(
                  "quitting now loses the ratings and flags of c.jpg."),
              std::string::npos);
    ack.marks_would_be_lost = 0;
    EXPECT_NE(editor::quit::edits_question(ack).message.toStdString().find("quitting now loses the edits of c.jpg."),
              std::string::npos);
}

// The question is headed as its message counts: ratings or flags alone aren't called edits.
TEST(QuitQuestionTexts, HeadedAsWhatWaits) {
    struct Case {
        std::uint64_t edits, marks;
        const char* heading;
    };
    for (const auto& c : {Case{3, 0, "Edits aren't saved"}, Case{0, 40, "Ratings or flags aren't saved"},
                          Case{0, 1, "Ratings or flags aren't saved"},
                          Case{1, 39, "Edits, ratings or flags aren't saved"}}) {
        SCOPED_TRACE(c.heading);
        vantrel_store::FlushAck ack;
        ack.waiting = c.edits;
        ack.marks_waiting = c.marks;
        ack.cause = "disk full";
        EXPECT_EQ(editor::quit::edits_question(ack).title.toStdString(), c.heading);
    }
}

}  // namespace
}  // namespace editor_test
