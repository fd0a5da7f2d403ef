#pragma once
// Colours and sizes of the title bar's window buttons and of the menu bar that follow state
// (window activity, the palette flag, the colour scheme, hover and press) instead of being fixed.
#include <cstdint>
#include <span>

namespace vantrel::ui::globals {

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 0xff;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

constexpr Rgba rgba(std::uint32_t rgb, std::uint8_t alpha = 0xff) {
    return Rgba{static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                static_cast<std::uint8_t>(rgb), alpha};
}

// In the order the title bar lays them out; also the position of each icon in the row's list.
enum class WindowButton : std::uint8_t { close = 0, minimise = 1, maximise = 2 };

Rgba window_button_colour(WindowButton button, bool window_active, bool alternate_palette);

// The destructive-action colour of the shared danger button.
Rgba danger_colour(bool alternate_palette);

// The values of the colour scheme the UI's theme reports.
enum class ColourScheme : int { none = 0, dark = 1, light = 2 };

// The menu bar's four scheme colours, numbered 0 to 3; dark when no scheme is set.
Rgba menu_bar_colour(int which, int scheme);

// 1 pressed (whatever the hover), 2 hovered, 0 otherwise.
int menu_title_state(bool pressed, bool hovered);

inline constexpr float window_button_size = 12;
inline constexpr float window_button_spacing = 8;
inline constexpr float window_button_row_minimum_width = 52;  // 3 × 12 + 2 × 8

// Each button counts at least 12 however narrow it is, plus the two gaps.
float window_button_row_preferred_width(std::span<const float> button_widths);

// Offset that centres a child in its parent.
float centred_offset(float parent_size, float child_size);

// The larger of the content size and the minimum; a minimum that is not a number is ignored.
float preferred_size(float content_size, float minimum);

}  // namespace vantrel::ui::globals
