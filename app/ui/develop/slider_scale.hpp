#pragma once
// The scale under the develop slider's track: automatic ticks at a round interval of about an
// eighth of the range (or at the host's own interval), or the host's explicit marks.
#include <span>
#include <vector>

namespace vantrel::ui::develop {

inline constexpr int max_ticks = 80;
// A tick is 1.5 px wide, centred on its value.
inline constexpr double tick_half_width = 0.75;

// `tick_step` when positive; otherwise 1, 2, 2.5, 5 or 10 times the power of ten below an eighth
// of the range. 0 without a usable range.
double tick_interval(double minimum, double maximum, double tick_step);

struct TickRun {
    double first = 0;
    double interval = 0;
    int count = 0;
};
// The automatic ticks: from the first multiple of the interval at or above the minimum, at most
// 80 of them; none while the host gives marks.
TickRun tick_run(double minimum, double maximum, double tick_step, bool has_marks);

// The ticks' x on a slider `width` wide (their left edges).
std::vector<double> tick_xs(double minimum, double maximum, double tick_step, bool has_marks, double width);

// Left edge of the mark for `value`, and whether it shows (only inside the range).
struct MarkPlace {
    double x = 0;
    bool shown = false;
};
MarkPlace mark_place(double value, double minimum, double maximum, double width);

}  // namespace vantrel::ui::develop
