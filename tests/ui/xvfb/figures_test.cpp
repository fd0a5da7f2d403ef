// Under Xvfb, in process, with real keys and clicks: the figures the window shows are right.
// Settings → Edits counts the photos that have edits; the library's sort stays as chosen; the
// photos a batch export takes are the selected ones it shows; its folder chooser starts in the
// folder of the last export.
#include "ui/xvfb/walk_window.hpp"

#include "app/ui/globals/settings_state.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
namespace key = tests::keysym;

class XvfbFigures : public tests::WalkWindow {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(walk_in({"A.jpg", "B.jpg", "C.jpg", "D.jpg", "E.jpg"})); }

    ui::globals::SettingsState& settings() { return globals().get<ui::globals::SettingsState>(); }

    // A press on the exposure slider's track at `fraction` of its length.
    void set_exposure(double fraction) {
        QQuickItem* exposure = shown("exposure");
        ASSERT_NE(exposure, nullptr);
        input->click(exposure, QPointF(7 + (exposure->width() - 14) * fraction, exposure->height() - 24 + 9));
    }
    // The summary of the settings' Edits page, once it has been counted.
    QString edits_summary() {
        input->key(',', {key::control});
        EXPECT_TRUE(test_support::spin_until([&] { return settings().settings_open(); }, 5s));
        input->click(tests::item_below(shown("page_entry_6"), QStringLiteral("touch")));
        const QString before = settings().catalog_summary();
        test_support::spin_until([&] { return settings().catalog_summary() != before && !settings().catalog_summary().isEmpty(); }, 5s);
        QTest::qWait(300);
        keep_shot("figures_edits_page.png");
        const QString summary = settings().catalog_summary();
        input->key(key::escape);
        return summary;
    }
};

TEST_F(XvfbFigures, TheEditsPageCountsThePhotosWithEdits) {
    // Every photo opened in turn; two get an exposure, one gets one and has it undone, one is
    // rated and the rating taken back.
    library().focus_photo_at(0);
    ASSERT_NO_FATAL_FAILURE(to_editor());
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const QString name = QString(QChar('A' + i)) + QStringLiteral(".jpg");
        ASSERT_TRUE(test_support::spin_until(
            [&] { return window->photo_state() == 3 && window->photo_name() == name && window->activity_text().isEmpty(); },
            30s));
        QTest::qWait(300);
        if (i == 0 || i == 3) set_exposure(0.8);
        if (i == 2) {
            set_exposure(0.2);
            input->key('z', {key::control});
        }
        if (i == 4) {
            input->key('3');
            input->key('0');
        }
        QTest::qWait(300);
        input->rest_pointer();
        input->key(key::right);
    }
    ASSERT_NO_FATAL_FAILURE(to_library());
    const QString summary = edits_summary();
    EXPECT_TRUE(summary.startsWith(QStringLiteral("2 edited photos"))) << summary.toStdString();
}

// The sort key stays as chosen when another folder opens (the Parts keep it for the run; no
// setting stores it for the next one).
TEST_F(XvfbFigures, TheSortStaysWhenAnotherFolderOpens) {
    input->click(shown("sort_menu_button"));
    input->click(text_shown(QStringLiteral("Date taken")));
    ASSERT_EQ(library().sort_key(), 1);
    const fs::path other = folder.path() / "other";
    fs::create_directories(other);
    fs::copy_file(photos / "A.jpg", other / "Z.jpg");
    editor::navigation::open_folder(cell, other, std::nullopt);
    ASSERT_TRUE(test_support::spin_until([&] { return cell->borrow()->library->view.size() == 1; }, 60s));
    QTest::qWait(300);
    EXPECT_EQ(library().sort_key(), 1);
    EXPECT_TRUE(text_shown(QStringLiteral("Date taken")));
}

// A batch export takes the selected photos the grid shows: a rejected photo that the "Not
// rejected" marks hide stays out, even when it was selected before. Its folder chooser starts
// where the last export went.
TEST_F(XvfbFigures, ABatchTakesTheShownSelectionAndStartsWhereTheLastExportWent) {
    library().focus_photo_at(1);
    input->key('x');  // B rejected
    ASSERT_TRUE(test_support::spin_until([&] { return !editor().status_text().isEmpty(); }, 10s));
    input->key('a', {key::control});
    ASSERT_EQ(library().selected_count(), 5);
    input->click(shown("filter_menu_button"));
    input->click(text_shown(QStringLiteral("Not rejected")));
    ASSERT_TRUE(test_support::spin_until([&] { return library().grid_items()->count() == 4; }, 10s));

    input->key('e', {key::control});
    ASSERT_TRUE(test_support::spin_until([&] { return dialogs().export_dialog_open(); }, 10s));
    QTest::qWait(300);
    EXPECT_EQ(dialogs().export_photo_count(), 4);
    keep_shot("figures_batch_dialog.png");
    const fs::path first = folder.path() / "first";
    fs::create_directories(first);
    std::size_t call = portal->calls.size();
    input->click(tests::item_below(shown("export_host"), QStringLiteral("export_button")));
    const QVariantMap asked = answer_call(call, first, "Export to folder");
    // The first chooser starts in the photos' folder.
    EXPECT_EQ(std::string(asked.value("current_folder").toByteArray().constData()), photos.string());
    ASSERT_TRUE(test_support::spin_until([&] { return dialogs().export_running(); }, 20s));
    ASSERT_TRUE(test_support::spin_until([&] { return !dialogs().export_running(); }, 60s));
    std::vector<std::string> written;
    for (const auto& entry : fs::directory_iterator(first)) written.push_back(entry.path().filename().string());
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, (std::vector<std::string>{"A.jpg", "C.jpg", "D.jpg", "E.jpg"}));

    // The next export's chooser starts in that folder.
    input->rest_pointer();
    input->key('e', {key::control});
    ASSERT_TRUE(test_support::spin_until([&] { return dialogs().export_dialog_open(); }, 10s));
    QTest::qWait(300);
    call = portal->calls.size();
    input->click(tests::item_below(shown("export_host"), QStringLiteral("export_button")));
    const QVariantMap again = answer_call(call, folder.path(), "Export to folder");
    EXPECT_EQ(std::string(again.value("current_folder").toByteArray().constData()), first.string());
}

}  // namespace
}  // namespace vantrel
