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

    // White-balanced value with white at 1, never negative: as color::normalise, with the
    // division taken once per colour.
    std::array<float, 3> scale{};
    for (int c = 0; c < 3; ++c) scale[c] = in.wb[c] / (in.white - in.black[c]);
    const auto pattern = pattern_6x6(in);

    tbb::parallel_for(std::int64_t{0}, bh, [&](std::int64_t j) {
        const std::int64_t y0 = crop.y + f * j, y1 = std::min<std::int64_t>(y0 + f, std::int64_t{crop.y} + crop.height);
        // The sums of one row of bins, filled sensor row by sensor row.
        std::vector<std::array<float, 3>> sums(static_cast<std::size_t>(bw), {0, 0, 0});
        std::vector<std::array<std::uint32_t, 3>> counts(static_cast<std::size_t>(bw), {0, 0, 0});
        std::vector<std::array<std::uint32_t, 3>> clips(static_cast<std::size_t>(bw), {0, 0, 0});
        for (std::int64_t y = y0; y < y1; ++y) {
            const std::uint16_t* row = in.samples.data() + static_cast<std::size_t>(y) * in.width;
            if (in.layout == SensorLayout::Linear) {
                for (std::int64_t i = 0; i < bw; ++i) {
                    const std::int64_t x0 = crop.x + f * i, x1 = std::min<std::int64_t>(x0 + f, std::int64_t{crop.x} + crop.width);
                    for (std::int64_t x = x0; x < x1; ++x)
                        for (int c = 0; c < 3; ++c) {
                            const float n = std::max(static_cast<float>(row[x * 3 + c]) - in.black[c], 0.0f) * scale[c];
                            sums[i][c] += n;
                            counts[i][c] += 1;
                            clips[i][c] += n >= clip[c];
                        }
                }
                continue;
            }
            // The colours of this row repeat within six samples.
            const std::uint8_t* colours = &pattern[static_cast<std::size_t>(y % 6) * 6];
            std::int64_t place = crop.x % 6;
            if (colours[0] == colours[2] && colours[2] == colours[4] && colours[1] == colours[3] && colours[3] == colours[5]) {
                // Two colours taking turns (a Bayer row): each summed in registers.
                for (std::int64_t i = 0; i < bw; ++i) {
                    const std::int64_t x0 = crop.x + f * i, x1 = std::min<std::int64_t>(x0 + f, std::int64_t{crop.x} + crop.width);
                    const int a = colours[x0 % 2], b = colours[(x0 + 1) % 2];
                    const float black_a = in.black[a], scale_a = scale[a], clip_a = clip[a];
                    const float black_b = in.black[b], scale_b = scale[b], clip_b = clip[b];
                    float sum_a = 0, sum_b = 0;
                    std::uint32_t clipped_a = 0, clipped_b = 0;
                    std::int64_t x = x0;
                    for (; x + 1 < x1; x += 2) {
                        const float na = std::max(static_cast<float>(row[x]) - black_a, 0.0f) * scale_a;
                        const float nb = std::max(static_cast<float>(row[x + 1]) - black_b, 0.0f) * scale_b;
                        sum_a += na;
                        sum_b += nb;
                        clipped_a += na >= clip_a;
                        clipped_b += nb >= clip_b;
                    }
                    if (x < x1) {
                        const float na = std::max(static_cast<float>(row[x]) - black_a, 0.0f) * scale_a;
                        sum_a += na;
                        clipped_a += na >= clip_a;
                    }
                    const auto n_b = static_cast<std::uint32_t>((x1 - x0) / 2);
                    const auto n_a = static_cast<std::uint32_t>(x1 - x0) - n_b;
                    sums[i][a] += sum_a;
                    counts[i][a] += n_a;
                    clips[i][a] += clipped_a;
                    sums[i][b] += sum_b;
                    counts[i][b] += n_b;
                    clips[i][b] += clipped_b;
                }
                continue;
            }
            for (std::int64_t i = 0; i < bw; ++i) {
                const std::int64_t x0 = crop.x + f * i, x1 = std::min<std::int64_t>(x0 + f, std::int64_t{crop.x} + crop.width);
                auto& sum = sums[i];
                auto& count = counts[i];
                auto& clipped = clips[i];
                for (std::int64_t x = x0; x < x1; ++x) {
                    const int c = colours[place];
                    place = place == 5 ? 0 : place + 1;
                    const float n = std::max(static_cast<float>(row[x]) - in.black[c], 0.0f) * scale[c];
                    sum[c] += n;
                    count[c] += 1;
                    clipped[c] += n >= clip[c];
                }
            }
        }
        for (std::int64_t i = 0; i < bw; ++i) {
            std::array<float, 3> mean{0, 0, 0};
            std::array<bool, 3> is_clipped{false, false, false};
            auto& miss = missing[static_cast<std::size_t>(j * bw + i)];
            for (int c = 0; c < 3; ++c) {
                if (counts[i][c] > 0) mean[c] = sums[i][c] / static_cast<float>(counts[i][c]);
                else miss[c] = 1, row_missing[j] = 1;
                is_clipped[c] = clips[i][c] != 0;
            }
            const float cxf = static_cast<float>((static_cast<double>(i) + 0.5) * f + crop.x);
            const float cyf = static_cast<float>((static_cast<double>(j) + 0.5) * f + crop.y);
            auto& out = value[static_cast<std::size_t>(j * bw + i)];
            for (int c = 0; c < 3; ++c) {
                out[c] = mean[c];
                if (!is_clipped[c]) continue;
                float est = hl.estimate(c, mean, is_clipped, cxf, cyf);
                float share = static_cast<float>(clips[i][c]) / static_cast<float>(std::max<std::uint32_t>(counts[i][c], 1));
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
