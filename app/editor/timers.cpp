/*
 * Runs closures after a delay, either on Qt's timers or on a clock moved by hand. ui_timers picks
 * the implementation: Qt's unless a ScopedTimers has put another in place, which only the thread
 * that made it sees. On the manual side a handle and the list share an entry; stopping only marks
 * it inactive, and advance both clears such entries and fires the due ones.
 */
#include "app/editor/timers.hpp"

#include "app/ui/globals/ui_task.hpp"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <algorithm>

namespace vantrel::editor {
namespace {

// A thread that runs no Qt event loop may have no dispatcher, and a QTimer started there would not
// fire.
bool has_timer_support() {
    return QCoreApplication::instance() && QThread::currentThread()->eventDispatcher();
}

class QtHandle final : public TimerHandle {
public:
    QtHandle(Millis delay, bool repeat, std::function<void()> job) {
        timer_.setSingleShot(!repeat);
        // Coarse timers may fire up to 5 % early: a delay of 20 s must not end at 19.
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(static_cast<int>(delay.count()));
        QObject::connect(&timer_, &QTimer::timeout, [job = std::move(job)] {
            const ui::globals::UiTask task(job.target_type());
            job();
        });
        timer_.start();
    }
    void restart() override { timer_.start(); }
    void stop() override { timer_.stop(); }
    bool active() const override { return timer_.isActive(); }

private:
    QTimer timer_;
};

thread_local Timers* installed = nullptr;

}  // namespace

std::unique_ptr<TimerHandle> QtTimers::start(Millis delay, bool repeat, std::function<void()> job) {
    if (!has_timer_support()) return nullptr;
    return std::make_unique<QtHandle>(delay, repeat, std::move(job));
}

bool QtTimers::once(Millis delay, std::function<void()> job) {
    if (!has_timer_support()) return false;
    // A fresh context object on this thread: the job runs here even when called off the main thread.
    auto* context = new QObject;
    QTimer::singleShot(static_cast<int>(delay.count()), Qt::PreciseTimer, context, [context, job = std::move(job)] {
        // Queued first, so the context goes even if the job throws; the deletion itself waits for
        // the event loop, so this closure outlives the call.
        context->deleteLater();
        const ui::globals::UiTask task(job.target_type());
        job();
    });
    return true;
}

struct ManualTimers::Entry {
    Millis due;
    Millis interval;
    bool repeat;
    bool active = true;
    std::uint64_t order;
    std::function<void()> job;
    ManualTimers* owner;
};

namespace {

class ManualHandle final : public TimerHandle {
public:
    ManualHandle(std::shared_ptr<ManualTimers::Entry> entry, ManualTimers& timers)
        : entry_(std::move(entry)), timers_(&timers) {}
    // The list may still hold the entry, so dropping the handle has to switch it off.
    ~ManualHandle() override { entry_->active = false; }
    void restart() override;
    void stop() override { entry_->active = false; }
    bool active() const override { return entry_->active; }

private:
    std::shared_ptr<ManualTimers::Entry> entry_;
    ManualTimers* timers_;
};

}  // namespace

// The order number breaks ties: entries due at the same instant fire in the order they were added
// or restarted.
std::shared_ptr<ManualTimers::Entry> ManualTimers::add(Millis delay, bool repeat, std::function<void()> job) {
    auto entry = std::make_shared<Entry>(Entry{now_ + delay, delay, repeat, true, next_order_++, std::move(job), this});
    entries_.push_back(entry);
    return entry;
}

std::unique_ptr<TimerHandle> ManualTimers::start(Millis delay, bool repeat, std::function<void()> job) {
    return std::make_unique<ManualHandle>(add(delay, repeat, std::move(job)), *this);
}

bool ManualTimers::once(Millis delay, std::function<void()> job) {
    add(delay, false, std::move(job));
    return true;
}

void ManualHandle::restart() { timers_->restart(entry_); }

void ManualTimers::restart(const std::shared_ptr<Entry>& entry) {
    entry->due = now_ + entry->interval;
    entry->order = next_order_++;
    // A single shot that fired has left the list; the toolkit's timers start it again too.
    std::erase(entries_, entry);
    entry->active = true;
    // Listed once only: an entry that was still waiting has just been erased above.
    entries_.push_back(entry);
}

// Stopped entries linger until the next advance, so the list's size would overcount.
std::size_t ManualTimers::pending() const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](auto& e) { return e->active; }));
}

// Steps the clock from one due time to the next. With a repeating 100 ms timer started at 0,
// advance(250) runs its job with now() at 100 and 200, leaves it due at 300 and ends at 250. The
// list is searched afresh each round, so a timer added by a job fires in the same call if it is
// due by the target.
void ManualTimers::advance(Millis by) {
    const Millis target = now_ + by;
    for (;;) {
        std::erase_if(entries_, [](auto& e) { return !e->active; });
        auto next = std::min_element(entries_.begin(), entries_.end(), [](auto& a, auto& b) {
            return a->due != b->due ? a->due < b->due : a->order < b->order;
        });
        if (next == entries_.end() || (*next)->due > target) break;
        // A copy of the pointer, as the job may drop its handle or grow the list while it runs.
        auto entry = *next;
        now_ = entry->due;
        // Settled before the job runs, so a restart or stop made by the job stands. The 1 ms
        // minimum keeps a zero-interval timer from firing forever at one instant.
        if (entry->repeat) entry->due += std::max(entry->interval, Millis{1});
        else entry->active = false;
        entry->job();
    }
    now_ = target;
}

Timers& ui_timers() {
    static thread_local QtTimers qt;
    return installed ? *installed : qt;
}

// Scopes nest: each puts back what it found, so they must end in reverse order, on the thread that
// made them.
ScopedTimers::ScopedTimers(Timers& timers) : previous_(installed) { installed = &timers; }
ScopedTimers::~ScopedTimers() { installed = previous_; }

}  // namespace vantrel::editor
