/*
 * Builds the real main window and checks that the handle returns the root itself as its window, on
 * repeated calls too.
 */
#include "app/ui/main_window.hpp"
#include "app/ui/window/main_window_handle.hpp"

#include <gtest/gtest.h>

#include <QQmlEngine>

#include <memory>

namespace vantrel::ui {
namespace {

TEST(MainWindowHandle, GivesTheMainWindowsOwnWindowEveryTime) {
    QQmlEngine engine;
    auto made = make_main_window(engine);
    ASSERT_TRUE(made) << made.error();
    // Takes ownership of the raw pointer; declared after the engine, so the window is destroyed
    // first.
    std::unique_ptr<MainWindowRoot> root(*made);
    const MainWindowHandle handle(*root);
    QQuickWindow& window = handle.window();
    EXPECT_EQ(&window, static_cast<QQuickWindow*>(root.get()));
    EXPECT_EQ(&handle.window(), &window);
    EXPECT_EQ(&handle.root(), root.get());
    EXPECT_EQ(window.title(), "VANTReL");
    EXPECT_TRUE(window.flags() & Qt::FramelessWindowHint);
}

}  // namespace
}  // namespace vantrel::ui
