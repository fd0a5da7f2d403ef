#pragma once
// Deadlines of tests that wait for something to happen. A deadline costs time only when what is
// awaited never comes, so every limit a test names is stretched for a fully loaded machine (two
// cores shared with other work run the window and the software GPU device many times slower):
// by VANTREL_TEST_DEADLINE_SCALE, 4 unless set (1 keeps the limits as written, so that a hang
// shows quickly while debugging).
#include <chrono>
#include <cstdlib>

namespace test_support {

inline double deadline_scale() {
    static const double scale = [] {
        const char* text = std::getenv("VANTREL_TEST_DEADLINE_SCALE");
        const double value = text ? std::atof(text) : 0;
        return value > 0 ? value : 4.0;
    }();
    return scale;
}

inline std::chrono::milliseconds stretched(std::chrono::milliseconds limit) {
    return std::chrono::milliseconds(static_cast<long long>(static_cast<double>(limit.count()) * deadline_scale()));
}

// For Qt's waits, which take milliseconds as an int.
inline int stretched_ms(int limit) { return static_cast<int>(stretched(std::chrono::milliseconds(limit)).count()); }

}  // namespace test_support
