#pragma once
// The UI's one clock: milliseconds since the UI started, the same reading that drives the
// animations, with single-shot timers on it. The program advances it from the animation driver;
// tests advance it by hand, so every time-driven rule (tooltip delays, the spinner's angle) runs
// on a clock they control.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>

namespace vantrel::ui::widgets {

class UiClock {
public:
    using TimerId = std::uint64_t;

    double now() const { return now_; }

    // Calls `fire` once when the clock reaches now + interval; returns an id for stop_timer.
    TimerId start_timer(double interval_ms, std::function<void()> fire);
    // Stopping a timer that fired or was stopped already does nothing.
    void stop_timer(TimerId id);
    bool timer_running(TimerId id) const { return timers_.contains(id); }

    // Moves the clock forward to `t` (never back), firing the due timers in deadline order with
    // the clock reading their deadline while they run. A timer started by a firing timer fires in
    // the same call when it falls due before `t`.
    void advance_to(double t);
    void advance(double ms) { advance_to(now_ + ms); }

    std::optional<double> next_deadline() const;

    // Called whenever the earliest deadline may have changed, so that a driver can wake up then.
    void on_deadline_changed(std::function<void()> notify) { deadline_changed_ = std::move(notify); }

private:
    struct Timer {
        double deadline;
        std::function<void()> fire;
    };
    double now_ = 0;
    TimerId next_id_ = 1;
    std::map<TimerId, Timer> timers_;
    std::function<void()> deadline_changed_;
};

}  // namespace vantrel::ui::widgets
