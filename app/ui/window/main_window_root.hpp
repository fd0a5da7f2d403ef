#pragma once
// The main window's root: the members through which the shell and the editor reach the window
// (MainWindow.qml declares the rest of the root and its element tree on top of this type).
#include "app/ui/globals/callback.hpp"
#include "app/ui/globals/members.hpp"
#include "app/ui/globals/property.hpp"

#include <QQuickItem>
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
    // The status bar's "DEVELOPMENT BUILD" badge; the window set-up writes it false.
    VANTREL_UI_PROPERTY(bool, development_build, false)
    // The wider locations panel (260 px instead of 240); the window set-up writes it false.
    VANTREL_UI_PROPERTY(bool, wide_layout, false)
    // The frame-rate readout of the status line.
    VANTREL_UI_PROPERTY(QString, frame_rate_text, QStringLiteral("Idle"))
    VANTREL_UI_PROPERTY(bool, frame_rate_active, false)
    // The status line ("Exporting {} of {} ({})…", the library's "12 of 340 photos · 3 selected"),
    // shown by the status bar.
    VANTREL_UI_PROPERTY(QString, status_text)
    // The open photo's file name; empty when none.
    VANTREL_UI_PROPERTY(QString, photo_name)
    // The platform window's state, written by the window-event hook.
    VANTREL_UI_PROPERTY(bool, window_maximized, false)
    VANTREL_UI_PROPERTY(bool, window_full_screen, false)
    VANTREL_UI_PROPERTY(bool, window_active, true)
    // The open photo, written by the editor: 0 none, 1 opening with nothing shown, 2 opening with
    // a preview shown, 3 loaded and shown.
    VANTREL_UI_PROPERTY(int, photo_state, 0)
    // The file name without its last extension; emptied when no photo is open.
    VANTREL_UI_PROPERTY(QString, photo_stem)
    // At most one row: the last piece of the loaded photo's description line.
    VANTREL_UI_LIST(photo_details)
    // "RAW engine switched to {} for this format" after such a load, else empty.
    VANTREL_UI_PROPERTY(QString, engine_notice)
    // "Couldn't open {}: {}" when the failure shows in the window rather than as a notice.
    VANTREL_UI_PROPERTY(QString, open_error)
    // The editor's transient message ("Developing {}…"); empty while it is idle.
    VANTREL_UI_PROPERTY(QString, activity_text)
    // The activity text stands for work under way: its notice shows a spinner.
    VANTREL_UI_PROPERTY(bool, activity_busy, true)
    // The editor screen is shown (false: the library).
    VANTREL_UI_PROPERTY(bool, editor_showing, false)
    // Narrower than 1050 logical pixels; the frame renderer writes it every frame.
    VANTREL_UI_PROPERTY(bool, narrow_window, false)
    // The window got an alpha channel (a compositor can show through it); set at creation.
    VANTREL_UI_PROPERTY(bool, alpha_channel, false)

public:
    explicit MainWindowRoot(QWindow* parent = nullptr);
    ~MainWindowRoot() override;

    // The window chrome's callbacks.
    Q_INVOKABLE void start_window_drag() { start_window_drag_callback.invoke(); }
    Q_INVOKABLE void start_resize(int edge) { start_resize_callback.invoke(edge); }
    Q_INVOKABLE void close_window() { close_window_callback.invoke(); }
    Q_INVOKABLE void minimize_window() { minimize_window_callback.invoke(); }
    Q_INVOKABLE void toggle_maximized() { toggle_maximized_callback.invoke(); }
    Q_INVOKABLE void toggle_full_screen() { toggle_full_screen_callback.invoke(); }

    // The editor's callbacks: choosing photos to open, the export dialog, and moving between
    // the library (false) and a photo (true). `export` is a C++ keyword.
    Q_INVOKABLE void open_photo() { open_photo_callback.invoke(); }
    Q_INVOKABLE void export_() { export_callback.invoke(); }
    Q_INVOKABLE void show_editor(bool on) { show_editor_callback.invoke(on); }

    globals::Callback<> open_photo_callback;
    globals::Callback<> export_callback;
    globals::Callback<bool> show_editor_callback;
    globals::Callback<> start_window_drag_callback;
    globals::Callback<int> start_resize_callback;
    globals::Callback<> close_window_callback;
    globals::Callback<> minimize_window_callback;
    globals::Callback<> toggle_maximized_callback;
    globals::Callback<> toggle_full_screen_callback;

    // Gives the keyboard focus to a focus scope itself, taking it from whatever item inside the
    // scope holds it (the library handing the keyboard back to the window's shortcuts).
    Q_INVOKABLE void focus_scope_itself(QQuickItem* scope);

    // Runs on every main window as it is made, before QML sets its properties: the start-up
    // points the window at the engine's GPU and asks for an alpha channel here.
    static void set_attributes_hook(std::function<void(QQuickWindow&)> hook);

    // Asked before the window closes (its close button, the window manager's close): false keeps
    // it open, and whoever answered closes it later. None installed: it closes.
    std::function<bool()> may_close;

protected:
    bool event(QEvent* event) override;
};

}  // namespace vantrel::ui
