#pragma once
// Synthetic sensor data for the RAW development tests.
#include <array>
#include <cstdint>
#include <functional>

#include "engine/raw/raw_input.hpp"

namespace irisel::raw::testing {

// XYZ to linear Rec.709: makes rgb_cam (nearly) the identity.
inline constexpr Matrix3 kRec709FromXyz{{
    {3.2404542f, -1.5371385f, -0.4985314f},
    {-0.9692660f, 1.8760108f, 0.0415560f},
    {0.0556434f, -0.2040259f, 1.0572252f},
}};

// G G R G G B / G G B G G R / B R G R B G / G G B G G R / G G R G G B / R B G B R G
inline constexpr std::array<std::uint8_t, 36> kXTrans{
    1, 1, 0, 1, 1, 2,  //
    1, 1, 2, 1, 1, 0,  //
    2, 0, 1, 0, 2, 1,  //
    1, 1, 2, 1, 1, 0,  //
    1, 1, 0, 1, 1, 2,  //
    0, 2, 1, 2, 0, 1,
};

inline std::array<std::uint8_t, 36> bayer(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d) {
    std::array<std::uint8_t, 36> p{};
    p[0] = a, p[1] = b, p[2] = c, p[3] = d;
    return p;
}

// A sensor filled by value(x, y, colour), crop and valid area the whole sensor.
inline RawInput make_input(SensorLayout layout, std::uint32_t width, std::uint32_t height,
                           const std::function<std::uint16_t(std::uint32_t, std::uint32_t, int)>& value,
                           std::array<std::uint8_t, 36> cfa = bayer(0, 1, 1, 2)) {
    RawInput in;
    in.layout = layout;
    in.width = width;
    in.height = height;
    in.crop = {0, 0, width, height};
    in.valid_area = in.crop;
    in.black = {512, 512, 512};
    in.white = 16383;
    in.wb = {2.0f, 1.0f, 1.5f};
    in.color_matrix = kRec709FromXyz;
    in.cfa = layout == SensorLayout::XTrans ? kXTrans : cfa;
    const int per = layout == SensorLayout::Linear ? 3 : 1;
    in.samples.resize(std::size_t{width} * height * per);
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::size_t i = std::size_t{y} * width + x;
            if (per == 3)
                for (int c = 0; c < 3; ++c) in.samples[i * 3 + c] = value(x, y, c);
            else
                in.samples[i] = value(x, y, in.color_at(x, y));
        }
    return in;
}

// The raw value whose normalised, white-balanced value is `level` for colour c.
inline std::uint16_t raw_for(const RawInput& in, int c, float level) {
    return static_cast<std::uint16_t>(in.black[c] + level / in.wb[c] * (in.white - in.black[c]) + 0.5f);
}

}  // namespace irisel::raw::testing
