#include "app/editor/shared/hand_to_ui.hpp"

#include "base/log.hpp"

#include <QCoreApplication>
#include <QMetaObject>

#include <atomic>
#include <mutex>
#include <shared_mutex>

namespace vantrel::editor::shared {
namespace {

constexpr const char* kTarget = "vantrel::editor::shared";

// Readers post; the writer that ends the loop waits for posts in progress, so no closure is
// queued on an application that is being torn down.
std::shared_mutex& loop_mutex() {
    static std::shared_mutex mutex;
    return mutex;
}
bool loop_alive = false;

}  // namespace

void set_event_loop_alive(bool alive) {
    std::unique_lock lock(loop_mutex());
    loop_alive = alive;
}

void hand_to_ui(std::function<void()> closure) {
    std::shared_lock lock(loop_mutex());
    QCoreApplication* app = QCoreApplication::instance();
    if (!loop_alive || !app) {
        base::log::warn(kTarget, "Could not hand a result to the UI thread: {}", "the event loop is not running");
        return;
    }
    const bool posted = QMetaObject::invokeMethod(app, std::move(closure), Qt::QueuedConnection);
    if (!posted)
        base::log::warn(kTarget, "Could not hand a result to the UI thread: {}", "the event loop refused the call");
}

}  // namespace vantrel::editor::shared
