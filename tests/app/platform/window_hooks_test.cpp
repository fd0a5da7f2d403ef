// The window hooks write the display-space flag into the window's own globals.
#include "app/platform/desktop/desktop_platform.hpp"
#include "app/ui/globals/platform_state.hpp"
#include "app/ui/globals/ui_globals.hpp"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

#include <memory>

namespace {

using vantrel::ui::globals::PlatformState;
using vantrel::ui::globals::UiGlobals;

// The QML window comes from a component, whose create() returns null on an error; the assertion
// then prints the component's own message. The object is declared after the engine and so is
// destroyed before it.
TEST(WindowHooks, DisplaySpaceHooksSetTheAlternatePalette) {
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nWindow {}", QUrl());
    std::unique_ptr<QObject> object(component.create());
    auto* window = qobject_cast<QQuickWindow*>(object.get());
    ASSERT_NE(window, nullptr) << component.errorString().toStdString();
    const auto& hooks = vantrel::platform::desktop::platform().window_hooks();
    // state is a reference to the window's own globals, so each check below reads the value the
    // last hook wrote.
    PlatformState& state = UiGlobals::of(*window).get<PlatformState>();

    hooks.set_display_space(*window, true);
    EXPECT_TRUE(state.alternate_palette());
    // Going to false and back to true shows that this hook writes the flag both ways.
    hooks.follow_display_space_change(*window, false);
    EXPECT_FALSE(state.alternate_palette());
    hooks.follow_display_space_change(*window, true);
    EXPECT_TRUE(state.alternate_palette());
}

}  // namespace
