/*
 * Finds changed values in two steps: mark_dirty queues an index and asks for a pass, and run_pass
 * later reads the queued values and reports those that differ from the cached ones. The schedule
 * callback has to lead to a run_pass call, because until then further marks only join the list. No
 * lock guards this state.
 */
#include "app/ui/globals/change_trackers.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "base/log.hpp"

namespace vantrel::ui::globals {

bool watched_value_moved(const WatchedValue& before, const WatchedValue& now) {
    // Equal indexes guarantee that the std::get calls below can't throw.
    if (before.index() != now.index()) return true;
    if (const auto* old_float = std::get_if<float>(&before)) {
        const float new_float = std::get<float>(now);
        // IEEE comparison: NaN never equals anything, so a NaN always counts as a move.
        return !(*old_float == new_float);
    }
    return std::get<bool>(before) != std::get<bool>(now);
}

ChangeTrackers::ChangeTrackers(std::size_t count, Read read, Schedule schedule)
    : read_(std::move(read)), schedule_(std::move(schedule)) {
    trackers_.reserve(count);
    for (std::size_t index = 0; index < count; ++index) trackers_.push_back(Tracker{read_(index)});
}

void ChangeTrackers::mark_dirty(std::size_t index) {
    Tracker& tracker = trackers_.at(index);
    // Repeated marks keep the first one's place in the order and cause one read.
    if (!tracker.dirty) {
        tracker.dirty = true;
        dirty_order_.push_back(index);
    }
    if (!pass_pending_) {
        // Set before the call, so a mark made inside schedule_ doesn't ask for a second pass.
        pass_pending_ = true;
        schedule_();
    }
}

void ChangeTrackers::run_pass(const std::function<void()>& changed) {
    pass_pending_ = false;
    // Marks made by the handlers below land in a fresh list and a fresh pass.
    std::vector<std::size_t> order = std::exchange(dirty_order_, {});
    // Cleared for the whole list before any handler runs. Otherwise a handler's mark on a later
    // tracker would find it still dirty and not be queued.
    for (const std::size_t index : order) trackers_[index].dirty = false;
    for (const std::size_t index : order) {
        Tracker& tracker = trackers_[index];
        if (tracker.evaluating) ui_internal_error("a develop change tracker was run while it was running");
        tracker.evaluating = true;
        WatchedValue now = read_(index);
        // A slider moved from 0.2 to 0.5 and back before the pass reports nothing.
        if (watched_value_moved(tracker.cached, now)) {
            tracker.cached = now;
            if (changed) changed();
        }
        tracker.evaluating = false;
    }
}

void ui_internal_error(const char* message) {
    base::log::error("vantrel::ui::globals", "{}", message);
    std::fprintf(stderr, "%s\n", message);
    std::abort();
}

}  // namespace vantrel::ui::globals
