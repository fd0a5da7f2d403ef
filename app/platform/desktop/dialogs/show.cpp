#include "app/platform/desktop/dialogs/show.hpp"

#include "app/platform/desktop/dialogs/portal.hpp"
#include "base/log.hpp"

#include <QCoreApplication>
#include <QMetaObject>

#include <memory>

namespace vantrel::platform::desktop::dialogs {
namespace {


// Belongs to the UI thread, like every dialog call.
bool open_flag = false;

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
    auto callback = std::make_shared<DialogCallback>(std::move(done));
    // Whatever way the chooser ends, the flag is cleared once, before the callback runs, so the
    // callback may open the next dialog itself.
    auto finish = [callback, finished = std::make_shared<bool>(false)](Answer answer) {
        if (*finished) return;
        *finished = true;
        open_flag = false;
        if (answer && *callback) (*callback)(std::move(*answer));
        *callback = nullptr;
    };
    const bool posted = QMetaObject::invokeMethod(
        app, [request = std::move(request), finish]() mutable { ask_chooser(request, finish); }, Qt::QueuedConnection);
    if (!posted) {
        base::log::error(kDialogsTarget, "Couldn't show a dialog: {}", "the event loop refused the task");
        open_flag = false;
    }
}

}  // namespace vantrel::platform::desktop::dialogs
