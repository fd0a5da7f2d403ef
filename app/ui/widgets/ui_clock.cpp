#include "app/ui/widgets/ui_clock.hpp"

#include <algorithm>

namespace vantrel::ui::widgets {

UiClock::TimerId UiClock::start_timer(double interval_ms, std::function<void()> fire) {
    const TimerId id = next_id_++;
    timers_.emplace(id, Timer{now_ + std::max(interval_ms, 0.0), std::move(fire)});
    if (deadline_changed_) deadline_changed_();
    return id;
}

void UiClock::stop_timer(TimerId id) {
    if (timers_.erase(id) > 0 && deadline_changed_) deadline_changed_();
}

std::optional<double> UiClock::next_deadline() const {
    std::optional<double> best;
    for (const auto& [id, timer] : timers_) {
        if (!best || timer.deadline < *best) best = timer.deadline;
    }
    return best;
}

void UiClock::advance_to(double t) {
    // Readings are sums of fractional milliseconds: a deadline a rounding error past `t` is due.
    const double due_by = t + 1e-6;
    for (;;) {
        // The earliest due timer; ties fire in the order they were started.
        auto due = timers_.end();
        for (auto it = timers_.begin(); it != timers_.end(); ++it) {
            if (it->second.deadline <= due_by && (due == timers_.end() || it->second.deadline < due->second.deadline)) {
                due = it;
            }
        }
        if (due == timers_.end()) break;
        now_ = std::max(now_, due->second.deadline);
        auto fire = std::move(due->second.fire);
        timers_.erase(due);
        fire();
    }
    now_ = std::max(now_, t);
    if (deadline_changed_) deadline_changed_();
}

}  // namespace vantrel::ui::widgets
