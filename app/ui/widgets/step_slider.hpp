#pragma once
// The stepped slider of the settings rows: a track with one tick per option, a thumb that snaps
// to the ticks while dragged, and the option chosen when the button is let go.
#include <optional>

namespace vantrel::ui::widgets {

struct StepSlider {
    double width = 0;      // the whole control, value label included
    int option_count = 0;

    // At least two steps, so the step spacing never divides by zero.
    int step_count() const;
    // The track leaves 8 px at its left end and the 64 px value column plus 8 px at its right.
    double track_length() const { return width - 80; }
    double step_x(int step) const;
    // The step nearest to the pointer's x (halves round up), within the steps.
    int step_at(double pointer_x) const;
    // What a release at `pointer_x` reports while the host holds `value`: the step under the
    // pointer, kept within the options; nothing for the current step or without options.
    std::optional<int> chosen_on_release(double pointer_x, int value) const;
};

}  // namespace vantrel::ui::widgets
