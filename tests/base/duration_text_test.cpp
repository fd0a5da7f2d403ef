/*
 * Checks two ways of writing a time span: an exact one that picks its unit from the size of the
 * span, and a rounded one in seconds for people to read. Both are table-driven and both take
 * negative spans as no time at all.
 */
#include "base/duration_text.hpp"

#include <gtest/gtest.h>

#include <utility>

namespace base {
namespace duration_text_test {

TEST(DurationText, UsesTheLargestWholeUnit) {
    using std::chrono::nanoseconds;
    // The rest below the unit becomes decimals without trailing zeros: 12'250'000 ns is 12.25ms.
    // Seconds are the largest unit here, so 61 s isn't turned into minutes.
    const std::pair<long long, const char*> cases[] = {
        {0, "0ns"},           {999, "999ns"},          {1'000, "1µs"},          {2'500, "2.5µs"},
        {12'250'000, "12.25ms"}, {1'000'001, "1.000001ms"}, {1'500'000'000, "1.5s"}, {61'000'000'000, "61s"},
        {-5, "0ns"},          {1'000'000'010, "1.00000001s"},
    };
    for (const auto& [ns, text] : cases) EXPECT_EQ(duration_text(nanoseconds(ns)), text) << ns;
}

// What the window says a piece of work took: the figure as it rounds, and never "0 s".
TEST(DurationText, TookTextSaysUnderASecondWhereTheFigureWouldReadAsNone) {
    using std::chrono::milliseconds;
    struct Case {
        milliseconds time;
        int decimals;
        const char* text;
    };
    // The decimals decide the wording: 300 ms rounds to 0 without decimals, but to 0.3 with one.
    const Case cases[] = {
        {milliseconds(0), 0, "in under a second"},      {milliseconds(0), 1, "in under a second"},
        {milliseconds(40), 0, "in under a second"},     {milliseconds(40), 1, "in under a second"},
        {milliseconds(300), 0, "in under a second"},    {milliseconds(300), 1, "in 0.3 s"},
        {milliseconds(499), 0, "in under a second"},    {milliseconds(600), 0, "in 1 s"},
        {milliseconds(2'600), 0, "in 3 s"},             {milliseconds(28'400), 1, "in 28.4 s"},
        {milliseconds(-5'000), 1, "in under a second"}, {milliseconds(3'600'000), 0, "in 3600 s"},
    };
    for (const Case& c : cases) EXPECT_EQ(took_text(c.time, c.decimals), c.text) << c.time.count() << " ms";
}

}  // namespace duration_text_test
}  // namespace base
