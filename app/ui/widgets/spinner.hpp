#pragma once
// The busy indicator's turn: one clockwise revolution every 800 ms of the UI clock, so every
// spinner on screen shows the same angle.
#include <cmath>

namespace vantrel::ui::widgets {

inline constexpr double spinner_period_ms = 800;

inline double spinner_angle(double clock_ms) {
    return std::fmod(clock_ms, spinner_period_ms) * 360.0 / spinner_period_ms;
}

}  // namespace vantrel::ui::widgets
