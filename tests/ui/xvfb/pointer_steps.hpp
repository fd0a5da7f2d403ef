#pragma once
// Steps of a whole-window test that drives another process's window through X11: a paced click
// and waiting until the screen stops changing.
#include "ui/x_display.hpp"
#include "ui/xvfb/child_window.hpp"

#include <QImage>

#include <chrono>
#include <thread>

namespace vantrel::tests {

// A left click at (x, y) with short pauses, so that a busy program sees move, press and release
// as separate events.
inline void click_at(XDisplay& display, int x, int y) {
    using namespace std::chrono_literals;
    display.move_pointer(x, y);
    std::this_thread::sleep_for(60ms);
    display.press_button(1);
    std::this_thread::sleep_for(40ms);
    display.release_button(1);
    std::this_thread::sleep_for(60ms);
}

// The screen once it has stopped changing: two shots 400 ms apart are equal (20 s at most).
inline QImage settled_screen(XDisplay& display) {
    using namespace std::chrono_literals;
    QImage shot;
    eventually([&] {
        const QImage a = display.screenshot();
        std::this_thread::sleep_for(400ms);
        shot = display.screenshot();
        return !shot.isNull() && a == shot;
    }, 20s);
    return shot;
}

// The screen once it has changed from `before` (within 10 s) and stopped changing again.
inline QImage screen_after_change(XDisplay& display, const QImage& before) {
    using namespace std::chrono_literals;
    eventually([&] { return display.screenshot() != before; }, 10s);
    return settled_screen(display);
}

}  // namespace vantrel::tests
