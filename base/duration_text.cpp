/*
 * Writes a duration either exactly, by integer arithmetic, or rounded to given decimals of a
 * second; both take negative time as zero.
 */
#include "base/duration_text.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace base {

std::string duration_text(std::chrono::nanoseconds time) {
    const std::uint64_t ns = time.count() > 0 ? static_cast<std::uint64_t>(time.count()) : 0;
    struct Unit {
        std::uint64_t size;
        const char* name;
        int digits;
    };
    static constexpr Unit units[] = {{1'000'000'000, "s", 9}, {1'000'000, "ms", 6}, {1'000, "µs", 3}, {1, "ns", 0}};
    for (const Unit& unit : units) {
        // The largest unit that fits wins. The last one takes zero too.
        if (ns < unit.size && unit.size != 1) continue;
        std::string text = std::to_string(ns / unit.size);
        if (const std::uint64_t rest = ns % unit.size; rest != 0) {
            // The padding keeps the place value: 1,050 ns leaves 50, padded to "050" and trimmed
            // to "05", so "1.05µs".
            std::string fraction = fmt::format("{:0{}}", rest, unit.digits);
            while (fraction.back() == '0') fraction.pop_back();
            text += '.' + fraction;
        }
        return text + unit.name;
    }
    return "0ns";
}

std::string took_text(std::chrono::nanoseconds time, int decimals) {
    const double seconds = std::max(0.0, std::chrono::duration<double>(time).count());
    const double scale = std::pow(10.0, decimals);
    // Tests the rounded figure: with one decimal, 0.04 s gets the words and 0.06 s gives "in 0.1
    // s".
    if (std::round(seconds * scale) == 0) return "in under a second";
    return fmt::format("in {:.{}f} s", seconds, decimals);
}

}  // namespace base
