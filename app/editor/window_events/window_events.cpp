/*
 * Watches the main window's events, mirrors its state into the UI and turns dropped files into an
 * opening or a status message. install() puts one hook on the window, and Qt then shows it each
 * event before the window gets it. Events are observed and passed on, except that a drag with
 * local files is sent to the window from here and then swallowed. `dragging_` carries the finding
 * of the drag's enter to its drop, and `resending_` lets the nested event through untouched.
 */
#include "app/editor/window_events/window_events.hpp"

#include "app/editor/navigation/navigation.hpp"
#include "app/editor/notify/notices.hpp"
#include "app/editor/shared/jobs.hpp"
#include "app/ui/globals/editor_state.hpp"
#include "app/ui/globals/keymap_state.hpp"
#include "app/ui/globals/ui_globals.hpp"
#include "app/ui/window/main_window_root.hpp"
#include "base/unicode.hpp"
#include "io/file_types.hpp"

#include <QDropEvent>
#include <QMimeData>
#include <QScreen>
#include <QThread>
#include <QWheelEvent>

#include <system_error>

namespace vantrel::editor::window_events {
namespace {

constexpr const char* kName = "vantrel_editor_window_events";

bool on_its_thread(const QObject& window) { return QThread::currentThread() == window.thread(); }

// Remote URLs are skipped, so a mix of a web link and a file yields the file; no mime data, no
// URLs or no local one gives none.
std::optional<std::filesystem::path> first_local_path(const QMimeData* mime) {
    if (!mime || !mime->hasUrls()) return std::nullopt;
    for (const QUrl& url : mime->urls())
        if (url.isLocalFile()) return std::filesystem::path(url.toLocalFile().toStdString());
    return std::nullopt;
}

}  // namespace

DropAction drop_action(const std::filesystem::path& path) {
    std::error_code error;
    // With an error code the test returns false instead of throwing, so a path that can't be
    // examined falls through to the file type check.
    if (std::filesystem::is_directory(path, error)) return DropAction::Open;
    return vantrel_io::is_image_file(path) ? DropAction::Open : DropAction::NotAPhoto;
}

float frame_margin(Qt::WindowStates states) {
    // Either flag alone is enough to drop the margin.
    return states & (Qt::WindowFullScreen | Qt::WindowMaximized) ? 0.0f : 10.0f;
}

QString not_a_photo_text(const std::filesystem::path& path) {
    return QStringLiteral("Can't open %1: not a photo").arg(QString::fromStdString(base::lossy_utf8(path.filename().native())));
}

// The window is the QObject parent and so deletes the hook with itself; the QPointer turns null
// when the window goes, which the handlers test first.
EditorWindowEvents::EditorWindowEvents(ui::MainWindowRoot& window) : QObject(&window), window_(&window) {
    setObjectName(QString::fromLatin1(kName));
    // Qt 6.4 sends no event for a new scale: follow the window's screen and that screen's density.
    QObject::connect(&window, &QWindow::screenChanged, this, [this] {
        follow_screen();
        scale_changed();
    });
    follow_screen();
    window_state_changed();
    // No event has come yet, so the constructor reads the starting state itself: screen, window
    // state and focus.
    window.set_window_active(window.isActive());
}

void EditorWindowEvents::window_state_changed() {
    auto* window = window_.data();
    if (!window || !on_its_thread(*window)) return;
    const auto states = window->windowStates();
    window->set_window_full_screen(states.testFlag(Qt::WindowFullScreen));
    window->set_window_maximized(states.testFlag(Qt::WindowMaximized));
    ui::globals::UiGlobals::of(*window).get<ui::globals::KeymapState>().set_window_radius(frame_margin(states));
}

void EditorWindowEvents::follow_screen() {
    // The old screen's connection goes first; otherwise a density change on a screen the window
    // has left would still count. On the first call the connection is empty and this does nothing.
    QObject::disconnect(screen_dpi_);
    if (!window_ || !window_->screen()) return;
    screen_dpi_ = QObject::connect(window_->screen(), &QScreen::logicalDotsPerInchChanged, this, [this] { scale_changed(); });
}

void EditorWindowEvents::scale_changed() {
    auto* window = window_.data();
    if (!window || !on_its_thread(*window)) return;
    // Sends the current size again even if it hasn't changed, since a new density alone alters the
    // physical size of the canvas.
    ui::globals::UiGlobals::of(*window).get<ui::globals::EditorState>().view_resized(
        window->property("viewport_width").toDouble(), window->property("viewport_height").toDouble());
}

bool EditorWindowEvents::eventFilter(QObject* watched, QEvent* event) {
    auto* window = window_.data();
    // While a drag is being resent the filter steps aside; without that, sendEvent below would
    // come back here without end.
    if (resending_ || !window || watched != window || !on_its_thread(*window)) return false;
    switch (event->type()) {
        // A new size is a new canvas: the next frame refits a fitted photo to it.
        case QEvent::Resize: window_state_changed(); scale_changed(); break;
        case QEvent::WindowStateChange: window_state_changed(); break;
        case QEvent::FocusIn: window->set_window_active(true); break;
        case QEvent::FocusOut: window->set_window_active(false); break;
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // QDragEnterEvent derives from QDragMoveEvent, so the cast holds for both cases.
            auto* drag = static_cast<QDragMoveEvent*>(event);
            const bool files = first_local_path(drag->mimeData()).has_value();
            // Only the enter event sets the flag; moves leave it as it was.
            if (event->type() == QEvent::DragEnter) dragging_ = files;
            if (!files) return false;
            // The toolkit first; a drag none of its items takes is taken for the window.
            resending_ = true;
            QCoreApplication::sendEvent(window, event);
            resending_ = false;
            if (!drag->isAccepted()) drag->acceptProposedAction();
            // The window has had the event through sendEvent, so returning true keeps it from
            // being delivered a second time.
            return true;
        }
        case QEvent::DragLeave: dragging_ = false; break;
        case QEvent::Drop: {
            // One drop carries every file; the first one is the one opened.
            if (!std::exchange(dragging_, false)) break;
            const auto path = first_local_path(static_cast<QDropEvent*>(event)->mimeData());
            if (!path) break;
            if (drop_action(*path) == DropAction::Open) {
                // The opening borrows the editor by itself: it runs as its own turn of the loop.
                ui_timers().once(Millis{0}, [path = *path] { navigation::open_handed_path(path); });
            } else {
                ui_defer::defer(window, [text = not_a_photo_text(*path)](ui::MainWindowRoot& w) { show_status(w, text); });
            }
            break;
        }
        case QEvent::Wheel:
            // pixelDelta is null when the device reports only wheel steps, so a value here marks
            // fine scrolling.
            ui::globals::UiGlobals::of(*window).get<ui::globals::EditorState>().set_precise_scrolling(
                !static_cast<QWheelEvent*>(event)->pixelDelta().isNull());
            break;
        default: break;
    }
    return false;
}

void install(ui::MainWindowRoot& window) {
    // Finds the earlier hook by the object name its constructor set and removes it before adding
    // the new one; with two hooks each event would be handled twice.
    if (auto* old = window.findChild<QObject*>(QString::fromLatin1(kName), Qt::FindDirectChildrenOnly)) {
        window.removeEventFilter(old);
        delete old;
    }
    window.installEventFilter(new EditorWindowEvents(window));
}

}  // namespace vantrel::editor::window_events
