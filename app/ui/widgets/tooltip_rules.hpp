#pragma once
// When a tooltip area publishes its control's tooltip into the window's one tooltip record and
// when it takes it back: 500 ms after the pointer arrives, at once when the last tooltip hid
// under 1000 ms ago, hidden on leave or press. An area only ever hides its own tooltip.
#include "app/ui/widgets/ui_clock.hpp"

namespace vantrel::ui::widgets {

inline constexpr double tooltip_show_delay_ms = 500;
inline constexpr double tooltip_reshow_window_ms = 1000;
// The record's hide time before any tooltip has hidden: far enough back that the first tooltip
// waits the full delay.
inline constexpr double tooltip_never_hidden_ms = -10000;

struct WindowPoint {
    double x = 0;
    double y = 0;
};

// The window's one published tooltip, as an area reads and clears it.
class TooltipBoard {
public:
    virtual ~TooltipBoard() = default;
    virtual bool visible() const = 0;
    virtual WindowPoint anchor() const = 0;
    virtual double last_shown_at() const = 0;
    // Sets visible to false and records the hide time.
    virtual void withdraw(double now) = 0;
};

// The area's side: its texts, its place in the window and how it publishes.
class TooltipSource {
public:
    virtual ~TooltipSource() = default;
    virtual bool tooltip_empty() const = 0;
    // Read when the tooltip shows (the control may have moved while the delay ran).
    virtual WindowPoint window_position() const = 0;
    // Copies the texts, `position` and the anchor size into the board, then makes it visible.
    virtual void publish(WindowPoint position) = 0;
};

class TooltipRules {
public:
    TooltipRules(TooltipBoard& board, TooltipSource& source, UiClock& clock);
    ~TooltipRules();
    TooltipRules(const TooltipRules&) = delete;
    TooltipRules& operator=(const TooltipRules&) = delete;

    // Change handlers, run after the input changed.
    void hover_changed(bool has_hover);
    void pressed_changed(bool pressed);

    // The board shows this area's tooltip: visible, anchored at this area's window position.
    bool showing() const;
    bool waiting() const;

    // For an owner whose clock has gone first (engine teardown): forgets the pending delay
    // without touching the clock.
    void forget_clock() { delay_ = 0; }

private:
    void show();
    void hide();
    void stop_delay();
    void delay_fired();

    TooltipBoard& board_;
    TooltipSource& source_;
    UiClock& clock_;
    bool has_hover_ = false;
    bool pressed_ = false;
    UiClock::TimerId delay_ = 0;
};

}  // namespace vantrel::ui::widgets
