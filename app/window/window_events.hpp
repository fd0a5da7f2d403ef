#pragma once
// The main window's hook for the windowing shell's window events, its window-state half: it
// keeps the root's maximised, full-screen and active flags and the globals' corner radius (10,
// or 0 while maximised or full screen) in step with the native window. It never consumes an
// event. Drops, hover and the wheel are added by the editor's actions.
#include <QObject>
#include <QPointer>

namespace vantrel::ui {
class MainWindowRoot;
}

namespace vantrel::window {

class WindowEventHook : public QObject {
    Q_OBJECT

public:
    explicit WindowEventHook(ui::MainWindowRoot& window);

    // Brings the flags and the radius up to date with the window now.
    void sync();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<ui::MainWindowRoot> window_;
};

// Installs the hook on the window when its platform is the desktop shell's (X11 or Wayland),
// replacing an earlier hook; with any other platform nothing is installed. True when installed.
bool install_window_event_hook(ui::MainWindowRoot& window);

// Installs it whatever the platform (tests).
WindowEventHook& install_window_event_hook_anyway(ui::MainWindowRoot& window);

}  // namespace vantrel::window
