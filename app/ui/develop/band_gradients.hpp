#pragma once
// The colour mixer's slider tracks: each band's gradient on the hue, saturation and luminance
// pages. Three stops each (a two-colour track repeats its first stop), left to right.
#include <array>
#include <cstdint>
#include <string_view>

namespace vantrel::ui::develop {

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    bool operator==(const Rgb&) const = default;
};

struct GradientStop {
    double position = 0;
    Rgb colour;
};

enum class MixerFamily { hue, saturation, luminance };

struct MixerBand {
    std::string_view label;
    std::string_view key;  // as in the band property names: mixer_<key>_<family>
    Rgb colour;
};

inline constexpr std::array<MixerBand, 8> mixer_bands{{
    {"Red", "red", {0xe5, 0x54, 0x4b}},
    {"Orange", "orange", {0xe8, 0x91, 0x3a}},
    {"Yellow", "yellow", {0xe3, 0xcf, 0x3c}},
    {"Green", "green", {0x5c, 0xb8, 0x5c}},
    {"Aqua", "aqua", {0x3f, 0xc4, 0xc4}},
    {"Blue", "blue", {0x4b, 0x7b, 0xe5}},
    {"Purple", "purple", {0x8f, 0x5b, 0xe0}},
    {"Magenta", "magenta", {0xd4, 0x54, 0xb8}},
}};

// The colour with every channel scaled (the HSV value scaled at the same hue and saturation),
// rounded to nearest and capped at 255.
Rgb scaled_colour(Rgb colour, double factor);
// The stops of band `band` (0…7) on a page; an unknown band gives the first.
std::array<GradientStop, 3> band_gradient(MixerFamily family, int band);

}  // namespace vantrel::ui::develop
