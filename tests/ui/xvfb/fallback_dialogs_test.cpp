// Under Xvfb, in process: vantrel's window with its editor on a desktop that has no file chooser
// at all: a session bus of our own where no portal runs, and no zenity on PATH. Ctrl+O,
// Ctrl+Shift+O and the export window's "Export…" still ask, with Qt's own dialog drawn in the
// window: a folder and a photo picked there open, a name confirmed there is exported to.
#include <vulkan/vulkan.h>

#include "app/editor/navigation/navigation.hpp"
#include "app/editor/setup.hpp"
#include "app/editor/shared/hand_to_ui.hpp"
#include "app/library/model/library.hpp"
#include "app/platform/desktop/dialogs/qt_chooser.hpp"
#include "app/platform/desktop/dialogs/show.hpp"
#include "app/ui/globals/dialogs_state.hpp"
#include "app/ui/globals/ui_globals.hpp"
#include "app/window/create_main_window.hpp"
#include "support/spin_until.hpp"
#include "support/temp_folder.hpp"
#include "ui/xvfb/editor_window.hpp"
#include "ui/xvfb/portal_window.hpp"
#include "ui/xvfb/shared_gpu.hpp"

#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using platform::desktop::dialogs::dialog_open;
using platform::desktop::dialogs::kQtChooserName;
using platform::desktop::dialogs::kReplaceQuestionName;
using tests::find_item;
using tests::keep_shot;

const auto* const bus_first = testing::AddGlobalTestEnvironment(new tests::BusFirst);

constexpr const char* kMarkupName = "<i>PIER.JPG";

// The pop-up Qt's dialog is drawn in, found by its list.
QQuickItem* dialog_root(QQuickItem* root) {
    QQuickItem* list = find_item(root, QStringLiteral("fileDialogListView"));
    if (!list) list = find_item(root, QStringLiteral("folderDialogListView"));
    QQuickItem* up = list;
    while (up && !QByteArray(up->metaObject()->className()).contains("PopupItem")) up = up->parentItem();
    return up;
}

// A shown item whose "text" is `text`, through the visual tree.
QQuickItem* find_text(QQuickItem* root, const QString& text) {
    if (!root || !root->isVisible()) return nullptr;
    if (root->property("text").toString() == text && root->width() > 0) return root;
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* found = find_text(child, text)) return found;
    return nullptr;
}

// The text item, through the visual tree, that draws `text`.
QQuickItem* find_text_item(QQuickItem* root, const QString& text) {
    if (!root) return nullptr;
    if (root->inherits("QQuickText") && root->property("text").toString() == text) return root;
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* found = find_text_item(child, text)) return found;
    return nullptr;
}

class XvfbFallbackDialogs : public testing::Test {
protected:
    void SetUp() override {
        home = root.path() / "home";
        fs::create_directories(home / "Pictures");
        fs::create_directories(root.path() / "bin");
        ::setenv("HOME", home.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (root.path() / "config").c_str(), 1);
        fs::create_directories(home / "Pictures" / "Trip");
        ASSERT_EQ(std::system((std::string(SAMPLE_PHOTO_TOOL) + " '" + (home / "Pictures" / "Trip" / "HARBOUR.JPG").string() +
                               "' 640 426 >/dev/null").c_str()), 0);
        // A name that reads as markup: Qt's dialog lists it as written.
        ASSERT_EQ(std::system((std::string(SAMPLE_PHOTO_TOOL) + " '" + (home / "Pictures" / "Trip" / kMarkupName).string() +
                               "' 64 48 >/dev/null").c_str()), 0);
        // No zenity: the tools the program may start are looked for in an empty folder.
        saved_path = std::getenv("PATH");
        ::setenv("PATH", (root.path() / "bin").c_str(), 1);
    }
    void TearDown() override {
        ::setenv("PATH", saved_path.c_str(), 1);
        editor::shared::set_event_loop_alive(false);
        cell.reset();
        editor::set_current_editor(nullptr);
    }

    void click(QQuickItem* target) {
        ASSERT_TRUE(target);
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }
    // Qt's dialog, once it shows.
    QObject* chooser() {
        QObject* found = nullptr;
        test_support::spin_until([&] {
            found = window->contentItem()->findChild<QObject*>(QString::fromLatin1(kQtChooserName));
            return found && found->property("visible").toBool();
        }, 30s);
        return found && found->property("visible").toBool() ? found : nullptr;
    }
    // Qt's dialog has come to rest where it is drawn (its pop-up has finished opening), so a
    // click lands where its items are.
    bool settled() {
        return test_support::spin_until([&] {
            QQuickItem* item = dialog_root(window->contentItem());
            if (!item || item->opacity() < 1.0 || item->scale() != 1.0) return false;
            const QVariant opened = item->parent() ? item->parent()->property("opened") : QVariant();
            return !opened.isValid() || opened.toBool();
        }, 20s);
    }
    // Its accept button, whatever it is labelled.
    void accept_with(const char* label) {
        QQuickItem* button = nullptr;
        ASSERT_TRUE(test_support::spin_until([&] {
            return (button = find_text(dialog_root(window->contentItem()), QString::fromUtf8(label))) != nullptr;
        }, 10s)) << label;
        click(button);
    }

