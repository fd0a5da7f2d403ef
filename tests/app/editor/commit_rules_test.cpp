// Committing the open edit against a store channel read here: what is sent, what is held back,
// the RAW engine a sent edit records, and a store thread that has gone.
#include "app/editor/edits/commit.hpp"
#include "app/editor/frame/request_frame.hpp"
#include "base/log.hpp"
#include "records/edit/history/edit_history.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace editor_test {
namespace {

using namespace vantrel::editor;
using vantrel_core::edit::Edit;
using vantrel_core::edit::RawEngine;
using vantrel_store::StoreRequest;

// An editor with a photo "whose stored edit is known", talking to a channel this test reads.
struct Committing {
    Editor editor;
    std::optional<base::Receiver<StoreRequest>> requests;

    Committing() {
        auto [sender, receiver] = base::channel<StoreRequest>();
        // The store holds the sending end while the test keeps the receiver. No thread reads the
        // channel, so requests stay in it until sent() takes them out.
        editor.store = vantrel_store::EditStore(std::move(sender), "/tmp");
        requests.emplace(std::move(receiver));
        editor.file = "/photos/a.raf";
        editor.edit = Edit::defaults();
        // Stored and open edit start equal, and so do the history revisions below, so a commit has
        // nothing to send until a test changes something.
        editor.saved_edit = editor.edit;
        editor.history = vantrel_core::edit::EditHistory(vantrel_core::edit::Step{0, "Opened", editor.edit, std::nullopt});
        editor.saved_history_revision = editor.history->revision();
    }
    // The edits saved and the number of other requests (history saves) since the last call.
    std::pair<std::vector<Edit>, int> sent() {
        std::vector<Edit> saves;
        int others = 0;
        // Empties the channel without waiting for more, so a second call returns only what was
        // sent in between.
        while (auto request = requests->try_recv()) {
            if (auto* save = std::get_if<StoreRequest::Save>(&request->value))
                saves.push_back(save->edit);
            else
                ++others;
        }
        return {saves, others};
    }
    // Adds to the history alone; the open edit stays as it is unless the test sets it too.
    void record_step(const Edit& edit) {
        editor.history->push(vantrel_core::edit::Step{1, "Step", edit, std::nullopt});
    }
};

// The commit timer restarts only on a frame that changed the uncommitted edit or history; frames
// that redraw the same edit (a progressive render, the poll timer) leave it running.
TEST(Commit, TheTimerRunsFromTheLastFrameThatChangedTheEdit) {
    Committing c;
    struct Frame {
        const char* what;
        std::function<void(Committing&)> change;
        bool restarts;
    };
    auto exposure = [](float value) {
        return [value](Committing& c) { c.editor.edit.develop.exposure = value; };
    };
    const auto nothing = [](Committing&) {};
    // One editor goes through the whole table, so each row builds on those before it. The commit
    // stores exposure 2. Moving to 3 then restarts the timer, but going back to 2 does not,
    // although the edit changed, because nothing is left to commit.
    const Frame frames[] = {
        {"redraw of the stored edit", nothing, false},
        {"slider moved", exposure(1), true},
        {"redraw", nothing, false},
        {"another redraw", nothing, false},
        {"slider moved again", exposure(2), true},
        {"history step for it", [](Committing& c) { c.record_step(c.editor.edit); }, true},
        {"redraw", nothing, false},
        {"committed", [](Committing& c) { save_open_edit(c.editor); }, false},
        {"redraw after the commit", nothing, false},
        {"slider moved after the commit", exposure(3), true},
        {"moved back to what is stored", exposure(2), false},
        {"moved away once more", exposure(4), true},
    };
    for (const auto& frame : frames) {
        frame.change(c);
        // Called on every frame, even where no restart is expected, because the answer depends on
        // what the previous call saw.
        EXPECT_EQ(vantrel::editor::frame::commit_changed(c.editor), frame.restarts) << frame.what;
    }
}

TEST(Commit, ASliderMovedAndBackSavesOnlyTheHistory) {
    Committing c;
    Edit moved = c.editor.edit;
    moved.develop.exposure = 1;
    c.record_step(moved);
    // The second step returns to the stored edit, so no edit is sent. The two steps go out in a
    // single history request.
    c.record_step(c.editor.edit);
    save_open_edit(c.editor);
    const auto [saves, histories] = c.sent();
    EXPECT_TRUE(saves.empty());
    EXPECT_EQ(histories, 1);
}

TEST(Commit, TwoCommitsSendOnce) {
    Committing c;
    c.editor.edit.develop.exposure = 0.5f;
    c.record_step(c.editor.edit);
    save_open_edit(c.editor);
    // The first commit brought the stored edit and the history revision up to date, so this one
    // finds no difference.
    save_open_edit(c.editor);
    const auto [saves, histories] = c.sent();
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0].develop.exposure, 0.5f);
    EXPECT_EQ(histories, 1);
    EXPECT_EQ(c.editor.saved_edit->develop.exposure, 0.5f);
}

TEST(Commit, AnEmptyMaskAloneIsNotSent) {
    Committing c;
    c.editor.edit.masks.push_back(vantrel_core::edit::Mask{});
    // Makes sure that the two edits do differ, so that sending nothing is due to the empty mask
    // and not to equal edits.
    ASSERT_NE(c.editor.edit, *c.editor.saved_edit);
    save_open_edit(c.editor);
    EXPECT_TRUE(c.sent().first.empty());
}

