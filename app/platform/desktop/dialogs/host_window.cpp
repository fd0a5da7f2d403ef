/*
 * Picks a visible Qt Quick window made by QML, trying the focused one before scanning the
 * top-level windows.
 */
#include "app/platform/desktop/dialogs/host_window.hpp"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickWindow>

namespace vantrel::platform::desktop::dialogs {

QQuickWindow* host_window() {
    // qobject_cast turns a null pointer into null, so having no focused window simply leads on to
    // the scan.
    auto usable = [](QWindow* w) {
        auto* quick = qobject_cast<QQuickWindow*>(w);
        return quick && quick->isVisible() && qmlEngine(quick) ? quick : nullptr;
    };
    if (auto* focused = usable(QGuiApplication::focusWindow())) return focused;
    for (QWindow* w : QGuiApplication::topLevelWindows())
        if (auto* quick = usable(w)) return quick;
    return nullptr;
}

}  // namespace vantrel::platform::desktop::dialogs