    ui::globals::DialogsState& dialogs() { return ui::globals::UiGlobals::of(engine).get<ui::globals::DialogsState>(); }

    test_support::TempFolder root;
    fs::path home;
    std::string saved_path;
    QQmlEngine engine;
    std::unique_ptr<ui::MainWindowRoot> window;
    std::shared_ptr<editor::EditorCell> cell;
};

TEST_F(XvfbFallbackDialogs, WithoutPortalAndZenityQtsOwnDialogOpensAndExports) {
    std::shared_ptr<irisel::GpuContext> gpu;
    ASSERT_NO_FATAL_FAILURE(tests::show_main_window(engine, QSize(1360, 860), window, gpu, cell));
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), test_support::stretched_ms(5000)));

    // Ctrl+O: the folder dialog, in the window, at the pictures folder; a folder picked there
    // opens in the library.
    QTest::keyClick(window.get(), Qt::Key_O, Qt::ControlModifier);
    QObject* folders = chooser();
    ASSERT_TRUE(folders) << "no dialog after Ctrl+O: " << dialogs().notice_title().toStdString() << ": "
                         << dialogs().notice_text().toStdString();
    EXPECT_TRUE(dialog_open());
    EXPECT_EQ(folders->property("title").toString().toStdString(), "Folder with photos");
    QQuickItem* trip = nullptr;
    ASSERT_TRUE(test_support::spin_until([&] {
        return (trip = find_text(dialog_root(window->contentItem()), QStringLiteral("Trip"))) != nullptr;
    }, 20s));
    ASSERT_TRUE(settled());
    keep_shot(window->grabWindow(), "fallback_folder_dialog.png");
    click(trip);
    accept_with("Open");
    ASSERT_TRUE(test_support::spin_until([&] { return !dialog_open(); }, 20s));
    ASSERT_TRUE(test_support::spin_until([&] {
        auto e = cell->borrow();
        return e->library && e->library->folder == home / "Pictures" / "Trip" && e->library->view.size() == 2;
    }, 60s)) << "the folder picked there opens";

    // Ctrl+Shift+O: the photo dialog, with the photo's filters; the camera's capitalised name is
    // listed and the photo picked there opens.
    QTest::keyClick(window.get(), Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    QObject* open = chooser();
    ASSERT_TRUE(open) << "no dialog after Ctrl+Shift+O: " << dialogs().notice_title().toStdString() << ": "
                      << dialogs().notice_text().toStdString();
    EXPECT_EQ(open->property("fileMode").toInt(), 0);
    EXPECT_EQ(open->property("nameFilters").toStringList().value(0).left(16).toStdString(), "Images and RAW (");
    // Into the folder, as a person would go.
    QQuickItem* into = nullptr;
    ASSERT_TRUE(test_support::spin_until([&] {
        return (into = find_text(dialog_root(window->contentItem()), QStringLiteral("Trip"))) != nullptr;
    }, 20s));
    ASSERT_TRUE(settled());
    click(into);
    if (!test_support::spin_until([&] { return find_text(dialog_root(window->contentItem()), QStringLiteral("HARBOUR.JPG")) != nullptr; },
                                  3s)) {
        const QPointF centre = into->mapToScene(QPointF(into->width() / 2, into->height() / 2));
        QTest::mouseDClick(window.get(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }
    QQuickItem* photo = nullptr;
    ASSERT_TRUE(test_support::spin_until([&] {
        return (photo = find_text(dialog_root(window->contentItem()), QStringLiteral("HARBOUR.JPG"))) != nullptr;
    }, 20s)) << "the camera's capitalised name is listed";
    QQuickItem* markup = find_text_item(dialog_root(window->contentItem()), QString::fromUtf8(kMarkupName));
    ASSERT_TRUE(markup) << "a name with markup is listed as written";
    EXPECT_EQ(markup->property("textFormat").toInt(), 0) << "and not read as markup";
    ASSERT_TRUE(settled());
    keep_shot(window->grabWindow(), "fallback_open_dialog.png");
    click(photo);
    if (window->contentItem()->findChild<QObject*>(QString::fromLatin1(kQtChooserName))) accept_with("Open");
    ASSERT_TRUE(test_support::spin_until([&] { return !dialog_open(); }, 20s));
    ASSERT_TRUE(test_support::spin_until([&] {
        auto e = cell->borrow();
        return window->photo_state() == 3 && e->open && !e->develop_timer;
    }, 60s)) << "the photo picked there opens";
    EXPECT_EQ(window->photo_name().toStdString(), "HARBOUR.JPG");

    // "Export…" in the export window: the save dialog suggests the photo's name.
    const auto export_window_button = [&] {
        window->export_();
        ASSERT_TRUE(test_support::spin_until([&] { return dialogs().export_dialog_open(); }, 20s));
        QQuickItem* host = nullptr;
        ASSERT_TRUE(test_support::spin_until([&] {
            host = find_item(window->contentItem(), "export_host");
            QQuickItem* button = host ? find_item(host, "export_button") : nullptr;
            return button && button->isEnabled();
        }, 20s));
        click(find_item(host, "export_button"));
    };
    export_window_button();
    QObject* save = chooser();
    ASSERT_TRUE(save) << "no dialog after Export…: " << dialogs().notice_title().toStdString() << ": "
                      << dialogs().notice_text().toStdString();
    EXPECT_EQ(save->property("fileMode").toInt(), 2);
    EXPECT_EQ(save->property("title").toString().toStdString(), "Export image");
    ASSERT_TRUE(settled());
    keep_shot(window->grabWindow(), "fallback_save_dialog.png");
    QQuickItem* name_field = find_item(window->contentItem(), "fileNameTextField");
    ASSERT_TRUE(name_field);
    EXPECT_EQ(name_field->property("text").toString().toStdString(), "HARBOUR.jpg");
    // A save dialog's button says so; it starts in the photo's own folder.
    accept_with("Save");
    const fs::path exported = home / "Pictures" / "Trip" / "HARBOUR.jpg";
    ASSERT_TRUE(test_support::spin_until([&] { return fs::exists(exported); }, 60s))
        << dialogs().notice_text().toStdString();
    ASSERT_TRUE(test_support::spin_until([&] { return !QImage(QString::fromStdString(exported.string())).isNull(); }, 30s));
    EXPECT_EQ(QImage(QString::fromStdString(exported.string())).size(), QSize(640, 426));
    EXPECT_FALSE(dialog_open());

    // The same name again: Qt's dialog would replace the file unasked, so the program asks. "No"
    // goes back to the dialog and replaces nothing.
    const auto inode = [&] {
        struct stat st{};
        return ::stat(exported.c_str(), &st) == 0 ? st.st_ino : ino_t{0};
    };
    const ino_t first = inode();
    const auto question = [&] {
        QObject* found = nullptr;
        test_support::spin_until([&] {
            found = window->contentItem()->findChild<QObject*>(QString::fromLatin1(kReplaceQuestionName));
            return found && found->property("visible").toBool();
        }, 20s);
        return found && found->property("visible").toBool() ? found : nullptr;
    };
    const auto answer = [&](const char* label) {
        QQuickItem* button = nullptr;
        ASSERT_TRUE(test_support::spin_until([&] {
            return (button = find_text(window->contentItem(), QString::fromUtf8(label))) != nullptr &&
                   button->opacity() == 1.0;
        }, 10s)) << label;
        click(button);
    };
    export_window_button();
    ASSERT_TRUE(chooser() && settled());
    accept_with("Save");
    QObject* asked = question();
    ASSERT_TRUE(asked) << "no question before replacing " << exported;
    EXPECT_EQ(asked->property("text").toString().toStdString(), "\"HARBOUR.jpg\" already exists. Replace it?");
    QQuickItem* asked_text = find_item(window->contentItem(), "replace_question_text");
    ASSERT_TRUE(asked_text);
    EXPECT_EQ(asked_text->property("text").toString(), asked->property("text").toString());
    EXPECT_EQ(asked_text->property("textFormat").toInt(), 0) << "the file name is shown as written";
    EXPECT_TRUE(dialog_open());
    keep_shot(window->grabWindow(), "fallback_replace_question.png");
    answer("No");
    ASSERT_TRUE(chooser() && settled()) << "back to the dialog";
    accept_with("Cancel");
    ASSERT_TRUE(test_support::spin_until([&] { return !dialog_open(); }, 20s));
    EXPECT_EQ(inode(), first) << "nothing replaced";

    // "Yes" replaces it.
    export_window_button();
    ASSERT_TRUE(chooser() && settled());
    accept_with("Save");
    ASSERT_TRUE(question());
    answer("Yes");
    ASSERT_TRUE(test_support::spin_until([&] { return inode() != first && inode() != 0; }, 60s)) << "replaced";
    ASSERT_TRUE(test_support::spin_until([&] { return !dialog_open(); }, 20s));
}

}  // namespace
}  // namespace vantrel
