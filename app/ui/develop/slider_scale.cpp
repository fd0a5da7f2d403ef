/*
 * Chooses a tick interval, derives the run of ticks that fit the range, and places them with
 * SliderModel::position, so ticks and marks line up with the thumb. An interval of 0 means no
 * ticks. Results pass through single precision on the way.
 */
#include "app/ui/develop/slider_scale.hpp"

#include "app/ui/develop/slider_model.hpp"

#include <algorithm>
#include <cmath>

namespace vantrel::ui::develop {

double tick_interval(double minimum, double maximum, double tick_step) {
    // A usable step from the host wins over the automatic choice.
    if (tick_step > 0 && std::isfinite(tick_step)) return static_cast<float>(tick_step);
    const double range = maximum - minimum;
    if (!(range > 0) || !std::isfinite(range)) return 0;
    const double r = range * 0.125;
    const double e = std::pow(10.0, std::floor(std::log10(r)));
    // The mantissa is compared in single precision: 0.75 / 0.1 must read as 7.5, not 7.4999...
    const float m = static_cast<float>(r / e);
    // For a range of 100, r is 12.5, e is 10 and m is 1.25, so the interval is 10.
    const double factor = m < 1.5f ? 1 : m < 2.25f ? 2 : m < 3.5f ? 2.5 : m < 7.5f ? 5 : 10;
    return static_cast<float>(e * factor);
}

TickRun tick_run(double minimum, double maximum, double tick_step, bool has_marks) {
    const double interval = tick_interval(minimum, maximum, tick_step);
    if (has_marks || !(interval > 0) || !std::isfinite(minimum) || !std::isfinite(maximum)) return {};
    // The 0.001 keeps a tick whose quotient lands just off a whole number. From -100 to 100 by 30
    // the first tick is -90 and the count 7.
    const double first = static_cast<float>(std::ceil(minimum / interval - 0.001) * interval);
    // Capping before the cast to int keeps a tiny interval from overflowing it.
    const double count = std::min(std::floor((maximum - first) / interval + 0.001) + 1, double(max_ticks));
    if (!std::isfinite(first) || !(count > 0)) return {first, interval, 0};
    return {first, interval, static_cast<int>(count)};
}

std::vector<double> tick_xs(double minimum, double maximum, double tick_step, bool has_marks, double width) {
    const TickRun run = tick_run(minimum, maximum, tick_step, has_marks);
    const SliderModel scale{.minimum = minimum, .maximum = maximum};
    std::vector<double> xs;
    xs.reserve(run.count);
    for (int i = 0; i < run.count; ++i) {
        // Multiplying by the index avoids the rounding error that repeated adding would build up.
        const double u = static_cast<float>(run.first + run.interval * i);
        xs.push_back(scale.position(u, width) - tick_half_width);
    }
    return xs;
}

MarkPlace mark_place(double value, double minimum, double maximum, double width) {
    const SliderModel scale{.minimum = minimum, .maximum = maximum};
    // A mark outside the range still gets an x, so callers must heed the flag.
    return {scale.position(value, width) - tick_half_width, minimum <= value && value <= maximum};
}

}  // namespace vantrel::ui::develop
