/*
 * Mirrors the native window's state into the properties the interface reads. An event filter picks
 * out the events that can change that state, and each one leads to the same full `sync`, which
 * reads everything afresh instead of trusting the event's contents.
 */
#include "app/window/window_events.hpp"

#include "app/ui/globals/keymap_state.hpp"
#include "app/ui/globals/ui_globals.hpp"
#include "app/ui/window/main_window_root.hpp"

#include <QEvent>
#include <QGuiApplication>
#include <QThread>

namespace vantrel::window {
namespace {

constexpr double kRoundedRadius = 10;
// The object name by which a later installation finds the hook to replace.
constexpr const char* kHookName = "vantrel_window_event_hook";

}  // namespace

WindowEventHook::WindowEventHook(ui::MainWindowRoot& window) : QObject(&window), window_(&window) {
    setObjectName(kHookName);
}

void WindowEventHook::sync() {
    ui::MainWindowRoot* w = window_.data();
    // Properties may be touched on the window's own thread alone; from another one the call does
    // nothing.
    if (!w || QThread::currentThread() != w->thread()) return;
    const Qt::WindowStates states = w->windowStates();
    const bool maximized = states.testFlag(Qt::WindowMaximized);
    const bool full_screen = states.testFlag(Qt::WindowFullScreen);
    w->set_window_maximized(maximized);
    w->set_window_full_screen(full_screen);
    ui::globals::UiGlobals::of(*w).get<ui::globals::KeymapState>().set_window_radius(
        maximized || full_screen ? 0 : kRoundedRadius);
    w->set_window_active(w->isActive());
}

bool WindowEventHook::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_.data()) {
        switch (event->type()) {
            case QEvent::WindowStateChange:
            case QEvent::Resize:
            case QEvent::Show:
            case QEvent::ActivationChange:
            case QEvent::FocusIn:
            case QEvent::FocusOut: sync(); break;
            default: break;
        }
    }
    // False lets the window handle the event as usual.
    return false;
}

WindowEventHook& install_window_event_hook_anyway(ui::MainWindowRoot& window) {
    if (auto* old = window.findChild<WindowEventHook*>(kHookName, Qt::FindDirectChildrenOnly)) {
        window.removeEventFilter(old);
        // The old hook is destroyed at once, so this mustn't be called from inside that hook's own
        // event handling.
        delete old;
    }
    auto* hook = new WindowEventHook(window);
    window.installEventFilter(hook);
    // No event reports the state the window already has, so the first reading is made here.
    hook->sync();
    return *hook;
}

bool install_window_event_hook(ui::MainWindowRoot& window) {
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("xcb") && platform != QLatin1String("wayland")) return false;
    install_window_event_hook_anyway(window);
    return true;
}

}  // namespace vantrel::window
