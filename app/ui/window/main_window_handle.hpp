#pragma once
// The logic's one way to the main window as a whole: the toolkit's window object, which the
// chrome moves, resizes, minimizes, maximizes and switches to full screen, and which the frame
// job sizes its rendering by. Everything inside the window goes through the UI globals and the
// root's members instead. UI thread only.
#include <QPointer>
#include <QQuickWindow>

namespace vantrel::ui {

class MainWindowRoot;

class MainWindowHandle {
public:
    // The root must outlive the handle: the window is made before the logic and dropped after it.
    explicit MainWindowHandle(MainWindowRoot& root);

    // The same window on every call.
    QQuickWindow& window() const;
    MainWindowRoot& root() const;

private:
    MainWindowRoot* root_;
};

}  // namespace vantrel::ui
