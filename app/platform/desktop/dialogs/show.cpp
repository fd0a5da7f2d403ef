#include "app/platform/desktop/dialogs/show.hpp"

#include "app/platform/desktop/dialogs/host_window.hpp"
#include "app/platform/desktop/dialogs/portal.hpp"
#include "app/ui/globals/dialogs_state.hpp"
#include "app/ui/globals/ui_globals.hpp"
#include "base/log.hpp"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QQuickWindow>

#include <memory>

namespace vantrel::platform::desktop::dialogs {
namespace {


// Belongs to the UI thread, like every dialog call.
bool open_flag = false;

// The window's state that says a chooser stands over it; null without a window.
QPointer<ui::globals::DialogsState> window_state() {
    QQuickWindow* window = host_window();
    if (!window) return nullptr;
    return &ui::globals::UiGlobals::of(*window).get<ui::globals::DialogsState>();
}

}  // namespace

bool dialog_open() { return open_flag; }

void show_dialog(DialogRequest request, DialogCallback done) {
    if (open_flag) return;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        base::log::error(kDialogsTarget, "Couldn't show a dialog: {}", "there is no event loop");
        return;
    }
    open_flag = true;
    // Not attached to the window, the chooser can't keep its input: the window holds still (as
    // under its own dialogs) until the chooser answers, so keys meant for the chooser rate no
    // photo and no click acts behind it.
    const QPointer<ui::globals::DialogsState> held = window_state();
    if (held) held->set_chooser_open(true);
    auto callback = std::make_shared<DialogCallback>(std::move(done));
    // Whatever way the chooser ends, the flag is cleared once, before the callback runs, so the
    // callback may open the next dialog itself.
    auto finish = [callback, held, finished = std::make_shared<bool>(false)](Answer answer) {
        if (*finished) return;
        *finished = true;
        open_flag = false;
        if (held) held->set_chooser_open(false);
        if (answer && *callback) (*callback)(std::move(*answer));
        *callback = nullptr;
    };
    const bool posted = QMetaObject::invokeMethod(
        app, [request = std::move(request), finish]() mutable { ask_chooser(request, finish); }, Qt::QueuedConnection);
    if (!posted) {
        base::log::error(kDialogsTarget, "Couldn't show a dialog: {}", "the event loop refused the task");
        open_flag = false;
        if (held) held->set_chooser_open(false);
    }
}

}  // namespace vantrel::platform::desktop::dialogs
