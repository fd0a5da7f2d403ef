#pragma once
// Polls a condition until it holds or the time limit passes; the condition's last answer.
#include <chrono>
#include <thread>

namespace test_support {

template <class F>
bool eventually(F condition, std::chrono::milliseconds limit, std::chrono::milliseconds step = std::chrono::milliseconds(50)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) return true;
        std::this_thread::sleep_for(step);
    }
    return condition();
}

}  // namespace test_support
