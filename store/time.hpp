#pragma once
#include <cstdint>

namespace vantrel_store {

// Milliseconds since the Unix epoch by the system clock; 0 when the clock reads earlier.
std::int64_t now_ms();

// For tests: while one lives, the clock reads `shift_ms` later (earlier when negative), as a
// clock set forward or back would.
class ClockShift {
public:
    explicit ClockShift(std::int64_t shift_ms);
    ~ClockShift();
    ClockShift(const ClockShift&) = delete;
    ClockShift& operator=(const ClockShift&) = delete;
};

}  // namespace vantrel_store
