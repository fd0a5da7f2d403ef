/*
 * Moves a test clock by hand and records which timer fired at what time, so order and deadlines
 * are checked without real waiting.
 */
#include "app/ui/widgets/ui_clock.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace vantrel::ui::widgets {
namespace {

TEST(UiClock, FiresDueTimersInDeadlineOrderAtTheirDeadlines) {
    UiClock clock;
    std::vector<std::pair<int, double>> fired;
    clock.start_timer(300, [&] { fired.emplace_back(3, clock.now()); });
    clock.start_timer(100, [&] {
        fired.emplace_back(1, clock.now());
        // Started while firing: due at 150, before the advance's end.
        clock.start_timer(50, [&] { fired.emplace_back(2, clock.now()); });
    });
    const auto late = clock.start_timer(900, [&] { fired.emplace_back(9, clock.now()); });
    // Passes 100, 150 and 300 on the way to 400. Each callback reads its own deadline from now(),
    // not the end of the advance; the timer due at 900 stays pending.
    clock.advance(400);
    EXPECT_EQ(fired, (std::vector<std::pair<int, double>>{{1, 100}, {2, 150}, {3, 300}}));
    EXPECT_EQ(clock.now(), 400);
    EXPECT_EQ(clock.next_deadline(), 900);

    clock.stop_timer(late);
    clock.stop_timer(late);  // twice: nothing
    clock.advance(1000);
    EXPECT_EQ(fired.size(), 3u);
    clock.advance_to(10);  // never backwards
    EXPECT_EQ(clock.now(), 1400);
}

}  // namespace
}  // namespace vantrel::ui::widgets
