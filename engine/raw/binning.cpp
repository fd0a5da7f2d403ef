#include "engine/raw/binning.hpp"

#include <algorithm>

#include <tbb/parallel_for.h>

#include "engine/raw/highlights/highlights.hpp"

namespace irisel::raw {

std::expected<BinnedImage, RawError> develop_binned(const RawInput& in, std::uint32_t factor) {
    if (auto ok = in.validate(); !ok) return std::unexpected(ok.error());
    const auto rgb_cam = in.rgb_cam();
    if (!rgb_cam) return std::unexpected(RawError::invalid_frame("colour matrix is not invertible"));
    const std::int64_t f = std::max<std::uint32_t>(factor, 1);
    auto [grid, clip] = highlights::build_ratio_grid(in);
    const Highlights hl{std::move(grid), clip};

    const SensorRect crop = in.crop;
    const std::int64_t bw = (crop.width + f - 1) / f, bh = (crop.height + f - 1) / f;
    std::vector<std::array<float, 3>> value(static_cast<std::size_t>(bw * bh));
    std::vector<std::array<std::uint8_t, 3>> missing(value.size());
    bool any_missing = false;
    std::vector<char> row_missing(bh);

    tbb::parallel_for(std::int64_t{0}, bh, [&](std::int64_t j) {
        const std::int64_t y0 = crop.y + f * j, y1 = std::min<std::int64_t>(y0 + f, std::int64_t{crop.y} + crop.height);
        for (std::int64_t i = 0; i < bw; ++i) {
            const std::int64_t x0 = crop.x + f * i,
                               x1 = std::min<std::int64_t>(x0 + f, std::int64_t{crop.x} + crop.width);
            std::array<float, 3> sum{0, 0, 0};
            std::array<std::uint32_t, 3> count{0, 0, 0}, clipped{0, 0, 0};
            for (std::int64_t y = y0; y < y1; ++y)
                for (std::int64_t x = x0; x < x1; ++x) {
                    const std::size_t at = static_cast<std::size_t>(y) * in.width + static_cast<std::size_t>(x);
                    auto add = [&](int c, std::uint16_t v) {
                        float n = color::normalise(v, c, in);
                        sum[c] += n;
                        count[c] += 1;
                        clipped[c] += n >= clip[c];
                    };
                    if (in.layout == SensorLayout::Linear)
                        for (int c = 0; c < 3; ++c) add(c, in.samples[at * 3 + c]);
                    else
                        add(in.color_at(x, y), in.samples[at]);
                }
            std::array<float, 3> mean{0, 0, 0};
            std::array<bool, 3> is_clipped{false, false, false};
            auto& miss = missing[static_cast<std::size_t>(j * bw + i)];
            for (int c = 0; c < 3; ++c) {
                if (count[c] > 0) mean[c] = sum[c] / static_cast<float>(count[c]);
                else miss[c] = 1, row_missing[j] = 1;
                is_clipped[c] = clipped[c] != 0;
            }
            const float cxf = static_cast<float>((static_cast<double>(i) + 0.5) * f + crop.x);
            const float cyf = static_cast<float>((static_cast<double>(j) + 0.5) * f + crop.y);
            auto& out = value[static_cast<std::size_t>(j * bw + i)];
            for (int c = 0; c < 3; ++c) {
                out[c] = mean[c];
                if (!is_clipped[c]) continue;
                float est = hl.estimate(c, mean, is_clipped, cxf, cyf);
                float share = static_cast<float>(clipped[c]) / static_cast<float>(std::max<std::uint32_t>(count[c], 1));
                out[c] = mean[c] + share * (std::max(est, mean[c]) - mean[c]);
            }
        }
    });
    for (char m : row_missing) any_missing |= m != 0;

    if (any_missing) {
        // Filled values never serve as sources, so read from a copy.
        const auto source = value;
        for (std::int64_t j = 0; j < bh; ++j)
            for (std::int64_t i = 0; i < bw; ++i)
                for (int c = 0; c < 3; ++c) {
                    if (!missing[j * bw + i][c]) continue;
                    float filled = 0;
                    for (int reach : {1, 2}) {
                        float s = 0;
                        int n = 0;
                        for (std::int64_t y = std::max<std::int64_t>(j - reach, 0); y <= std::min(j + reach, bh - 1); ++y)
                            for (std::int64_t x = std::max<std::int64_t>(i - reach, 0); x <= std::min(i + reach, bw - 1); ++x)
                                if (!missing[y * bw + x][c]) s += source[y * bw + x][c], ++n;
                        if (n > 0) {
                            filled = s / static_cast<float>(n);
                            break;
                        }
                    }
                    value[j * bw + i][c] = filled;
                }
    }

    const auto [ow, oh] = oriented_size(in.orientation, static_cast<std::uint32_t>(bw), static_cast<std::uint32_t>(bh));
    const OrientationMap map =
        orientation_map(in.orientation, SensorRect{0, 0, static_cast<std::uint32_t>(bw), static_cast<std::uint32_t>(bh)});
    BinnedImage image{ow, oh, std::vector<float>(std::size_t{ow} * oh * 4)};
    const Matrix3& m = *rgb_cam;
    tbb::parallel_for(std::uint32_t{0}, oh, [&](std::uint32_t dy) {
        for (std::uint32_t dx = 0; dx < ow; ++dx) {
            auto [sx, sy] = map.apply(dx, dy);
            const auto& v = value[static_cast<std::size_t>(sy * bw + sx)];
            const float r = std::max(v[0], 0.0f), g = std::max(v[1], 0.0f), b = std::max(v[2], 0.0f);
            float* px = &image.pixels[(std::size_t{dy} * ow + dx) * 4];
            for (int row = 0; row < 3; ++row) px[row] = m[row][0] * r + m[row][1] * g + m[row][2] * b;
            px[3] = 1.0f;
        }
    });
    return image;
}

}  // namespace irisel::raw
