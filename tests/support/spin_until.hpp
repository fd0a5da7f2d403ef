#pragma once
// Waiting on the Qt event loop: events are processed until a condition holds or the time is up
// (stretched for loaded machines, deadline.hpp), or for a fixed time.
#include "support/deadline.hpp"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <chrono>
#include <functional>

namespace test_support {

inline bool spin_until(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(60)) {
    const auto deadline = stretched(limit);
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > deadline.count()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Runs the event loop for `time`, for checks that something does not happen.
inline void spin_for(std::chrono::milliseconds time) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < time.count()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

}  // namespace test_support
