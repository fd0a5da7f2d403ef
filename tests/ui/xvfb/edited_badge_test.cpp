// Under Xvfb, in process: the real window and editor over a folder of three photos. A photo whose
// only change was undone back to the defaults shows in the library without the "edited" badge.
#include <vulkan/vulkan.h>

#include "app/editor/navigation/navigation.hpp"
#include "app/library/model/library.hpp"
#include "app/ui/globals/develop_state.hpp"
#include "app/ui/globals/history_state.hpp"
#include "app/ui/globals/library_state.hpp"
#include "app/ui/globals/row_model.hpp"
#include "ui/xvfb/editor_window.hpp"
#include "ui/xvfb/window_items.hpp"

#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class XvfbEditedBadge : public testing::Test, protected tests::EditorWindow {
protected:
    void SetUp() override {
        photos = start_on_library(SAMPLE_PHOTO_TOOL, {"A.jpg", "B.jpg", "C.jpg"});
        ASSERT_FALSE(HasFailure());
    }
    void TearDown() override { stop(); }
    ui::globals::LibraryState& library() { return globals().get<ui::globals::LibraryState>(); }
    ui::globals::HistoryState& history() { return globals().get<ui::globals::HistoryState>(); }
    QVariantMap row(int r) { return library().grid_items()->at(r).toMap(); }
    bool badge_is(int r, bool edited) {
        return test_support::spin_until([&] { return row(r).value("edited").toBool() == edited; }, 20s);
    }
    // No frame or develop pass is under way.
    void settle() {
        ASSERT_TRUE(test_support::spin_until([&] {
            auto e = cell->borrow();
            return !e->frame_pending && !e->develop_timer;
        }, 30s));
    }

    fs::path photos;
};

TEST_F(XvfbEditedBadge, AnEditUndoneToTheDefaultsDropsTheBadge) {
    library().open_in_editor(0);
    ASSERT_TRUE(test_support::spin_until([&] { return window->editor_showing() && window->photo_state() == 3; }, 60s));
    ASSERT_TRUE(test_support::spin_until([&] { return history().steps()->count() == 1; }, 20s));

    // A change: the library marks the photo edited.
    globals().get<ui::globals::DevelopState>().set_exposure(0.8f);
    ASSERT_TRUE(test_support::spin_until([&] { return history().steps()->count() == 2; }, 30s));
    ASSERT_NO_FATAL_FAILURE(settle());
    window->set_editor_showing(false);
    EXPECT_TRUE(badge_is(0, true));

    // Undone in the editor: back to the photo as it opened, and the badge goes.
    library().open_in_editor(0);
    ASSERT_TRUE(test_support::spin_until([&] { return window->editor_showing() && window->photo_state() == 3; }, 60s));
    ASSERT_TRUE(test_support::spin_until([&] { return history().can_undo(); }, 20s));
    history().undo();
    ASSERT_TRUE(test_support::spin_until([&] { return cell->borrow()->edit.develop.exposure == 0.0f; }, 10s));
    ASSERT_NO_FATAL_FAILURE(settle());
    window->set_editor_showing(false);
    EXPECT_TRUE(badge_is(0, false)) << "the photo as it opened still shows as edited";
    QTest::qWait(300);
    EXPECT_TRUE(window->grabWindow().save(QString::fromUtf8(VANTREL_SCREENSHOT_DIR "/edited_badge_undone.png")));
    // The other photos were never edited.
    EXPECT_FALSE(row(1).value("edited").toBool());
}

}  // namespace
}  // namespace vantrel
