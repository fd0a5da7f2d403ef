// Under Xvfb with the server's own auto-repeat: the show-the-original key held down on a real X11
// keyboard shows the photo without its edit until the key comes up, although X11 repeats the
// held key as release and press pairs; a tap switches once and stays.
#include "app/ui/globals/editor_state.hpp"
#include "app/ui/globals/ui_globals.hpp"
#include "app/ui/window/main_window_root.hpp"
#include "app/window/create_main_window.hpp"
#include "support/deadline.hpp"
#include "support/temp_folder.hpp"
#include "ui/x_display.hpp"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vantrel {
namespace {

constexpr std::uint32_t backslash_symbol = 0x5c;

void application() {
    static QGuiApplication* app = [] {
        // The window's items need no GPU here.
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        static int argc = 1;
        static char name[] = "ui_xvfb_keys_tests";
        static char* argv[] = {name, nullptr};
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
}

// Counts the key events X11's auto-repeat produced, as the window receives them.
class RepeatCounter : public QObject {
public:
    int repeats = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
        if (key && static_cast<QKeyEvent*>(event)->isAutoRepeat()) ++repeats;
        return false;
    }
};

class HoldToLookOnX11 : public testing::Test {
protected:
    // Before any fixture member: the engine needs the application.
    static void SetUpTestSuite() { application(); }

    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), "xcb");
        ASSERT_TRUE(keyboard.ok());
        keyboard.set_auto_repeat(true);
        auto code = keyboard.key_code(backslash_symbol);
        ASSERT_TRUE(code) << "no key types a backslash";
        backslash = *code;
        // The window set-up registers the program with the desktop: keep that in the test's folder.
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString((folder.path() / "data").string()));

        auto made = window::create_main_window(engine, false);
        ASSERT_TRUE(made) << made.error();
        window.reset(*made);
        auto& editor = ui::globals::UiGlobals::of(engine).get<ui::globals::EditorState>();
        editor.set_show_original_callback.install([this, &editor](quint8 on) {
            calls.push_back(on);
            editor.write_show_original(on != 0);
        });
        window->set_editor_showing(true);
        window->set_photo_state(3);
        window->installEventFilter(&counter);
        window->show();
        window->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), test_support::stretched_ms(10000)));
        auto* scope = window->property("key_binding_scope").value<QQuickItem*>();
        ASSERT_TRUE(scope);
        ASSERT_TRUE(QTest::qWaitFor([scope] { return scope->hasActiveFocus(); }, test_support::stretched_ms(5000)));
    }

    void TearDown() override {
        if (window) window->hide();
    }

    bool wait_for_calls(std::size_t count) {
        return QTest::qWaitFor([&] { return calls.size() >= count; }, test_support::stretched_ms(3000));
    }

    test_support::TempFolder folder;
    tests::XDisplay keyboard;
    std::uint8_t backslash = 0;
    QQmlEngine engine;
    std::unique_ptr<ui::MainWindowRoot> window;
    RepeatCounter counter;
    std::vector<int> calls;
};

TEST_F(HoldToLookOnX11, AHeldKeyShowsTheOriginalUntilItsRealRelease) {
    keyboard.press_key(backslash);
    ASSERT_TRUE(wait_for_calls(1));
    // Well past the server's repeat delay: the held key has been repeated many times.
    QTest::qWait(1500);
    EXPECT_GT(counter.repeats, 0) << "the X server did not repeat the held key; the test shows nothing";
    EXPECT_EQ(calls, std::vector<int>{1});
    EXPECT_TRUE(window->property("compare_held").toBool());
    keyboard.release_key(backslash);
    ASSERT_TRUE(wait_for_calls(2));
    QTest::qWait(100);
    EXPECT_EQ(calls, (std::vector<int>{1, 0}));
    EXPECT_FALSE(window->property("compare_key_down").toBool());
}

TEST_F(HoldToLookOnX11, ATapSwitchesOnceAndStays) {
    keyboard.press_key(backslash);
    keyboard.release_key(backslash);
    ASSERT_TRUE(wait_for_calls(1));
    QTest::qWait(500);
    EXPECT_EQ(calls, std::vector<int>{1});
    EXPECT_FALSE(window->property("compare_key_down").toBool());
}

}  // namespace
}  // namespace vantrel
