#include "base/duration_text.hpp"

#include <gtest/gtest.h>

#include <utility>

namespace base {
namespace duration_text_test {

TEST(DurationText, UsesTheLargestWholeUnit) {
    using std::chrono::nanoseconds;
    const std::pair<long long, const char*> cases[] = {
        {0, "0ns"},           {999, "999ns"},          {1'000, "1µs"},          {2'500, "2.5µs"},
        {12'250'000, "12.25ms"}, {1'000'001, "1.000001ms"}, {1'500'000'000, "1.5s"}, {61'000'000'000, "61s"},
        {-5, "0ns"},          {1'000'000'010, "1.00000001s"},
    };
    for (const auto& [ns, text] : cases) EXPECT_EQ(duration_text(nanoseconds(ns)), text) << ns;
}

}  // namespace duration_text_test
}  // namespace base
