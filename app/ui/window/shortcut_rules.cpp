/*
 * Works on its arguments alone: the two focus functions end in `saturate`, which makes their
 * floating-point result an int, while the two brush functions clamp in float.
 */
#include "app/ui/window/shortcut_rules.hpp"

#include <cmath>
#include <cstdint>
#include <limits>

namespace vantrel::ui::window {
namespace {

// Casting a double outside the int range is undefined, so NaN and both ends are dealt with before
// the cast.
int saturate(double value) {
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

}  // namespace

// The 64-bit sum keeps INT_MAX + 1 from overflowing; it then saturates to INT_MAX.
int step_target(int focus_index, int delta) {
    return saturate(static_cast<double>(static_cast<std::int64_t>(focus_index) + delta));
}

int move_rows_target(int photo_count, int focus_index, int columns, int delta) {
    // min before max, as written: with no photos the upper bound (-1) lies below the lower one
    // (0) and the lower one wins. std::clamp would be undefined there.
    const float last = static_cast<float>(photo_count) - 1.0f;
    // With 10 photos, focus 7 and 4 columns, delta 1 wants 11 and is held to 9; delta -1 gives 3.
    const float wanted = static_cast<float>(focus_index) + static_cast<float>(columns) * static_cast<float>(delta);
    float target = wanted < last ? wanted : last;
    target = target > 0.0f ? target : 0.0f;
    return saturate(std::trunc(static_cast<double>(target)));
}

float scaled_brush_size(float size, float factor) {
    const double scaled = static_cast<double>(size) * static_cast<double>(factor);
    float out = static_cast<float>(std::round(scaled * 100.0) / 100.0);
    if (out > 250.0f) out = 250.0f;
    if (out < 2.0f) out = 2.0f;
    return out;
}

float stepped_brush_hardness(float hardness, float step) {
    float out = hardness + step;
    if (out > 100.0f) out = 100.0f;
    if (out < 0.0f) out = 0.0f;
    return out;
}

}  // namespace vantrel::ui::window
