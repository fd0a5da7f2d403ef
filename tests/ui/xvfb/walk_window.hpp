#pragma once
// The walk through the real window as a photographer takes it, in process under Xvfb: the window
// and its editor over a folder of sample photos, real keys and clicks (through the X server), the
// desktop portal's choosers faked on a private session bus, and the pills over the view counted as
// they come and go.
#include <vulkan/vulkan.h>

#include "app/ui/globals/dialogs_state.hpp"
#include "app/ui/globals/editor_state.hpp"
#include "app/ui/globals/library_state.hpp"
#include "support/fake_portal.hpp"
#include "ui/xvfb/bus_first.hpp"
#include "ui/xvfb/editor_window.hpp"
#include "ui/xvfb/real_input.hpp"
#include "ui/xvfb/window_items.hpp"

#include <QQuickItem>
#include <QStringList>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vantrel::tests {

// The private session bus comes up before the application, once per program.
inline const auto* const walk_bus_first = testing::AddGlobalTestEnvironment(new BusFirst);

class WalkWindow : public testing::Test, protected EditorWindow {
protected:
    // The window over the library of `names`, the keyboard on it, the portal answering. Each photo
    // is a sample landscape of its own width (600, 601, …): photos of equal content would share
    // one fingerprint, and with it one edit.
    void walk_in(std::initializer_list<const char*> names) {
        portal = std::make_unique<test_support::FakePortal>();
        ASSERT_TRUE(portal->registered());
        photos = folder.path() / "photos";
        std::filesystem::create_directories(photos);
        int width = 600;
        for (const char* name : names) {
            const std::string command = std::string(SAMPLE_PHOTO_TOOL) + " '" + (photos / name).string() + "' " +
                                        std::to_string(width++) + " 400 >/dev/null";
            ASSERT_EQ(std::system(command.c_str()), 0) << command;
        }
        ASSERT_NO_FATAL_FAILURE(start());
        window->set_editor_showing(false);
        editor::navigation::open_folder(cell, photos, std::nullopt);
        ASSERT_TRUE(test_support::spin_until([&] { return cell->borrow()->library->view.size() == names.size(); },
                                             std::chrono::seconds(60)));
        input = std::make_unique<RealInput>(*window);
        ASSERT_NO_FATAL_FAILURE(input->take_keyboard());
    }
    void TearDown() override { stop(); }

    // Keeps the window's picture beside the test for a person to look at.
    void keep_shot(const char* name) { keep_shot(window->grabWindow(), name); }
    static void keep_shot(const QImage& shot, const char* name) {
        EXPECT_TRUE(shot.save(QString::fromUtf8(VANTREL_SCREENSHOT_DIR "/") + QString::fromUtf8(name)));
    }

    // The first shown item of that name, top of the screen first; null when none is shown.
    QQuickItem* shown(const char* name) {
        const auto all = items_named(window->contentItem(), QString::fromUtf8(name));
        return all.empty() ? nullptr : all.front();
    }
    // A shown text (a menu entry, a button's label) with exactly this text, below `root` (the
    // whole window by default).
    QQuickItem* text_shown(const QString& text, QQuickItem* root = nullptr) {
        QQuickItem* found = nullptr;
        const std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
            if (found || !item->isVisible()) return;
            if (item->property("text").toString() == text && item->inherits("QQuickText")) found = item;
            for (QQuickItem* child : item->childItems()) walk(child);
        };
        walk(root ? root : window->contentItem());
        return found;
    }

    // The texts of the pills over the view shown (the editor's or the library's) right now.
    QStringList pills() {
        QStringList out;
        const auto names = window->editor_showing() ? std::vector<const char*>{"status_toast", "line_toast"}
                                                    : std::vector<const char*>{"library_status_toast", "library_line_toast"};
        for (const char* name : names)
            for (QQuickItem* pill : items_named(window->contentItem(), QString::fromUtf8(name)))
                if (QQuickItem* text = item_below(pill, QStringLiteral("toast_text")))
                    out << text->property("text").toString();
        return out;
    }
    // Every set of pills seen at once while watching for `span`.
    std::vector<QStringList> watch_pills(std::chrono::milliseconds span) {
        std::vector<QStringList> seen;
        const auto end = std::chrono::steady_clock::now() + span;
        while (std::chrono::steady_clock::now() < end) {
            const QStringList now = pills();
            if (!now.isEmpty() && (seen.empty() || seen.back() != now)) seen.push_back(now);
            QTest::qWait(40);
        }
        return seen;
    }
    // The most pills seen at once.
    static qsizetype most(const std::vector<QStringList>& seen) {
        qsizetype n = 0;
        for (const auto& s : seen) n = std::max(n, s.size());
        return n;
    }
    static std::string said(const std::vector<QStringList>& seen) {
        std::string out;
        for (const auto& s : seen) out += "[" + s.join(" | ").toStdString() + "] ";
        return out;
    }

    // The portal's request number `call` (the count of requests before the click that asks),
    // answered with `answer`; its options are returned.
    QVariantMap answer_call(std::size_t call, const std::filesystem::path& answer, const char* title) {
        EXPECT_TRUE(test_support::spin_until([&] { return portal->calls.size() > call; }, std::chrono::seconds(20))) << title;
        if (portal->calls.size() <= call) return {};
        EXPECT_EQ(portal->calls.at(call).title.toStdString(), title);
        const QVariantMap options = portal->calls.at(call).options;
        portal->respond(call, 0, {QString::fromUtf8(QUrl::fromLocalFile(QString::fromStdString(answer.string())).toEncoded())});
        return options;
    }

    void to_editor() {
        if (window->editor_showing()) return;
        input->key(keysym::enter);
        ASSERT_TRUE(test_support::spin_until([&] { return window->editor_showing() && window->photo_state() == 3; },
                                             std::chrono::seconds(60)));
    }
    void to_library() {
        if (!window->editor_showing()) return;
        input->key('g');
        ASSERT_TRUE(test_support::spin_until([&] { return !window->editor_showing(); }, std::chrono::seconds(10)));
    }
    // Waits until no pill shows (each goes a few seconds after its news).
    void pills_gone() { EXPECT_TRUE(test_support::spin_until([&] { return pills().isEmpty(); }, std::chrono::seconds(15))); }

    ui::globals::LibraryState& library() { return globals().get<ui::globals::LibraryState>(); }
    ui::globals::EditorState& editor() { return globals().get<ui::globals::EditorState>(); }
    ui::globals::DialogsState& dialogs() { return globals().get<ui::globals::DialogsState>(); }

    std::unique_ptr<test_support::FakePortal> portal;
    std::filesystem::path photos;
    std::unique_ptr<RealInput> input;
};

}  // namespace vantrel::tests
