#pragma once
// Waiting on the Qt event loop: events are processed until a condition holds or the time is up.
#include <QCoreApplication>
#include <QElapsedTimer>

#include <chrono>
#include <functional>

namespace test_support {

inline bool spin_until(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(60)) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > limit.count()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

}  // namespace test_support
