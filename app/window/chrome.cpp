/*
 * Connects the window's callbacks to the actions behind its title bar and edges. Each callback
 * holds a ChromeContext, and each action asks it for the live window first, leaving the window
 * alone when that gives null. Moves and resizes go through a WindowShell, which lets another
 * implementation stand in for the desktop's. After either one, a synthetic button release is sent
 * on a later turn of the event loop.
 */
#include "app/window/chrome.hpp"

#include "app/ui/window/main_window_root.hpp"
#include "base/log.hpp"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QTimer>

namespace vantrel::window {
namespace {

constexpr const char* kTarget = "vantrel::window::chrome";

bool desktop_platform() {
    const QString name = QGuiApplication::platformName();
    return name == QLatin1String("xcb") || name == QLatin1String("wayland");
}

class DesktopShell : public WindowShell {
public:
    Result start_move(QWindow& window) override {
        // handle() is null until the platform window has been created, and without it there is
        // nothing for the window system to move.
        if (!desktop_platform() || !window.handle()) return {};
        if (window.startSystemMove()) return {Outcome::started, {}};
        return {Outcome::refused, "the window system did not start the move"};
    }
    Result start_resize(QWindow& window, Qt::Edges edges) override {
        if (!desktop_platform() || !window.handle()) return {};
        if (window.startSystemResize(edges)) return {Outcome::started, {}};
        return {Outcome::refused, "the window system did not start the resize"};
    }
};

ChromeContext context_for(ui::MainWindowRoot& window) { return {QPointer<ui::MainWindowRoot>(&window), window.thread()}; }

// Runs the closure on a later turn of this thread's event loop.
void defer(std::function<void()> closure) { QTimer::singleShot(0, std::move(closure)); }

}  // namespace

// These numbers are the contract with the code that calls start_resize_callback: 0 to 3 are sides
// and 4 to 7 corners, so 4 is top and right together. Values such as -1 or 8 give none, and no
// resize starts.
std::optional<Qt::Edges> resize_direction(int edge) {
    switch (edge) {
        case 0: return Qt::TopEdge;
        case 1: return Qt::BottomEdge;
        case 2: return Qt::RightEdge;
        case 3: return Qt::LeftEdge;
        case 4: return Qt::TopEdge | Qt::RightEdge;
        case 5: return Qt::TopEdge | Qt::LeftEdge;
        case 6: return Qt::BottomEdge | Qt::RightEdge;
        case 7: return Qt::BottomEdge | Qt::LeftEdge;
        default: return std::nullopt;
    }
}

std::shared_ptr<WindowShell> desktop_shell() { return std::make_shared<DesktopShell>(); }

ui::MainWindowRoot* ChromeContext::live() const {
    // The thread is compared before the pointer is read, because a QPointer gives no protection
    // against the window being destroyed on its own thread at that moment.
    if (QThread::currentThread() != ui_thread) return nullptr;
    return window.data();
}

namespace chrome {

void close_window(const ChromeContext& context) {
    auto* w = context.live();
    // Without a may_close callback closing is allowed. The window is hidden and not destroyed, so
    // the contexts held by the callbacks keep working.
    if (!w || (w->may_close && !w->may_close())) return;
    w->hide();
}

void minimize_window(const ChromeContext& context) {
    // Adding the flag keeps the others, so a maximized window is still marked as maximized while
    // minimized.
    if (auto* w = context.live()) w->setWindowStates(w->windowStates() | Qt::WindowMinimized);
}

void toggle_maximized(const ChromeContext& context) {
    // Flips this one flag and leaves the others as they are, so a full-screen window stays
    // full-screen.
    if (auto* w = context.live()) w->setWindowStates(w->windowStates() ^ Qt::WindowMaximized);
}

void toggle_fullscreen(const ChromeContext& context) {
    if (auto* w = context.live()) w->setWindowStates(w->windowStates() ^ Qt::WindowFullScreen);
}

// Once the window system takes over a drag, Qt may never see the button come up. This release,
// sent straight to the window, keeps it from treating the button as still held.
void release_pointer(const ChromeContext& context) {
    auto* w = context.live();
    if (!w) return;
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(0, 0), QPointF(0, 0), QPointF(0, 0), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &release);
}

void drag_window(const ChromeContext& context, WindowShell& shell) {
    if (auto* w = context.live()) {
        auto result = shell.start_move(*w);
        if (result.outcome == WindowShell::Outcome::refused)
            base::log::warn(kTarget, "Window drag failed: {}", result.error);
    }
    // Deferred so that the handler of the current press returns first. The context is copied
    // because the window may be gone by then, and release_pointer looks it up again. This also
    // happens after a refused move.
    defer([context] { release_pointer(context); });
}

void drag_resize_window(const ChromeContext& context, WindowShell& shell, int edge) {
    auto* w = context.live();
    const auto direction = resize_direction(edge);
    // An unknown edge skips only the resize; the release below is still scheduled.
    if (w && direction) {
        auto result = shell.start_resize(*w, *direction);
        if (result.outcome == WindowShell::Outcome::refused)
            base::log::warn(kTarget, "Window resize failed: {}", result.error);
    }
    defer([context] { release_pointer(context); });
}

}  // namespace chrome

// The drag and resize callbacks share ownership of the shell, so it lives as long as they do. The
// window itself is held only through the context, which doesn't keep it alive.
void install_chrome_handlers(ui::MainWindowRoot& window, std::shared_ptr<WindowShell> shell) {
    window.start_window_drag_callback.install(
        [context = context_for(window), shell] { chrome::drag_window(context, *shell); });
    window.toggle_full_screen_callback.install([context = context_for(window)] { chrome::toggle_fullscreen(context); });
    window.toggle_maximized_callback.install([context = context_for(window)] { chrome::toggle_maximized(context); });
    window.minimize_window_callback.install([context = context_for(window)] { chrome::minimize_window(context); });
    window.close_window_callback.install([context = context_for(window)] { chrome::close_window(context); });
    window.start_resize_callback.install(
        [context = context_for(window), shell](int edge) { chrome::drag_resize_window(context, *shell, edge); });
}

}  // namespace vantrel::window
