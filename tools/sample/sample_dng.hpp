#pragma once
// The sample scene as a synthetic DNG: a 14-bit RGGB mosaic of its linear light with a little
// noise, with a colour matrix that makes the camera's colours linear sRGB and a neutral white
// balance. Shared by the sample writer and the RAW opening benchmark.
#include <algorithm>
#include <cmath>
#include <random>

#include "fixtures/dng_builder.hpp"
#include "scene.hpp"

namespace sample {

inline fixtures::DngSpec sample_dng_spec(int width, int height) {
    auto linear = [](double v) {
        v = std::clamp(v, 0.0, 1.0);
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    constexpr double black = 512, white = 16383;
    std::mt19937 random(11);
    std::normal_distribution<double> noise(0.0, 6.0);
    fixtures::DngSpec spec;
    spec.width = static_cast<std::uint32_t>(width);
    spec.height = static_cast<std::uint32_t>(height);
    spec.bits = 14;
    spec.rows_per_strip = 256;
    spec.black_level = fixtures::Field::short_({static_cast<std::uint16_t>(black)});
    spec.white_level = fixtures::Field::short_({static_cast<std::uint16_t>(white)});
    // XYZ to linear sRGB (D65): the camera sees linear sRGB.
    spec.color_matrix = {3.2406f, -1.5372f, -0.4986f, -0.9689f, 1.8758f, 0.0415f, 0.0557f, -0.2040f, 1.0570f};
    spec.as_shot_neutral = {{1, 1}, {1, 1}, {1, 1}};
    spec.model = "Sample DNG";
    spec.samples.resize(std::size_t(width) * height);
    const double aspect = double(width) / height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgb c = scene((x + 0.5) / width, (y + 0.5) / height, aspect);
            // RGGB: red at even rows and columns, blue at odd ones.
            const double v = (y % 2 == 0) ? (x % 2 == 0 ? c.r : c.g) : (x % 2 == 0 ? c.g : c.b);
            const double raw = black + linear(v) * 0.8 * (white - black) + noise(random);
            spec.samples[std::size_t(y) * width + x] = static_cast<std::uint16_t>(std::clamp(std::lround(raw), 0L, 16383L));
        }
    return spec;
}

}  // namespace sample
