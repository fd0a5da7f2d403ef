// Under Xvfb, in process, with real keys and clicks: one announcement per outcome. A pill over the
// view never repeats what the window already shows (the toolbar's photo count, the export card's
// progress, another pill about the same outcome), and none covers the crop's handles.
#include "ui/xvfb/walk_window.hpp"

#include "app/ui/globals/copy_paste_state.hpp"
#include "app/ui/globals/crop_state.hpp"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
namespace key = tests::keysym;

class XvfbOnePill : public tests::WalkWindow {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(walk_in({"A.jpg", "B.jpg", "C.jpg"})); }

    ui::globals::CropState& crop() { return globals().get<ui::globals::CropState>(); }
    // A button of the export dialog (the title bar has an export button of the same name).
    QQuickItem* dialog_button(const char* name) {
        return tests::item_below(shown("export_host"), QString::fromUtf8(name));
    }
};

TEST_F(XvfbOnePill, EachOutcomeIsSaidOnceAndNoPillCoversTheCropHandles) {
    // The folder's photo count is the toolbar's: no pill says it again over the first row.
    pills_gone();
    library().focus_photo_at(0);
    QTest::qWait(300);

    // A mark filter narrows the grid and widens it again: the toolbar says how many are shown,
    // no pill covers them.
    std::vector<QStringList> seen;
    for (const char* filter : {"Rejected", "All photos"}) {
        SCOPED_TRACE(filter);
        input->click(shown("filter_menu_button"));
        input->click(text_shown(QString::fromUtf8(filter)));
        seen = watch_pills(1500ms);
        EXPECT_TRUE(seen.empty()) << said(seen);
    }
    ASSERT_EQ(library().grid_items()->count(), 3);

    // Copy from the first photo and paste onto the other two: one pill each.
    input->key('c', {key::control, key::shift});
    ASSERT_TRUE(test_support::spin_until([&] { return globals().get<ui::globals::CopyPasteState>().dialog_visible(); }, 10s));
    input->key(key::enter);
    seen = watch_pills(1500ms);
    EXPECT_EQ(most(seen), 1) << said(seen);
    pills_gone();
    library().photo_clicked(1, 0, 0);
    library().photo_clicked(2, 1, 0);
    input->key('v', {key::control, key::shift});
    seen = watch_pills(2500ms);
    EXPECT_EQ(most(seen), 1) << said(seen);
    keep_shot("one_pill_paste.png");
    pills_gone();

    // The photo in the editor, and at once the crop tool: no pill lies over its handles.
    library().photo_clicked(1, 0, 0);
    ASSERT_NO_FATAL_FAILURE(to_editor());
    input->key('r');
    ASSERT_TRUE(test_support::spin_until([&] { return crop().tool_open(); }, 10s));
    QTest::qWait(300);
    QQuickItem* rotate = shown("knob_area");
    ASSERT_NE(rotate, nullptr);
    const QRectF handle = tests::scene_rect(rotate);
    for (const char* name : {"status_toast", "line_toast"})
        for (QQuickItem* pill : tests::items_named(window->contentItem(), QString::fromUtf8(name)))
            EXPECT_FALSE(tests::scene_rect(pill).intersects(handle)) << name << " covers the rotate handle";
    keep_shot("one_pill_crop.png");
    input->key(key::escape);
    ASSERT_TRUE(test_support::spin_until([&] { return !crop().tool_open(); }, 10s));
    pills_gone();

    // A single export: one pill says it, not a second one with its path and time.
    const fs::path out = folder.path() / "out";
    fs::create_directories(out);
    input->key('e', {key::control});
    ASSERT_TRUE(test_support::spin_until([&] { return dialogs().export_dialog_open(); }, 10s));
    QTest::qWait(300);
    std::size_t call = portal->calls.size();
    input->click(dialog_button("export_button"));
    answer_call(call, out / "B.jpg", "Export image");
    ASSERT_TRUE(test_support::spin_until([&] { return fs::exists(out / "B.jpg") && !pills().isEmpty(); }, 60s));
    seen = watch_pills(3000ms);
    EXPECT_EQ(most(seen), 1) << said(seen);
    keep_shot("one_pill_export.png");
    pills_gone();

    // Back in the library the photo count isn't announced again.
    ASSERT_NO_FATAL_FAILURE(to_library());
    seen = watch_pills(1500ms);
    EXPECT_TRUE(seen.empty()) << said(seen);

    // A batch export: the card shows its progress, no pill repeats it; its end is said once.
    input->key('a', {key::control});
    input->key('e', {key::control});
    ASSERT_TRUE(test_support::spin_until([&] { return dialogs().export_dialog_open(); }, 10s));
    QTest::qWait(300);
    const fs::path batch = folder.path() / "batch";
    fs::create_directories(batch);
    call = portal->calls.size();
    input->click(dialog_button("export_button"));
    answer_call(call, batch, "Export to folder");
    ASSERT_TRUE(test_support::spin_until([&] { return dialogs().export_running(); }, 20s));
    seen = watch_pills(200ms);
    while (dialogs().export_running()) {
        const auto more = watch_pills(100ms);
        seen.insert(seen.end(), more.begin(), more.end());
    }
    for (const auto& now : seen)
        for (const QString& text : now) EXPECT_FALSE(text.startsWith("Exporting")) << said(seen);
    seen = watch_pills(3000ms);
    EXPECT_EQ(most(seen), 1) << said(seen);
    keep_shot("one_pill_batch.png");
}

}  // namespace
}  // namespace vantrel
