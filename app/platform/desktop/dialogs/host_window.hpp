#pragma once
// The program's window a chooser stands over: no parent window is handed to the desktop's
// chooser, so this is the window that must wait for it (and the one Qt's own dialog is drawn in).
class QQuickWindow;

namespace vantrel::platform::desktop::dialogs {

// The focused window made by QML, else any shown one; null without one. UI thread.
QQuickWindow* host_window();

}  // namespace vantrel::platform::desktop::dialogs
