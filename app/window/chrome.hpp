#pragma once
// The handlers behind the window chrome: the custom title bar's drag area and buttons, the
// resize borders and the full-screen command. Each holds the UI thread's identity and a weak
// handle to the window; off that thread or once the window is gone it does nothing.
#include <QPointer>
#include <QThread>
#include <Qt>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class QWindow;

namespace vantrel::ui {
class MainWindowRoot;
}

namespace vantrel::window {

// The border or corner a resize starts from.
enum class ResizeEdge : std::uint8_t {
    north = 0,       // top
    south = 1,       // bottom
    east = 2,        // right
    west = 3,        // left
    north_east = 4,  // top-right corner
    north_west = 5,  // top-left corner
    south_east = 6,  // bottom-right corner
    south_west = 7,  // bottom-left corner
};

// The window system's resize direction for an edge value; nothing for a value out of range.
std::optional<Qt::Edges> resize_direction(int edge);

// The windowing shell's interactive move and resize of the native window.
class WindowShell {
public:
    enum class Outcome { not_requested, started, refused };
    struct Result {
        Outcome outcome = Outcome::not_requested;
        std::string error;  // the shell's text when refused
    };

    virtual ~WindowShell() = default;
    virtual Result start_move(QWindow& window) = 0;
    virtual Result start_resize(QWindow& window, Qt::Edges edges) = 0;
};

// X11 and Wayland through the toolkit: nothing is requested with another platform or before
// the native window exists.
std::shared_ptr<WindowShell> desktop_shell();

struct ChromeContext {
    QPointer<ui::MainWindowRoot> window;
    QThread* ui_thread = nullptr;
    // The window, when called on the UI thread and the window still exists.
    ui::MainWindowRoot* live() const;
};

namespace chrome {
void close_window(const ChromeContext& context);
void minimize_window(const ChromeContext& context);
void toggle_maximized(const ChromeContext& context);
void toggle_fullscreen(const ChromeContext& context);
// On a later turn of the event loop: a left-button release at (0, 0), so that the toolkit
// doesn't keep thinking the button is down after the shell took the pointer.
void release_pointer(const ChromeContext& context);
void drag_window(const ChromeContext& context, WindowShell& shell);
void drag_resize_window(const ChromeContext& context, WindowShell& shell, int edge);
}  // namespace chrome

// Installs the six handlers on the window's chrome callbacks, each with its own context.
void install_chrome_handlers(ui::MainWindowRoot& window, std::shared_ptr<WindowShell> shell);

}  // namespace vantrel::window
