#pragma once
// The main window's root: the members through which the shell and the editor reach the window
// (MainWindow.qml declares the rest of the root and its element tree on top of this type).
#include "app/ui/globals/callback.hpp"
#include "app/ui/globals/property.hpp"

#include <QQuickWindow>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace vantrel::ui {

class MainWindowRoot : public QQuickWindow {
    Q_OBJECT
    QML_ELEMENT

    // Chrome flags; the window set-up writes all three false.
    VANTREL_UI_PROPERTY(bool, use_menu_bar, false)
    VANTREL_UI_PROPERTY(bool, use_system_frame, false)
    VANTREL_UI_PROPERTY(bool, show_status_bar, false)
    // The frame-rate readout of the status line.
    VANTREL_UI_PROPERTY(QString, frame_rate_text, QStringLiteral("Idle"))
    VANTREL_UI_PROPERTY(bool, frame_rate_active, false)
    // The open photo's file name; empty when none.
    VANTREL_UI_PROPERTY(QString, photo_name)
    // The platform window's state, written by the window-event hook.
    VANTREL_UI_PROPERTY(bool, window_maximized, false)
    VANTREL_UI_PROPERTY(bool, window_full_screen, false)
    VANTREL_UI_PROPERTY(bool, window_active, true)

public:
    explicit MainWindowRoot(QWindow* parent = nullptr);

    // The window chrome's callbacks.
    Q_INVOKABLE void start_window_drag() { start_window_drag_callback.invoke(); }
    Q_INVOKABLE void start_resize(int edge) { start_resize_callback.invoke(edge); }
    Q_INVOKABLE void close_window() { close_window_callback.invoke(); }
    Q_INVOKABLE void minimize_window() { minimize_window_callback.invoke(); }
    Q_INVOKABLE void toggle_maximized() { toggle_maximized_callback.invoke(); }
    Q_INVOKABLE void toggle_full_screen() { toggle_full_screen_callback.invoke(); }

    globals::Callback<> start_window_drag_callback;
    globals::Callback<int> start_resize_callback;
    globals::Callback<> close_window_callback;
    globals::Callback<> minimize_window_callback;
    globals::Callback<> toggle_maximized_callback;
    globals::Callback<> toggle_full_screen_callback;

    // Runs on every main window as it is made, before QML sets its properties: the start-up
    // points the window at the engine's GPU and asks for an alpha channel here.
    static void set_attributes_hook(std::function<void(QQuickWindow&)> hook);
};

}  // namespace vantrel::ui
