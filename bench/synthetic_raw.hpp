/*
 * Builds a RawInput from nothing but a layout and a size, so equal arguments give equal frames and
 * timings can be compared between runs. The metadata is filled in first, because the sample loop
 * reads the filter pattern and the white balance back from it.
 */
#pragma once
// A synthetic RAW frame for the benchmarks: a smooth picture with fine texture and a few clipped
// highlights, as a Bayer or X-Trans sensor would see it.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/raw/raw_input.hpp"

namespace bench {

inline irisel::raw::RawInput synthetic_raw_frame(irisel::raw::SensorLayout layout, std::uint32_t width,
                                                 std::uint32_t height) {
    using irisel::raw::SensorLayout;
    irisel::raw::RawInput in;
    in.layout = layout;
    in.width = width;
    in.height = height;
    in.crop = {0, 0, width, height};
    in.valid_area = in.crop;
    in.black = {512, 512, 512};
    in.white = 16383;
    in.wb = {2.0f, 1.0f, 1.5f};
    in.color_matrix = {{{3.2404542f, -1.5371385f, -0.4985314f},
                        {-0.9692660f, 1.8760108f, 0.0415560f},
                        {0.0556434f, -0.2040259f, 1.0572252f}}};
    if (layout == SensorLayout::XTrans)
        in.cfa = {1, 1, 0, 1, 1, 2, 1, 1, 2, 1, 1, 0, 2, 0, 1, 0, 2, 1,
                  1, 1, 2, 1, 1, 0, 1, 1, 0, 1, 1, 2, 0, 2, 1, 2, 0, 1};
    else
        in.cfa = {0, 1, 1, 2};
    in.samples.resize(std::size_t{width} * height);
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            // Needs in.cfa to be set already.
            const int c = in.color_at(x, y);
            float level = 0.3f + 0.2f * std::sin(x * 0.003f) * std::cos(y * 0.004f) + ((x * 7 + y * 13) % 17) * 0.004f;
            if ((x / 300 + y / 300) % 9 == 0) level *= 4.0f;
            // Dividing by the channel's gain makes white balancing restore level. In a bright
            // 300-pixel square, level 1.2 gives red 512 + 0.6 × 15871 ≈ 10035, while green passes
            // 16383 and clips.
            const float raw = 512.0f + level / in.wb[c] * (16383.0f - 512.0f);
            in.samples[std::size_t{y} * width + x] = static_cast<std::uint16_t>(std::min(raw, 16383.0f));
        }
    return in;
}

}  // namespace bench
