#include "app/ui/globals/double_click_state.hpp"

#include <QElapsedTimer>

#include <cmath>
#include <memory>

namespace vantrel::ui::globals {

DoubleClickState::DoubleClickState(QObject* parent) : QObject(parent) {
    // Milliseconds since the global was made, like the animation clock of the window's scene.
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    clock_ = [timer] { return timer->elapsed(); };
}

bool DoubleClickState::is_double_click(int code, double x, double y) {
    if (code == 0) return false;
    const qint64 now = clock_();
    const bool double_click = now - last_click_at_ < 500 && std::abs(x - last_click_x_) < 24 &&
                              std::abs(y - last_click_y_) < 24;
    set_last_click_at(double_click ? 0 : now);
    set_last_click_x(x);
    set_last_click_y(y);
    return double_click;
}

}  // namespace vantrel::ui::globals
