/*
 * Passes hover and press changes from QML to the tooltip rules and carries out what the rules
 * decide on the engine's shared TooltipState. ready() ties the two together once an engine is
 * there; until then the setters only store values and emit their signals.
 */
#include "app/ui/widgets/tooltip_area.hpp"

#include "app/ui/globals/tooltip_state.hpp"
#include "app/ui/globals/ui_globals.hpp"
#include "app/ui/widgets/ui_clock_object.hpp"

#include <QQmlEngine>

namespace vantrel::ui::widgets {

TooltipArea::TooltipArea(QQuickItem* parent) : QQuickItem(parent) {}

TooltipArea::~TooltipArea() {
    // A null clock_ after setup means the clock object died first; the rules must drop their
    // reference to it before they are destroyed themselves.
    if (rules_ && !clock_) rules_->forget_clock();
}

void TooltipArea::componentComplete() {
    QQuickItem::componentComplete();
    ready();
}

// Called on completion and again by the hover and press setters, since either may come first.
// Without an engine it changes nothing and a later call tries again; once rules_ exists it returns
// at once, so the signals are connected a single time.
bool TooltipArea::ready() {
    if (rules_) return true;
    QQmlEngine* engine = qmlEngine(this);
    if (!engine) return false;
    state_ = &globals::UiGlobals::of(*engine).get<globals::TooltipState>();
    clock_ = &UiClockObject::of(*engine);
    // The private bases convert only inside the class, so the rules get their two views of this
    // object here.
    TooltipBoard& board = *this;
    TooltipSource& source = *this;
    rules_ = std::make_unique<TooltipRules>(board, source, clock_->clock());
    // The state is shared, so another area's tooltip also triggers this; the signal means "read
    // showing again", not that it has changed.
    const auto changed = [this] { emit showing_changed(); };
    connect(state_, &globals::TooltipState::visible_changed, this, changed);
    connect(state_, &globals::TooltipState::x_changed, this, changed);
    connect(state_, &globals::TooltipState::y_changed, this, changed);
    return true;
}

void TooltipArea::set_tooltip(const QString& value) {
    if (value == tooltip_) return;
    tooltip_ = value;
    emit tooltip_changed();
}

void TooltipArea::set_shortcut(const QString& value) {
    if (value == shortcut_) return;
    shortcut_ = value;
    emit shortcut_changed();
}

void TooltipArea::set_has_hover(bool value) {
    if (value == has_hover_) return;
    has_hover_ = value;
    emit has_hover_changed();
    if (!ready()) return;
    // The clock is ticked first because the rules work on that same clock.
    clock_->tick();
    rules_->hover_changed(value);
}

void TooltipArea::set_pressed(bool value) {
    if (value == pressed_) return;
    pressed_ = value;
    emit pressed_changed();
    if (!ready()) return;
    clock_->tick();
    rules_->pressed_changed(value);
}

void TooltipArea::set_anchor_width(double value) {
    if (value == anchor_width_) return;
    anchor_width_ = value;
    emit anchor_width_changed();
}

void TooltipArea::set_anchor_height(double value) {
    if (value == anchor_height_) return;
    anchor_height_ = value;
    emit anchor_height_changed();
}

// False before setup and after the shared state is gone.
bool TooltipArea::showing() const { return rules_ && state_ && rules_->showing(); }

bool TooltipArea::visible() const { return state_->visible(); }

WindowPoint TooltipArea::anchor() const { return {state_->x(), state_->y()}; }

double TooltipArea::last_shown_at() const { return state_->last_shown_at(); }

void TooltipArea::withdraw(double now) {
    // Text, position and size stay in the state; only visibility and the time change.
    state_->set_visible(false);
    state_->set_last_shown_at(now);
}

WindowPoint TooltipArea::window_position() const {
    // Scene coordinates, the same kind publish() stores as x and y and anchor() reads back.
    const QPointF p = mapToScene(QPointF(0, 0));
    return {p.x(), p.y()};
}

void TooltipArea::publish(WindowPoint position) {
    state_->set_text(tooltip_);
    state_->set_shortcut(shortcut_);
    state_->set_x(position.x);
    state_->set_y(position.y);
    state_->set_anchor_width(anchor_width_);
    state_->set_anchor_height(anchor_height_);
    // Set last, so whatever reacts to the card becoming visible finds the new text and position.
    state_->set_visible(true);
}

}  // namespace vantrel::ui::widgets
