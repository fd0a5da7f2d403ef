#include "app/editor/shared/hand_to_ui.hpp"

#include "app/ui/globals/ui_task.hpp"
#include "base/log.hpp"

#include <QCoreApplication>
#include <QMetaObject>

#include <atomic>
#include <mutex>
#include <shared_mutex>
#include <utility>
#include <vector>

namespace vantrel::editor::shared {
namespace {

constexpr const char* kTarget = "vantrel::editor::shared";

// Readers post; the writer that ends the loop waits for posts in progress, so no closure is
// queued on an application that is being torn down. This state is never destroyed: threads that
// are never joined (the catalog's) can hand over while the process exits.
std::shared_mutex& loop_mutex() {
    static auto* mutex = new std::shared_mutex;
    return *mutex;
}
bool loop_alive = false;
bool loop_ended = false;
// Closures that came before the loop first ran; guarded by the mutex, taken in its exclusive mode.
std::vector<std::function<void()>>& waiting() {
    static auto* closures = new std::vector<std::function<void()>>;
    return *closures;
}

void post(std::function<void()> closure) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        base::log::warn(kTarget, "Could not hand a result to the UI thread: {}", "the event loop is not running");
        return;
    }
    const bool posted = QMetaObject::invokeMethod(
        app,
        [closure = std::move(closure)] {
            const ui::globals::UiTask task(closure.target_type());
            closure();
        },
        Qt::QueuedConnection);
    if (!posted)
        base::log::warn(kTarget, "Could not hand a result to the UI thread: {}", "the event loop refused the call");
}

}  // namespace

void set_event_loop_alive(bool alive) {
    std::unique_lock lock(loop_mutex());
    loop_alive = alive;
    if (!alive) {
        loop_ended = true;
        waiting().clear();
        return;
    }
    // Queued under the lock, so a closure handed over from now on lands behind these.
    for (auto& closure : std::exchange(waiting(), {})) post(std::move(closure));
}

namespace {

void hand_over(std::function<void()> closure, bool warn_after_the_loop) {
    {
        std::shared_lock lock(loop_mutex());
        if (loop_alive) {
            post(std::move(closure));
            return;
        }
    }
    std::unique_lock lock(loop_mutex());
    if (loop_alive) {
        post(std::move(closure));
    } else if (!loop_ended) {
        waiting().push_back(std::move(closure));
    } else if (warn_after_the_loop) {
        base::log::warn(kTarget, "Could not hand a result to the UI thread: {}", "the event loop has ended");
    }
}

}  // namespace

void hand_to_ui(std::function<void()> closure) { hand_over(std::move(closure), true); }

void hand_to_running_ui(std::function<void()> closure) { hand_over(std::move(closure), false); }

}  // namespace vantrel::editor::shared
