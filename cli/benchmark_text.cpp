#include "cli/benchmark_text.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tavik {

std::string duration_text(std::chrono::nanoseconds time) {
    const std::uint64_t ns = time.count() > 0 ? static_cast<std::uint64_t>(time.count()) : 0;
    struct Unit {
        std::uint64_t size;
        const char* name;
        int digits;
    };
    static constexpr Unit units[] = {{1'000'000'000, "s", 9}, {1'000'000, "ms", 6}, {1'000, "µs", 3}, {1, "ns", 0}};
    for (const Unit& unit : units) {
        if (ns < unit.size && unit.size != 1) continue;
        std::string text = std::to_string(ns / unit.size);
        if (const std::uint64_t rest = ns % unit.size; rest != 0) {
            std::string fraction = fmt::format("{:0{}}", rest, unit.digits);
            while (fraction.back() == '0') fraction.pop_back();
            text += '.' + fraction;
        }
        return text + unit.name;
    }
    return "0ns";
}

std::pair<std::uint32_t, std::uint32_t> preview_size(std::uint32_t width, std::uint32_t height) {
    const float scale = std::min({1000.0f / static_cast<float>(std::max(width, 1u)),
                                  1000.0f / static_cast<float>(std::max(height, 1u)), 1.0f});
    const auto side = [scale](std::uint32_t v) {
        const double r = std::round(static_cast<double>(static_cast<float>(v) * scale));
        const auto clamped = std::clamp(r, 0.0, static_cast<double>(std::numeric_limits<std::uint32_t>::max()));
        return std::max<std::uint32_t>(static_cast<std::uint32_t>(clamped), 1);
    };
    return {side(width), side(height)};
}

}  // namespace tavik
