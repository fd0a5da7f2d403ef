/*
 * Chooses colours for the window buttons and the menu bar and works out a few sizes for them. The
 * table lookups take a row by button or number, and the palette or scheme picks the colour within
 * it. Nothing is stored, so equal arguments give equal results.
 */
#include "app/ui/globals/chrome_colours.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace vantrel::ui::globals {

namespace {

constexpr Rgba inactive_button = rgba(0x3a3a33);

struct ButtonColours {
    Rgba normal;
    Rgba alternate;
};
// Indexed by WindowButton's numeric value, so the rows must keep that enum's order.
constexpr std::array<ButtonColours, 3> button_colours{{
    {rgba(0xff5f57), rgba(0xec6a5e)},  // close
    {rgba(0xfebc2e), rgba(0xf4bf4f)},  // minimise
    {rgba(0x28c840), rgba(0x61c554)},  // maximise
}};

struct SchemeColours {
    Rgba dark;
    Rgba light;
};
constexpr std::array<SchemeColours, 4> menu_bar_colours{{
    {rgba(0xffffff), rgba(0x000000, 0xe6)},
    {rgba(0xffffff, 0x0f), rgba(0x000000, 0x0a)},
    {rgba(0xffffff, 0x0a), rgba(0x000000, 0x0f)},
    {rgba(0xffffff, 0xc9), rgba(0x000000, 0x99)},
}};

}  // namespace

Rgba window_button_colour(WindowButton button, bool window_active, bool alternate_palette) {
    // An inactive window shows one colour for all buttons, whatever the palette.
    if (!window_active) return inactive_button;
    const ButtonColours& colours = button_colours.at(static_cast<std::size_t>(button));
    return alternate_palette ? colours.alternate : colours.normal;
}

Rgba danger_colour(bool alternate_palette) {
    return alternate_palette ? rgba(0xec6770) : rgba(0xff5c6c);
}

Rgba menu_bar_colour(int which, int scheme) {
    // Out-of-range numbers take the nearest row: -1 reads the first, 7 the last.
    const SchemeColours& colours = menu_bar_colours.at(static_cast<std::size_t>(std::clamp(which, 0, 3)));
    // Any scheme number other than light's gives the dark colour.
    return scheme == static_cast<int>(ColourScheme::light) ? colours.light : colours.dark;
}

int menu_title_state(bool pressed, bool hovered) {
    // Pressed wins when the title is also hovered.
    if (pressed) return 1;
    return hovered ? 2 : 0;
}

float window_button_row_preferred_width(std::span<const float> button_widths) {
    // Two gaps separate three buttons; a button narrower than window_button_size counts as that
    // size.
    float width = 2 * window_button_spacing;
    for (const float button : button_widths) width += std::max(button, window_button_size);
    return width;
}

float centred_offset(float parent_size, float child_size) { return (parent_size - child_size) / 2; }

float preferred_size(float content_size, float minimum) {
    // A NaN minimum means no lower limit.
    if (std::isnan(minimum)) return content_size;
    return std::max(content_size, minimum);
}

}  // namespace vantrel::ui::globals
