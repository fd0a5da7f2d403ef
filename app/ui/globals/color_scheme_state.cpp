/*
 * Keeps the two text colours in step with the scheme by recomputing both on each scheme change.
 */
#include "app/ui/globals/color_scheme_state.hpp"

namespace vantrel::ui::globals {

ColorSchemeState::ColorSchemeState(QObject* parent) : QObject(parent) {
    connect(this, &ColorSchemeState::scheme_changed, this, &ColorSchemeState::refresh_bindings);
    // Run once by hand, since connecting emits no signal.
    refresh_bindings();
}

void ColorSchemeState::refresh_bindings() {
    // Schemes 0 (none) and 1 count as dark.
    const bool dark = scheme_ < 2;
    bind_foreground(dark ? QColor(0xff, 0xff, 0xff) : QColor(0x00, 0x00, 0x00, 0xe6));
    bind_inverse_foreground(dark ? QColor(0x00, 0x00, 0x00) : QColor(0xff, 0xff, 0xff));
}

}  // namespace vantrel::ui::globals
