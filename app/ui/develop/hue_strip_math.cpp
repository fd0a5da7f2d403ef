/*
 * Converts pointer positions to hues and ranges, and hues back to positions on the same inset bar.
 * The pointer side goes through bar_fraction, which refuses a bar without room; the drawing side
 * goes through x_of. A press is judged against the positions strip_positions returns, so grabbing
 * follows what is drawn.
 */
#include "app/ui/develop/hue_strip_math.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace vantrel::ui::develop {

namespace {

std::optional<double> bar_fraction(double x, double width) {
    const double bar = width - 2 * hue_strip_inset;
    if (!(bar > 0) || !std::isfinite(x) || !std::isfinite(bar)) return std::nullopt;
    return std::clamp((x - hue_strip_inset) / bar, 0.0, 1.0);
}

double x_of(double hue, double width) {
    return hue_strip_inset + (width - 2 * hue_strip_inset) * hue / 360;
}

constexpr std::array<const char*, 12> color_names{"Red",   "Orange", "Yellow", "Lime",
                                                  "Green", "Teal",   "Cyan",   "Azure",
                                                  "Blue",  "Purple", "Magenta", "Pink"};

}  // namespace

double wrap_degrees(double a) { return a - std::floor(a / 360) * 360; }

std::optional<double> hue_from_x(double x, double width) {
    const auto t = bar_fraction(x, width);
    if (!t) return std::nullopt;
    // The right end rounds to 360, which fmod folds to 0.
    return std::fmod(std::round(*t * 360), 360.0);
}

std::optional<double> range_from_x(double x, double width, double hue) {
    const auto t = bar_fraction(x, width);
    if (!t || !std::isfinite(hue)) return std::nullopt;
    // The half turn added before wrapping yields the shorter way round: hue 10 with the pointer at
    // 350° gives 160, so a distance of 20 and a range of 40.
    const double w = wrap_degrees(*t * 360 - hue + 180);
    const double distance = std::abs(w - 180);
    return std::clamp(std::round(2 * distance / 5) * 5, hue_range_min, hue_range_max);
}

StripPositions strip_positions(double width, double hue, double range) {
    // The ends can swap sides: hue 10 with range 60 puts left at 340° and right at 40°.
    return {x_of(hue, width), x_of(wrap_degrees(hue - range / 2), width),
            x_of(wrap_degrees(hue + range / 2), width)};
}

StripPress strip_press(double x, double width, double hue, double range) {
    if (!bar_fraction(x, width) || !std::isfinite(hue) || !std::isfinite(range)) return {};
    const StripPositions at = strip_positions(width, hue, range);
    const double to_centre = std::abs(x - at.centre);
    const double to_end = std::min(std::abs(x - at.left), std::abs(x - at.right));
    StripPress press;
    // A tie goes to the centre. At width 374, hue 180 and range 15 the centre is at 187 and the
    // right end at 194.5: x 192 takes the end, x 189 keeps the centre.
    press.range_mode = to_end <= hue_strip_grab && to_centre > to_end;
    if (to_centre > hue_strip_grab && !press.range_mode) press.hue = hue_from_x(x, width);
    return press;
}

double handle_size(bool pressed, bool range_mode, bool active) {
    if (pressed && !range_mode) return 16;
    return active ? 14 : 12;
}

double marker_width(bool pressed, bool range_mode) { return pressed && range_mode ? 6 : 4; }

std::string color_shift_text(double hue, double range) {
    if (range >= 360) return "All colors";
    const long n = std::lround(std::isfinite(hue) ? hue / 30 : 0);
    long i = n % 12;
    // A negative hue leaves a negative remainder: -20 rounds to sector -1, which becomes 11, Pink.
    if (i < 0) i += 12;
    const long half = std::lround(std::isfinite(range) ? range * 0.5 : 0);
    return std::string(color_names[static_cast<std::size_t>(i)]) + " \u00b1 " + std::to_string(half) +
           "\u00b0";
}

}  // namespace vantrel::ui::develop
