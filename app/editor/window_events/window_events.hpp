#pragma once
// The editor's half of the main window's event hook: the window's state (full screen, maximised,
// focused) reaches the UI, files and folders dropped onto the window open, the wheel's kind is
// noted, and a new display scale asks for a redraw. Every event goes on
// to the toolkit; a drag the toolkit leaves unanswered is accepted here so that its drop comes.
#include <QObject>
#include <QPointer>

#include <filesystem>
#include <functional>

class QQuickWindow;

namespace vantrel::ui {
class MainWindowRoot;
}

namespace vantrel::editor::window_events {

class EditorWindowEvents : public QObject {
public:
    explicit EditorWindowEvents(ui::MainWindowRoot& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow_screen();
    void scale_changed();
    void window_state_changed();

    QPointer<ui::MainWindowRoot> window_;
    QMetaObject::Connection screen_dpi_;
    bool dragging_ = false;
    bool resending_ = false;
};

// What a drop does with its path: open a folder or a photo, or say it isn't one.
enum class DropAction { Open, NotAPhoto };
DropAction drop_action(const std::filesystem::path& path);
// "Can't open {}: not a photo".
QString not_a_photo_text(const std::filesystem::path& path);

// The frame margin: 10 around a normal window, none while it is maximised or full screen.
float frame_margin(Qt::WindowStates states);

// Installs the hook on the main window (once; a later call replaces it).
void install(ui::MainWindowRoot& window);

}  // namespace vantrel::editor::window_events