TEST(Commit, AnOpenCropToolKeepsTheCropItOpenedWith) {
    Committing c;
    // The session remembers the crop as it was when the tool opened. While it is open a commit
    // uses that crop, which here equals the stored one, so the moved edge is held back until the
    // tool closes.
    c.editor.crop_tool = CropSession{c.editor.edit.crop, std::nullopt};
    c.editor.tool = Tool::Crop;
    c.editor.edit.crop.rect.x0 = 0.25f;
    save_open_edit(c.editor);
    EXPECT_TRUE(c.sent().first.empty());
    c.editor.crop_tool.reset();
    c.editor.tool = Tool::None;
    save_open_edit(c.editor);
    const auto saves = c.sent().first;
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0].crop.rect.x0, 0.25f);
}

// The engine in use is recorded only when the picture changes or the edit names none. With Apple
// in use and Brisco stored, a new rating keeps Brisco, while a new exposure sends Apple.
TEST(Commit, MarksAloneNeverChangeTheRawEngine) {
    struct Case {
        std::string name;
        std::optional<RawEngine> used;  // none: not a RAW photo
        std::optional<RawEngine> stored;
        bool picture_changed;
        std::optional<RawEngine> sent;
    };
    const Case cases[] = {
        {"rating with another engine", RawEngine::Apple, RawEngine::Brisco, false, RawEngine::Brisco},
        {"exposure with another engine", RawEngine::Apple, RawEngine::Brisco, true, RawEngine::Apple},
        {"rating of an edit without engine", RawEngine::Apple, std::nullopt, false, RawEngine::Apple},
        {"not a RAW photo keeps the edit's own", std::nullopt, RawEngine::Apple, true, RawEngine::Apple},
    };
    for (const auto& k : cases) {
        Committing c;
        c.editor.raw_engine_used = k.used;
        c.editor.saved_edit->raw_engine = k.stored;
        c.editor.edit.raw_engine = k.stored;
        // The rating changes in every case, so there is one save to look at even where the picture
        // stays the same.
        c.editor.edit.rating = 4;
        if (k.picture_changed) c.editor.edit.develop.exposure = 1;
        save_open_edit(c.editor);
        const auto saves = c.sent().first;
        ASSERT_EQ(saves.size(), 1u) << k.name;
        EXPECT_EQ(saves[0].raw_engine, k.sent) << k.name;
        // The open edit takes on the engine that was sent; if it kept another, it would differ
        // from the stored edit again.
        EXPECT_EQ(c.editor.edit.raw_engine, k.sent) << k.name;
    }
}

TEST(Commit, WithTheStoreGoneTheChangeIsKeptForALaterCommitAndSaidOnce) {
    Committing c;
    base::log::Capture log;
    c.requests.reset();  // the store thread's end of the channel is gone
    c.editor.edit.develop.exposure = 1;
    save_open_edit(c.editor);
    save_open_edit(c.editor);
    // The stored edit still says 0 after the failed sends. That remaining difference is what makes
    // a later commit try again.
    EXPECT_EQ(c.editor.saved_edit->develop.exposure, 0.0f);
    int warnings = 0;
    for (const auto& line : log.lines())
        warnings += line.target == "vantrel::editor" && line.message.find("edit store") != std::string::npos;
    // Two commits failed, yet the log holds one warning: a repeated failure is not reported each
    // time.
    EXPECT_EQ(warnings, 1);

    // A store again (as at the next start of the thread): the kept change goes out.
    auto [sender, receiver] = base::channel<StoreRequest>();
    c.editor.store = vantrel_store::EditStore(std::move(sender), "/tmp");
    c.requests.emplace(std::move(receiver));
    // Nothing was edited since the failure, so the save that arrives is the kept change.
    save_open_edit(c.editor);
    const auto saves = c.sent().first;
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0].develop.exposure, 1.0f);
    EXPECT_EQ(c.editor.saved_edit->develop.exposure, 1.0f);
}

TEST(Commit, NothingWithoutAStoredEditStoreOrPath) {
    Committing c;
    // Without a known stored edit there is nothing to compare the open one with, so the commit
    // sends nothing even though the exposure changed.
    c.editor.saved_edit.reset();
    c.editor.edit.develop.exposure = 1;
    save_open_edit(c.editor);
    EXPECT_TRUE(c.sent().first.empty());

    Committing d;
    d.editor.file.reset();
    d.editor.edit.develop.exposure = 1;
    save_open_edit(d.editor);
    EXPECT_TRUE(d.sent().first.empty());
    // The stored edit must not move when nothing was sent, or the change would look saved.
    EXPECT_EQ(d.editor.saved_edit->develop.exposure, 0.0f);
}

TEST(FileStamp, AMissingFileHasNone) {
    EXPECT_FALSE(file_stamp("/nonexistent/b4/photo.jpg"));
    // On Linux this is a link to the running test program, so it exists and is not empty. A size
    // above 0 also shows that the link is followed, as the link itself reports 0.
    const auto stamp = file_stamp("/proc/self/exe");
    ASSERT_TRUE(stamp);
    EXPECT_GT(stamp->size, 0u);
}

}  // namespace
}  // namespace editor_test
