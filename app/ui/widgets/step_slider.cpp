#include "app/ui/widgets/step_slider.hpp"

#include <algorithm>
#include <cmath>

namespace vantrel::ui::widgets {

namespace {
constexpr double track_start = 8;
}

int StepSlider::step_count() const { return std::max(option_count, 2); }

double StepSlider::step_x(int step) const {
    return track_start + step * track_length() / (step_count() - 1);
}

int StepSlider::step_at(double pointer_x) const {
    const double length = track_length();
    const int last = step_count() - 1;
    if (!(length > 0)) return 0;
    const double step = std::round((pointer_x - track_start) / length * last);
    return static_cast<int>(std::clamp(step, 0.0, static_cast<double>(last)));
}

std::optional<int> StepSlider::chosen_on_release(double pointer_x, int value) const {
    // With a single option the layout still has two steps; the right one stands for no option.
    if (option_count <= 0) return std::nullopt;
    const int step = std::min(step_at(pointer_x), option_count - 1);
    if (step == value) return std::nullopt;
    return step;
}

}  // namespace vantrel::ui::widgets
