#include "app/ui/widgets/tooltip_rules.hpp"

#include <cmath>

namespace vantrel::ui::widgets {

TooltipRules::TooltipRules(TooltipBoard& board, TooltipSource& source, UiClock& clock)
    : board_(board), source_(source), clock_(clock) {}

TooltipRules::~TooltipRules() { stop_delay(); }

bool TooltipRules::showing() const {
    if (!board_.visible()) return false;
    const WindowPoint here = source_.window_position();
    const WindowPoint shown = board_.anchor();
    return std::abs(shown.x - here.x) <= 1e-6 && std::abs(shown.y - here.y) <= 1e-6;
}

bool TooltipRules::waiting() const { return delay_ != 0 && clock_.timer_running(delay_); }

void TooltipRules::hover_changed(bool has_hover) {
    has_hover_ = has_hover;
    if (!has_hover || source_.tooltip_empty()) {
        hide();
        return;
    }
    // A tooltip still up counts as hidden now: Qt hands the next control its hover before the
    // previous one its leave, and the pointer moving on should still show the next tooltip at once.
    if (board_.visible() || clock_.now() - board_.last_shown_at() < tooltip_reshow_window_ms) {
        show();
        return;
    }
    stop_delay();
    delay_ = clock_.start_timer(tooltip_show_delay_ms, [this] { delay_fired(); });
}

void TooltipRules::pressed_changed(bool pressed) {
    pressed_ = pressed;
    if (pressed) hide();
}

void TooltipRules::delay_fired() {
    delay_ = 0;
    if (has_hover_ && !pressed_) show();
}

void TooltipRules::show() { source_.publish(source_.window_position()); }

void TooltipRules::hide() {
    stop_delay();
    if (showing()) board_.withdraw(clock_.now());
}

void TooltipRules::stop_delay() {
    if (delay_ != 0) clock_.stop_timer(delay_);
    delay_ = 0;
}

}  // namespace vantrel::ui::widgets
