// Under Xvfb, in process, with real keys and clicks: while a file chooser of the desktop (the
// portal, faked on a private bus) is open, the window takes no key or click, as under its own
// dialogs; the export window waits under the chooser and is there again, as it was, after a
// cancel; a chosen folder closes it and exports.
#include "ui/xvfb/walk_window.hpp"

#include "app/ui/globals/settings_state.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
namespace key = tests::keysym;

class XvfbChooserInput : public tests::WalkWindow {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(walk_in({"IMG_5000.jpg", "IMG_5001.jpg", "IMG_5002.jpg"})); }

    ui::globals::SettingsState& settings() { return globals().get<ui::globals::SettingsState>(); }
    // Within the export window: the title bar has an export button of its own.
    QQuickItem* in_export(const char* name) {
        auto found = tests::items_named(shown("export_host"), QString::fromUtf8(name));
        return found.empty() ? nullptr : found.front();
    }
    // The grid's cell of view row `row`, in reading order.
    QQuickItem* cell_at(std::size_t row) {
        auto cells = tests::items_named(window->contentItem(), QStringLiteral("library_cell"));
        std::sort(cells.begin(), cells.end(), [](QQuickItem* a, QQuickItem* b) {
            const QRectF ra = tests::scene_rect(a), rb = tests::scene_rect(b);
            return ra.top() != rb.top() ? ra.top() < rb.top() : ra.left() < rb.left();
        });
        return row < cells.size() ? cells[row] : nullptr;
    }
    int rating_of(std::size_t row) {
        auto e = cell->borrow();
        return e->library->photos[e->library->view[row]].rating;
    }
    // What a person does at a window whose chooser is open elsewhere: types for the chooser,
    // clicks, presses Enter and Escape.
    void type_and_click_at(QQuickItem* target) {
        input->key('2');
        input->type("4x");
        if (target) input->click(target);
        input->key(key::enter);
        input->key(key::escape);
    }
    // The portal's request number `call` is up and the window holds still under it.
    void chooser_asked(std::size_t call, const char* title) {
        ASSERT_TRUE(test_support::spin_until([&] { return portal->calls.size() == call + 1; }, 20s)) << title;
        EXPECT_EQ(portal->calls.at(call).title.toStdString(), title);
        EXPECT_TRUE(dialogs().chooser_open());
    }
    void cancel(std::size_t call) {
        portal->respond(call, 1);
        ASSERT_TRUE(test_support::spin_until([&] { return !dialogs().chooser_open(); }, 10s));
        QTest::qWait(200);
    }
};

TEST_F(XvfbChooserInput, TheWindowHoldsStillUnderAChooserAndTheExportWindowWaitsForIt) {
    library().focus_photo_at(0);
    QTest::qWait(300);

    // "Open folder" from the keyboard: the folder chooser. Keys and clicks meant for it leave
    // the photos alone: no rating, no photo opened, no selection.
    input->key('o', {key::control});
    ASSERT_NO_FATAL_FAILURE(chooser_asked(0, "Folder with photos"));
    type_and_click_at(cell_at(2));
    keep_shot("chooser_over_library.png");
    EXPECT_EQ(rating_of(0), 0);
    EXPECT_FALSE(window->editor_showing());
    EXPECT_EQ(library().focus_index(), 0);
    ASSERT_NO_FATAL_FAILURE(cancel(0));
    // Afterwards the keys work again.
    input->key('2');
    EXPECT_TRUE(test_support::spin_until([&] { return rating_of(0) == 2; }, 5s));
    input->key('0');

    // The export window for the photo, PNG chosen, then "Export to…".
    window->export_();
    ASSERT_TRUE(test_support::spin_until([&] { return dialogs().export_dialog_open() && shown("options_panel"); }, 20s));
    QTest::qWait(400);
    input->click(tests::item_below(in_export("format_row"), QStringLiteral("segment_1")));
    ASSERT_EQ(settings().export_format(), 1);
    input->click(in_export("export_button"));
    ASSERT_NO_FATAL_FAILURE(chooser_asked(1, "Export to folder"));
    // The export window stays under the chooser and takes nothing: not JPEG, not Cancel, not
    // Escape.
    EXPECT_TRUE(dialogs().export_dialog_open());
    input->click(tests::item_below(in_export("format_row"), QStringLiteral("segment_0")));
    type_and_click_at(in_export("cancel_button"));
    keep_shot("chooser_over_export.png");
    EXPECT_TRUE(dialogs().export_dialog_open());
    EXPECT_EQ(settings().export_format(), 1);
    EXPECT_EQ(rating_of(0), 0);

    // Cancel in the chooser: the export window is there, as it was.
    ASSERT_NO_FATAL_FAILURE(cancel(1));
    EXPECT_TRUE(dialogs().export_dialog_open());
    ASSERT_NE(in_export("export_button"), nullptr);
    EXPECT_EQ(settings().export_format(), 1);
    keep_shot("chooser_cancelled_export.png");

    // "Export to…" again and a folder chosen: the window goes and the photo is written there.
    const fs::path out = folder.path() / "out";
    fs::create_directories(out);
    input->click(in_export("export_button"));
    answer_call(2, out, "Export to folder");
    ASSERT_TRUE(test_support::spin_until([&] { return !dialogs().export_dialog_open(); }, 10s));
    ASSERT_TRUE(test_support::spin_until([&] { return window->status_text().startsWith("Exported 1 photo to "); }, 60s))
        << window->status_text().toStdString();
    EXPECT_TRUE(fs::exists(out / "IMG_5000.png"));

    // The open photo's "Export…" in Develop: the file chooser, with the same hold.
    ASSERT_NO_FATAL_FAILURE(to_editor());
    window->export_();
    ASSERT_TRUE(test_support::spin_until([&] { return dialogs().export_dialog_open() && shown("options_panel"); }, 20s));
    QTest::qWait(400);
    input->click(in_export("export_button"));
    ASSERT_NO_FATAL_FAILURE(chooser_asked(3, "Export image"));
    type_and_click_at(in_export("cancel_button"));
    EXPECT_TRUE(dialogs().export_dialog_open());
    EXPECT_TRUE(window->editor_showing());
    EXPECT_EQ(rating_of(0), 0);
    ASSERT_NO_FATAL_FAILURE(cancel(3));
    EXPECT_TRUE(dialogs().export_dialog_open());
    input->click(in_export("cancel_button"));
    EXPECT_TRUE(test_support::spin_until([&] { return !dialogs().export_dialog_open(); }, 5s));
}

}  // namespace
}  // namespace vantrel
