#pragma once
// The UI thread's timers behind a small interface: the toolkit's timers in the program, a
// manual clock in tests. A thread without timer support gets no timer.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace vantrel::editor {

using Millis = std::chrono::milliseconds;

// A kept timer: restarted or stopped by its owner; dropping it stops it.
class TimerHandle {
public:
    virtual ~TimerHandle() = default;
    virtual void restart() = 0;
    virtual void stop() = 0;
    virtual bool active() const = 0;
};

class Timers {
public:
    virtual ~Timers() = default;
    // A kept timer, started at once; none when the thread has no timer support.
    virtual std::unique_ptr<TimerHandle> start(Millis delay, bool repeat, std::function<void()> job) = 0;
    // A single shot nobody keeps; false (job dropped) when the thread has no timer support.
    virtual bool once(Millis delay, std::function<void()> job) = 0;
};

// The toolkit's timers of the calling thread (needs a running application and an event dispatcher).
class QtTimers final : public Timers {
public:
    std::unique_ptr<TimerHandle> start(Millis delay, bool repeat, std::function<void()> job) override;
    bool once(Millis delay, std::function<void()> job) override;
};

// A clock that moves only when told: due timers fire in due order, each at its own instant.
class ManualTimers final : public Timers {
public:
    std::unique_ptr<TimerHandle> start(Millis delay, bool repeat, std::function<void()> job) override;
    bool once(Millis delay, std::function<void()> job) override;

    void advance(Millis by);
    Millis now() const { return now_; }
    std::size_t pending() const;

    struct Entry;
    // Starts a kept timer's entry again from now, listing it again once it has fired.
    void restart(const std::shared_ptr<Entry>& entry);

private:
    std::shared_ptr<Entry> add(Millis delay, bool repeat, std::function<void()> job);
    Millis now_{0};
    std::uint64_t next_order_ = 0;
    std::vector<std::shared_ptr<Entry>> entries_;
};

// This thread's timers: the toolkit's unless a test put others in place.
Timers& ui_timers();

// Puts a test's timers in place for the calling thread while it lives.
class ScopedTimers {
public:
    explicit ScopedTimers(Timers& timers);
    ~ScopedTimers();
    ScopedTimers(const ScopedTimers&) = delete;
    ScopedTimers& operator=(const ScopedTimers&) = delete;

private:
    Timers* previous_;
};

}  // namespace vantrel::editor
