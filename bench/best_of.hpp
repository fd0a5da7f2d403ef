#pragma once
// The timing rule of the phase benchmarks: one warm-up run, then the best of RUNS (default 3).
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>

namespace bench {

inline int runs() {
    static const int count = [] {
        const char* text = std::getenv("RUNS");
        return text ? std::max(1, std::atoi(text)) : 3;
    }();
    return count;
}

// Best wall time of `step` in milliseconds.
inline double best_ms(const std::function<void()>& step) {
    using Clock = std::chrono::steady_clock;
    step();
    double best = 1e300;
    for (int i = 0; i < runs(); ++i) {
        const auto start = Clock::now();
        step();
        best = std::min(best, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return best;
}

}  // namespace bench
