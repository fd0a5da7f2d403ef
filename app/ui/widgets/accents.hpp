#pragma once
// The palette's accent and signal colours, each with its Display P3 twin, shown while the UI
// draws in Display P3. Values are 0xrrggbb, opaque; `accent_soft` is the accent at alpha 0.16.
#include <array>
#include <cstdint>
#include <string_view>

namespace vantrel::ui::widgets {

struct Accent {
    std::string_view name;  // the palette global's member
    std::uint32_t srgb;
    std::uint32_t display_p3;
};

inline constexpr double accent_soft_alpha = 0.16;

inline constexpr std::array<Accent, 12> opaque_accents{{
    {"accent", 0xeeb04f, 0xe5b360},
    {"accent_hover", 0xf5c26e, 0xedc47b},
    {"accent_pressed", 0xd6953a, 0xcc984c},
    {"blue", 0x4cc9f0, 0x70c6ec},
    {"close_red", 0xe81123, 0xd53230},
    {"red", 0xff5c6c, 0xec6770},
    {"red_light", 0xff8a96, 0xf09098},
    {"green", 0x3ddc97, 0x71d99c},
    {"signal_red", 0xff5f57, 0xec6a5e},
    {"signal_yellow", 0xfebc2e, 0xf4bf4f},
    {"signal_green", 0x28c840, 0x61c554},
    {"orange", 0xffb84d, 0xecb75c},
}};

inline constexpr std::uint32_t accent_of(const Accent& a, bool display_p3) {
    return display_p3 ? a.display_p3 : a.srgb;
}

}  // namespace vantrel::ui::widgets
