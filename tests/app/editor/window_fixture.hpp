#pragma once
// A real main window root with its UI globals, and an editor in the current-editor slot.
#include "app/editor/editor.hpp"
#include "app/editor/shared/hand_to_ui.hpp"
#include "app/ui/globals/ui_globals.hpp"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>

#include <memory>

namespace editor_test {

using namespace vantrel;

class WindowFixture : public ::testing::Test {
protected:
    WindowFixture() {
        QQmlComponent component(&engine);
        component.setData("import Vantrel.Window\nMainWindowRoot {}", QUrl());
        window.reset(qobject_cast<ui::MainWindowRoot*>(component.create()));
        EXPECT_NE(window, nullptr) << component.errorString().toStdString();
        cell = std::make_shared<editor::EditorCell>();
        cell->borrow_mut()->window = window.get();
        editor::set_current_editor(cell);
        editor::shared::set_event_loop_alive(true);
    }
    ~WindowFixture() override {
        editor::shared::set_event_loop_alive(false);
        editor::set_current_editor(nullptr);
    }
    template <class G>
    G& global() {
        return ui::globals::UiGlobals::of(*window).get<G>();
    }
    // One turn of the event loop: everything posted so far runs.
    static void next_loop_turn() { QCoreApplication::sendPostedEvents(); }

    QQmlEngine engine;
    std::unique_ptr<ui::MainWindowRoot> window;
    std::shared_ptr<editor::EditorCell> cell;
};

}  // namespace editor_test
