#include "engine/profiling/running_measure.hpp"

#include <algorithm>
#include <numeric>

namespace irisel::profiling {

void RunningMeasure::add(double ms) {
    values_[next_] = ms;
    next_ = (next_ + 1) % kWindow;
    ++measure_.runs;
    const std::size_t n = std::min<std::uint64_t>(measure_.runs, kWindow);
    // Summed afresh each time: a running sum would drift over hours of frames.
    sum_ = std::accumulate(values_.begin(), values_.begin() + static_cast<std::ptrdiff_t>(n), 0.0);
    measure_.last_ms = ms;
    measure_.average_ms = sum_ / static_cast<double>(n);
}

}  // namespace irisel::profiling
