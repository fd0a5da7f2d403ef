/*
 * Works out a slider track's three stops from the colours in mixer_bands: the neighbouring bands
 * for hue, a fixed grey for saturation, and scaled copies of the band's own colour for luminance.
 */
#include "app/ui/develop/band_gradients.hpp"

#include <algorithm>
#include <cmath>

namespace vantrel::ui::develop {
namespace {

std::uint8_t scaled_channel(std::uint8_t channel, double factor) {
    // Rounded and capped while still a long, as the narrowing cast would wrap: 229 times 1.5
    // rounds to 344 and becomes 255.
    return static_cast<std::uint8_t>(std::clamp(std::lround(channel * factor), 0L, 255L));
}

}  // namespace

Rgb scaled_colour(Rgb colour, double factor) {
    return {scaled_channel(colour.r, factor), scaled_channel(colour.g, factor), scaled_channel(colour.b, factor)};
}

std::array<GradientStop, 3> band_gradient(MixerFamily family, int band) {
    constexpr int count = static_cast<int>(mixer_bands.size());
    if (band < 0 || band >= count) band = 0;
    const Rgb own = mixer_bands[static_cast<std::size_t>(band)].colour;
    switch (family) {
        case MixerFamily::hue: {
            // The bands form a ring: red's left neighbour is magenta.
            const Rgb previous = mixer_bands[static_cast<std::size_t>((band + count - 1) % count)].colour;
            // The remainder wraps band 7 to 0; adding count - 1 above takes band 0 to 7 without a
            // negative index.
            const Rgb next = mixer_bands[static_cast<std::size_t>((band + 1) % count)].colour;
            return {{{0, previous}, {0.5, own}, {1, next}}};
        }
        case MixerFamily::saturation: {
            const Rgb grey{0x8a, 0x8a, 0x8a};
            return {{{0, grey}, {0, grey}, {1, own}}};
        }
        case MixerFamily::luminance: {
            const Rgb dark = scaled_colour(own, 1 / 1.6);
            return {{{0, dark}, {0, dark}, {1, scaled_colour(own, 1.5)}}};
        }
    }
    return {};
}

}  // namespace vantrel::ui::develop
