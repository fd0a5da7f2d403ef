/*
 * Lets QML bindings reach the plain C++ chrome rules. Each colour call passes its arguments to the
 * free function of the same name and turns the Rgba result into a QColor. Nothing is stored
 * between calls, so a binding follows state through the arguments it passes.
 */
#include "app/ui/globals/chrome_rules.hpp"

#include "app/ui/globals/chrome_colours.hpp"

#include <algorithm>
#include <vector>

namespace vantrel::ui::globals {

namespace {

QColor to_qcolor(Rgba c) { return QColor(c.r, c.g, c.b, c.a); }

}  // namespace

QColor ChromeRules::window_button_colour(int button, bool window_active, bool alternate_palette) const {
    // Clamped before the cast so the enum holds a named button: -1 becomes close, 7 becomes
    // maximise.
    const auto which = static_cast<WindowButton>(std::clamp(button, 0, 2));
    // The globals:: prefix is needed, since the unqualified name would find this member instead.
    return to_qcolor(globals::window_button_colour(which, window_active, alternate_palette));
}

QColor ChromeRules::danger_colour(bool alternate_palette) const {
    return to_qcolor(globals::danger_colour(alternate_palette));
}

QColor ChromeRules::menu_bar_colour(int which, int scheme) const {
    return to_qcolor(globals::menu_bar_colour(which, scheme));
}

int ChromeRules::menu_title_state(bool pressed, bool hovered) const { return globals::menu_title_state(pressed, hovered); }

double ChromeRules::button_row_preferred_width(const QList<double>& button_widths) const {
    // QML supplies doubles while the rule takes a span of float, so the widths are narrowed into a
    // contiguous copy.
    std::vector<float> widths(button_widths.begin(), button_widths.end());
    return window_button_row_preferred_width(widths);
}

double ChromeRules::button_row_minimum_width() const { return window_button_row_minimum_width; }

}  // namespace vantrel::ui::globals
