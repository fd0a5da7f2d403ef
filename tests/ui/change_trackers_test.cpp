/*
 * Tests trackers that report when watched values differ from what they last saw. A write stores
 * the value and marks its index dirty, the first mark asks for a deferred pass, and the pass
 * compares and calls the handler. The fixture counts requests and handler calls, and the tests run
 * the pass by hand where an event loop would.
 */
#include "app/ui/globals/change_trackers.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace vantrel::ui::globals {
namespace {

// Three watched values (two floats and a switch) with a queue standing in for the event loop.
struct Fixture {
    std::vector<WatchedValue> values{0.0f, 50.0f, true};
    int schedules = 0;
    int fired = 0;
    // Must be declared after values, whose size it needs while the fixture is being built. Its
    // callbacks hold this, so a fixture must not be copied or moved.
    ChangeTrackers trackers{values.size(), [this](std::size_t i) { return values[i]; }, [this] { ++schedules; }};

    void write(std::size_t index, WatchedValue value) {
        // NaN has to count as moved even over a stored NaN; otherwise the repeated writes in
        // NanFiresOnEveryPass would stop here and never mark anything.
        if (!watched_value_moved(values[index], value)) return;  // the setter's equality guard
        values[index] = value;
        trackers.mark_dirty(index);
    }
    void pass() { trackers.run_pass([this] { ++fired; }); }
};

TEST(ChangeTrackers, CreatingThemReportsNothing) {
    Fixture f;
    EXPECT_EQ(f.schedules, 0);
    EXPECT_FALSE(f.trackers.pass_pending());
    f.pass();
    EXPECT_EQ(f.fired, 0);
}

TEST(ChangeTrackers, OneChangePerMovedPropertyAndOnePassPerLoop) {
    Fixture f;
    f.write(0, 0.5f);
    f.write(0, 0.75f);
    f.write(1, 40.0f);
    EXPECT_EQ(f.fired, 0) << "never inside a setter";
    EXPECT_EQ(f.schedules, 1) << "one deferred pass for all marks of one loop turn";
    f.pass();
    EXPECT_EQ(f.fired, 2);
    f.pass();
    EXPECT_EQ(f.fired, 2);
}

TEST(ChangeTrackers, ValueWrittenBackBeforeThePassIsNoChange) {
    Fixture f;
    f.write(0, 0.5f);
    f.write(0, 0.0f);
    f.pass();
    EXPECT_EQ(f.fired, 0);
}

TEST(ChangeTrackers, NanFiresOnEveryPass) {
    Fixture f;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (int round = 1; round <= 3; ++round) {
        f.write(1, nan);
        f.pass();
        EXPECT_EQ(f.fired, round);
    }
}

TEST(ChangeTrackers, SwitchTogglesFireOncePerObservedToggle) {
    Fixture f;
    f.write(2, false);
    f.pass();
    EXPECT_EQ(f.fired, 1);
    f.write(2, true);
    f.write(2, false);
    f.pass();
    EXPECT_EQ(f.fired, 1) << "ended where the tracker saw it last";
    f.write(2, true);
    f.write(2, false);
    f.write(2, true);
    f.pass();
    EXPECT_EQ(f.fired, 2);
}

// A write made by the handler is not reported in the running pass: the count stays 1 and a second
// pass is requested, which then reports it.
TEST(ChangeTrackers, HandlerWritingASliderGetsAFurtherPass) {
    Fixture f;
    f.write(0, 1.0f);
    f.trackers.run_pass([&] {
        ++f.fired;
        f.write(1, 10.0f);
    });
    EXPECT_EQ(f.fired, 1);
    EXPECT_TRUE(f.trackers.pass_pending());
    EXPECT_EQ(f.schedules, 2);
    f.pass();
    EXPECT_EQ(f.fired, 2);
}

TEST(ChangeTrackersDeathTest, TrackerRunInsideItselfStops) {
    EXPECT_DEATH(
        {
            Fixture f;
            f.write(0, 1.0f);
            f.trackers.run_pass([&] {
                // Marks the tracker that is now running dirty again, so the nested pass reaches
                // that same tracker.
                f.write(0, 2.0f);
                f.pass();
            });
        },
        "change tracker was run while it was running");
}

}  // namespace
}  // namespace vantrel::ui::globals
