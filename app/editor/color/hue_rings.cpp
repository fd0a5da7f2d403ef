/*
 * Walks the OKLab hue circle once, a pixel per degree, and turns each hue into sRGB at a fixed
 * lightness and chroma. One weight per pixel, full near the chosen centre and fading smoothly to
 * nothing, drives both strips: it sets the opacity in the first and the share of the shift in the
 * second.
 */
#include "app/editor/color/hue_rings.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vantrel::image_develop::color_shift {
namespace {

constexpr double kDegree = 0.017453292;
constexpr double kChroma = 0.13;

std::uint8_t encode(double linear) {
    const double c = std::clamp(linear, 0.0, 1.0);
    const double v = c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
    return static_cast<std::uint8_t>(std::clamp(std::round(v * 255), 0.0, 255.0));
}

}  // namespace

std::array<std::uint8_t, 3> oklab_to_srgb8(double a, double b) {
    constexpr double lightness = 0.72;
    const double l = std::pow(lightness + 0.3963378 * a + 0.21580376 * b, 3);
    const double m = std::pow(lightness - 0.10556135 * a - 0.06385417 * b, 3);
    const double s = std::pow(lightness - 0.08948418 * a - 1.2914855 * b, 3);
    return {encode(4.0767417 * l - 3.3077116 * m + 0.23096993 * s),
            encode(-1.268438 * l + 2.6097574 * m - 0.34131938 * s),
            encode(-0.0041960863 * l - 0.7034186 * m + 1.7076147 * s)};
}

HueRings hue_rings(float hue_center, float hue_range, float hue_shift) {
    const double center = hue_center * kDegree;
    const double range = hue_range * kDegree;
    const double shift = hue_shift * kDegree;
    // Full weight reaches a quarter of the range to either side, and the fade takes the next
    // quarter. For a range of 60° that is 15° and 15°: a hue 22.5° from the centre gets weight
    // 0.5, one 30° away gets 0.
    const double q = range * 0.5 * 0.5;
    const double m = range * 0.5 - q;
    constexpr double pi = std::numbers::pi;

    HueRings rings{QImage(360, 1, QImage::Format_RGBA8888), QImage(360, 1, QImage::Format_RGBA8888)};
    std::uint8_t* selection = rings.selection.scanLine(0);
    std::uint8_t* shifted = rings.shifted.scanLine(0);
    for (int i = 0; i < 360; ++i) {
        const double angle = ((i + 0.5) * 360.0 / 360.0 + 29) * kDegree;
        double w = 1;
        // A full circle skips the fade, which would otherwise start 90° from the centre.
        if (!(range >= 6.2830853)) {
            // Wrapped to the short way round: 388.5° against a centre of 30° is 1.5° away, not
            // 358.5°.
            const double delta = angle - center;
            const double d = std::abs(delta - 2 * pi * std::floor((delta + pi) / (2 * pi)));
            // A zero-wide range selects nothing but its centre.
            const double l = m > 0 ? std::clamp((d - q) / m, 0.0, 1.0) : (d > q ? 1.0 : 0.0);
            w = 1 - (3 - 2 * l) * l * l;
        }
        const auto colour = oklab_to_srgb8(kChroma * std::cos(angle), kChroma * std::sin(angle));
        std::copy(colour.begin(), colour.end(), selection + i * 4);
        selection[i * 4 + 3] = static_cast<std::uint8_t>(std::clamp(std::round((w * 0.75 + 0.25) * 255), 0.0, 255.0));
        const double moved = w * shift + angle;
        const auto to = oklab_to_srgb8(kChroma * std::cos(moved), kChroma * std::sin(moved));
        std::copy(to.begin(), to.end(), shifted + i * 4);
        shifted[i * 4 + 3] = 255;
    }
    return rings;
}

}  // namespace vantrel::image_develop::color_shift
