#pragma once
// Change detection for the develop sliders. A setter that stored a different value marks its
// tracker dirty; the first mark since the last pass asks for one deferred pass (a queued call on
// the UI thread), so a tracker never runs inside the setter. The pass reads each dirty property
// again, compares it with the value seen last time and reports every one that moved.
#include <cstddef>
#include <functional>
#include <variant>
#include <vector>

namespace vantrel::ui::globals {

// A watched value: the sliders are floats, the two switches bools.
using WatchedValue = std::variant<float, bool>;

// Floats differ when they are unequal or either is NaN; bools when they are unequal.
bool watched_value_moved(const WatchedValue& before, const WatchedValue& now);

class ChangeTrackers {
public:
    using Read = std::function<WatchedValue(std::size_t index)>;
    using Schedule = std::function<void()>;

    // Reads every property once as its starting cached value; reports nothing.
    ChangeTrackers(std::size_t count, Read read, Schedule schedule);

    // A watched property at `index` now holds a different value.
    void mark_dirty(std::size_t index);

    // Runs each dirty tracker once and calls `changed` once for every property whose value
    // moved since its tracker last ran. Marks made while the pass runs (a handler writing a
    // slider) ask for a further pass. A tracker that is run again while it runs is a
    // programming error and stops the program.
    void run_pass(const std::function<void()>& changed);

    bool pass_pending() const { return pass_pending_; }

private:
    struct Tracker {
        WatchedValue cached;
        bool dirty = false;
        bool evaluating = false;
    };
    std::vector<Tracker> trackers_;
    std::vector<std::size_t> dirty_order_;
    Read read_;
    Schedule schedule_;
    bool pass_pending_ = false;
};

// A broken rule of the UI globals (re-entered tracker, a handler replacing itself): logs the
// text and stops the program.
[[noreturn]] void ui_internal_error(const char* message);

}  // namespace vantrel::ui::globals
