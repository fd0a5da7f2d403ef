#pragma once
// The last value and the mean of the last kWindow values.
#include <array>
#include <cstddef>

#include "engine/profiling/timing_record.hpp"

namespace irisel::profiling {

inline constexpr std::size_t kWindow = 60;

class RunningMeasure {
public:
    void add(double ms);
    const Measure& measure() const { return measure_; }

private:
    std::array<double, kWindow> values_{};
    std::size_t next_ = 0;
    double sum_ = 0;
    Measure measure_;
};

}  // namespace irisel::profiling
