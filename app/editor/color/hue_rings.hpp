#pragma once
// The colour shift's two hue strips: every hue of the circle once, the chosen range standing out
// in the first, where each hue goes in the second. The develop section and a mask's colour
// shift both draw them.
#include <QImage>

#include <array>
#include <cstdint>

namespace vantrel::image_develop::color_shift {

// 8-bit sRGB of an OKLab colour at the strips' lightness (0.72), each channel clamped.
std::array<std::uint8_t, 3> oklab_to_srgb8(double a, double b);

struct HueRings {
    QImage selection;  // 360 × 1, unselected hues a quarter visible
    QImage shifted;    // 360 × 1, opaque
};

// From the edit's hue centre (OKLab degrees), range and shift, all in degrees.
HueRings hue_rings(float hue_center, float hue_range, float hue_shift);

}  // namespace vantrel::image_develop::color_shift
