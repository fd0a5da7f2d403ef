/*
 * Checks the text of counts: digits grouped in threes by commas, and a noun that follows the
 * number.
 */
#include "base/count_text.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace base {
namespace count_text_test {

TEST(CountText, GroupsEveryThreeDigitsAndTakesTheWordOfItsCount) {
    struct Case {
        std::uint64_t n;
        const char* grouped;
        const char* counted;
    };
    // Only 1 takes the singular; 0 takes the plural. The largest 64-bit value has 20 digits, so it
    // begins with a group of two and needs six commas.
    const Case cases[] = {
        {0, "0", "0 photos"},
        {1, "1", "1 photo"},
        {2, "2", "2 photos"},
        {999, "999", "999 photos"},
        {1'000, "1,000", "1,000 photos"},
        {1'100, "1,100", "1,100 photos"},
        {100'000, "100,000", "100,000 photos"},
        {1'234'567, "1,234,567", "1,234,567 photos"},
        {std::numeric_limits<std::uint64_t>::max(), "18,446,744,073,709,551,615", "18,446,744,073,709,551,615 photos"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(grouped(c.n), c.grouped) << c.n;
        EXPECT_EQ(counted(c.n, "photo", "photos"), c.counted) << c.n;
    }
}

}  // namespace count_text_test
}  // namespace base
