/*
 * Turns RAW samples into a linear RGBA image by averaging each colour over square bins instead of
 * demosaicing. Rows of bins are summed in parallel, and their maxima then decide which of them are
 * read again for near-maximum and clipped samples. Clipped bins are raised towards an estimate,
 * colours a bin never sampled are borrowed from its neighbours, and only then does the camera
 * matrix mix the channels. After mixing, a clipped or absent colour would already have tainted the
 * other two.
 */
#include "engine/raw/binning.hpp"

#include <algorithm>

#include <tbb/parallel_for.h>

#include "engine/raw/highlights/highlights.hpp"

namespace irisel::raw {
namespace {

using Rgb = std::array<float, 3>;
using Counts = std::array<std::uint64_t, 3>;

// The bins of one call: which samples each covers, of which colour, and their normalised values.
struct Bins {
    const RawInput& in;
    std::int64_t f;
    SensorRect crop;
    // Rounded up, so samples left over at the right and bottom edges get narrower bins of their
    // own: a crop 10 wide with factor 4 gives 3 columns covering 4, 4 and 2 samples.
    std::int64_t columns, rows;
    std::array<std::uint8_t, 36> pattern;
    // White-balanced value with white at 1, never negative: as color::normalise, with the
    // division taken once per colour.
    Rgb scale;

    Bins(const RawInput& input, std::int64_t factor)
        : in(input), f(factor), crop(input.crop), columns((input.crop.width + factor - 1) / factor),
          rows((input.crop.height + factor - 1) / factor), pattern(pattern_6x6(input)) {
        // The divisor must not be zero; develop_binned builds Bins only once validate has accepted
        // the input. With wb 2, black 1000 and white 11000 the scale is 0.0002, so a raw 6000
        // becomes 1.0.
        for (int c = 0; c < 3; ++c) scale[c] = in.wb[c] / (in.white - in.black[c]);
    }

    float normalised(int c, std::uint16_t v) const { return std::max(static_cast<float>(v) - in.black[c], 0.0f) * scale[c]; }
    // Sensor positions, not crop-relative ones, as the colour pattern is indexed by them; the last
    // bin stops at the crop's edge. With crop.x 10, width 10 and f 4, bin 2 covers 18 and 19.
    std::int64_t x0(std::int64_t i) const { return crop.x + f * i; }
    std::int64_t x1(std::int64_t i) const { return std::min<std::int64_t>(x0(i) + f, std::int64_t{crop.x} + crop.width); }
    std::int64_t y0(std::int64_t j) const { return crop.y + f * j; }
    std::int64_t y1(std::int64_t j) const { return std::min<std::int64_t>(y0(j) + f, std::int64_t{crop.y} + crop.height); }

    // fn(c, v) for every sample of bin (i, j).
    template <class F>
    void each(std::int64_t i, std::int64_t j, F&& fn) const {
        for (std::int64_t y = y0(j); y < y1(j); ++y) {
            const std::uint16_t* row = in.samples.data() + static_cast<std::size_t>(y) * in.width;
            if (in.layout == SensorLayout::Linear) {
                for (std::int64_t x = x0(i); x < x1(i); ++x)
                    for (int c = 0; c < 3; ++c) fn(c, row[x * 3 + c]);
                continue;
            }
            const std::uint8_t* colours = &pattern[static_cast<std::size_t>(y % 6) * 6];
            for (std::int64_t x = x0(i); x < x1(i); ++x) fn(colours[x % 6], row[x]);
        }
    }
};

// One row of bins: the sums of the normalised samples by colour, their counts and each colour's
// largest raw sample. Sensor rows are read once, left to right.
struct RowSums {
    std::vector<Rgb> sum;
    std::vector<std::array<std::uint32_t, 3>> count;
    std::array<std::uint16_t, 3> top{0, 0, 0};
};

// Walks the sensor rows of bin row j and adds to one bin after another, where calling Bins::each
// bin by bin would jump between rows. It writes no shared state, so many rows can be summed at
// once.
RowSums sum_row(const Bins& b, std::int64_t j) {
    RowSums out;
    out.sum.assign(static_cast<std::size_t>(b.columns), {0, 0, 0});
    out.count.assign(static_cast<std::size_t>(b.columns), {0, 0, 0});
    const RawInput& in = b.in;
    for (std::int64_t y = b.y0(j); y < b.y1(j); ++y) {
        const std::uint16_t* row = in.samples.data() + static_cast<std::size_t>(y) * in.width;
        const std::uint8_t* colours = &b.pattern[static_cast<std::size_t>(y % 6) * 6];
        const bool pairs = in.layout != SensorLayout::Linear && colours[0] == colours[2] && colours[2] == colours[4] &&
                           colours[1] == colours[3] && colours[3] == colours[5];
        for (std::int64_t i = 0; i < b.columns; ++i) {
            const std::int64_t x0 = b.x0(i), x1 = b.x1(i);
            if (pairs) {
                // Two colours taking turns (a Bayer row): each summed in registers.
                const int ca = colours[x0 % 2], cb = colours[(x0 + 1) % 2];
                float sa = 0, sb = 0;
                std::uint16_t ta = 0, tb = 0;
                std::int64_t x = x0;
                // Taken two at a time from x0, so ca stays with the even offsets whatever the
                // parity of x0; a bin of odd width leaves one last sample, which is ca again.
                for (; x + 1 < x1; x += 2) {
                    sa += b.normalised(ca, row[x]);
                    sb += b.normalised(cb, row[x + 1]);
                    ta = std::max(ta, row[x]);
                    tb = std::max(tb, row[x + 1]);
                }
                if (x < x1) {
                    sa += b.normalised(ca, row[x]);
                    ta = std::max(ta, row[x]);
                }
                // Derived from the width instead of counted: 5 samples give nb 2 and leave 3 for
                // ca. At factor 1 nb is 0, so cb gains nothing from this row.
                const auto nb = static_cast<std::uint32_t>((x1 - x0) / 2);
                out.sum[i][ca] += sa;
                out.count[i][ca] += static_cast<std::uint32_t>(x1 - x0) - nb;
                out.top[ca] = std::max(out.top[ca], ta);
                out.sum[i][cb] += sb;
                out.count[i][cb] += nb;
                out.top[cb] = std::max(out.top[cb], tb);
                continue;
            }
            auto& sum = out.sum[i];
            auto& count = out.count[i];
            if (in.layout == SensorLayout::Linear) {
                for (std::int64_t x = x0; x < x1; ++x)
                    for (int c = 0; c < 3; ++c) {
                        const std::uint16_t v = row[x * 3 + c];
                        sum[c] += b.normalised(c, v);
                        count[c] += 1;
                        out.top[c] = std::max(out.top[c], v);
                    }
                continue;
            }
            for (std::int64_t x = x0; x < x1; ++x) {
                const int c = colours[x % 6];
                sum[c] += b.normalised(c, row[x]);
                count[c] += 1;
                out.top[c] = std::max(out.top[c], row[x]);
            }
        }
    }
    return out;
}

// A bin with clipped samples: how many of each colour there are, and how many of them clip.
struct ClippedBin {
    std::int64_t i = 0;
    std::array<std::uint32_t, 3> clipped{0, 0, 0};
    std::array<std::uint32_t, 3> count{0, 0, 0};
};

}  // namespace

// One pass reads every sample: bin means, and each row of bins' largest raw samples. Only the rows
// of bins that reach near a colour's largest sample, or its clip level, are read again; the
// highlight ratio grid is built only when some sample clips.
std::expected<BinnedImage, RawError> develop_binned(const RawInput& in, std::uint32_t factor) {
    if (auto ok = in.validate(); !ok) return std::unexpected(ok.error());
    const auto rgb_cam = in.rgb_cam();
    if (!rgb_cam) return std::unexpected(RawError::invalid_frame("colour matrix is not invertible"));
    // A factor of 0 is treated as 1, as it would otherwise divide by zero in the column count.
    const Bins b(in, std::max<std::uint32_t>(factor, 1));
    const std::int64_t bw = b.columns, bh = b.rows;

    std::vector<Rgb> value(static_cast<std::size_t>(bw * bh));
    std::vector<std::array<std::uint8_t, 3>> missing(value.size());
    // char, not bool: a vector of bool packs its flags into shared words, and tasks writing
    // neighbouring rows would race.
    std::vector<char> row_missing(static_cast<std::size_t>(bh));
    std::vector<std::array<std::uint16_t, 3>> row_top(static_cast<std::size_t>(bh));
    std::vector<Counts> row_total(static_cast<std::size_t>(bh));
    tbb::parallel_for(std::int64_t{0}, bh, [&](std::int64_t j) {
        const RowSums sums = sum_row(b, j);
        row_top[j] = sums.top;
        Counts total{0, 0, 0};
        for (std::int64_t i = 0; i < bw; ++i) {
            auto& mean = value[static_cast<std::size_t>(j * bw + i)];
            auto& miss = missing[static_cast<std::size_t>(j * bw + i)];
            for (int c = 0; c < 3; ++c) {
                total[c] += sums.count[i][c];
                // A colour without samples gets 0 and a missing mark. At factor 1 on a mosaic each
                // bin holds a single sample, so two of its three colours end up here.
                if (sums.count[i][c] > 0) mean[c] = sums.sum[i][c] / static_cast<float>(sums.count[i][c]);
                else mean[c] = 0, miss[c] = 1, row_missing[j] = 1;
            }
        }
        row_total[j] = total;
    });

    // The clip levels, from the largest samples and the samples near them.
    Rgb maxv{0, 0, 0};
    Counts total{0, 0, 0};
    for (std::int64_t j = 0; j < bh; ++j)
        for (int c = 0; c < 3; ++c) {
            maxv[c] = std::max(maxv[c], static_cast<float>(row_top[j][c]));
            total[c] += row_total[j][c];
        }
    const auto threshold = highlights::near_threshold(in, maxv);
    std::vector<Counts> row_near(static_cast<std::size_t>(bh));
    tbb::parallel_for(std::int64_t{0}, bh, [&](std::int64_t j) {
        // If no colour's largest sample gets to its threshold, no sample in the row can, and
        // row_near keeps its zeros.
        if (row_top[j][0] < threshold[0] && row_top[j][1] < threshold[1] && row_top[j][2] < threshold[2]) return;
        Counts near{0, 0, 0};
        for (std::int64_t i = 0; i < bw; ++i) b.each(i, j, [&](int c, std::uint16_t v) { near[c] += v >= threshold[c]; });
        row_near[j] = near;
    });
    Counts near{0, 0, 0};
    for (const auto& n : row_near)
        for (int c = 0; c < 3; ++c) near[c] += n[c];
    const highlights::ClipFacts levels = highlights::clip_levels(in, maxv, near, total);
    const highlights::ClipLevels& clip = levels.clip;

    // The bins with clipped samples (a sample clips when its normalised value reaches the clip
    // level; one a raw step below the raw level never does).
    std::vector<std::vector<ClippedBin>> clipped_rows(static_cast<std::size_t>(bh));
    tbb::parallel_for(std::int64_t{0}, bh, [&](std::int64_t j) {
        bool reaches = false;
        // A clip level of 0 or less is reached by every sample of that colour, since normalised
        // never goes below 0. Otherwise one raw step is allowed for rounding: with a raw level of
        // 16000 a row topping out at 15999 is still read, one at 15998 is skipped.
        for (int c = 0; c < 3; ++c) reaches |= clip[c] <= 0.0f || static_cast<float>(row_top[j][c]) + 1.0f >= levels.raw[c];
        if (!reaches) return;
        for (std::int64_t i = 0; i < bw; ++i) {
            ClippedBin bin{i, {0, 0, 0}, {0, 0, 0}};
            b.each(i, j, [&](int c, std::uint16_t v) {
                bin.clipped[c] += b.normalised(c, v) >= clip[c];
                bin.count[c] += 1;
            });
            if (bin.clipped[0] || bin.clipped[1] || bin.clipped[2]) clipped_rows[j].push_back(bin);
        }
    });
    const bool any_clipped =
        std::any_of(clipped_rows.begin(), clipped_rows.end(), [](const auto& row) { return !row.empty(); });
    if (any_clipped) {
        // Only the grid is taken from the pair; the clip levels are those worked out above, so the
        // estimate and the clipped counts agree.
        Highlights hl{highlights::build_ratio_grid(in).first, clip};
        tbb::parallel_for(std::int64_t{0}, bh, [&](std::int64_t j) {
            for (const ClippedBin& bin : clipped_rows[j]) {
                auto& out = value[static_cast<std::size_t>(j * bw + bin.i)];
                // A copy, since out changes during the loop: each estimate must see the measured
                // means, not a colour that was already raised.
                const Rgb mean = out;
                std::array<bool, 3> is_clipped{bin.clipped[0] != 0, bin.clipped[1] != 0, bin.clipped[2] != 0};
                // The bin's centre in sensor coordinates, worked out in double before narrowing:
                // bin 2 at factor 4 with crop.x 10 gives 2.5 · 4 + 10 = 20.
                const float cxf = static_cast<float>((static_cast<double>(bin.i) + 0.5) * b.f + b.crop.x);
                const float cyf = static_cast<float>((static_cast<double>(j) + 0.5) * b.f + b.crop.y);
                for (int c = 0; c < 3; ++c) {
                    if (!is_clipped[c]) continue;
                    const float est = hl.estimate(c, mean, is_clipped, cxf, cyf);
                    const float share =
                        static_cast<float>(bin.clipped[c]) / static_cast<float>(std::max<std::uint32_t>(bin.count[c], 1));
                    // Only the clipped share moves towards the estimate, and never downwards: a
                    // mean of 0.8, an estimate of 1.2 and half the samples clipped give 0.8 + 0.5
                    // · 0.4 = 1.0.
                    out[c] = mean[c] + share * (std::max(est, mean[c]) - mean[c]);
                }
            }
        });
    }

    if (std::find(row_missing.begin(), row_missing.end(), 1) != row_missing.end()) {
        // Filled values never serve as sources, so read from a copy.
        const auto source = value;
        for (std::int64_t j = 0; j < bh; ++j)
            for (std::int64_t i = 0; i < bw; ++i)
                for (int c = 0; c < 3; ++c) {
                    if (!missing[j * bw + i][c]) continue;
                    float filled = 0;
                    // The 5 × 5 surroundings are used only if the 3 × 3 ones hold no measured
                    // value. For a red bin inside a Bayer photo at factor 1, green averages the
                    // four bins beside it and blue the four at its corners. With nothing in either
                    // reach the colour becomes 0.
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

    // The orientation is applied to the bin grid, not to the sensor: the map's rectangle starts at
    // 0, 0 and spans bw × bh, so it yields bin indices directly.
    const auto [ow, oh] = oriented_size(in.orientation, static_cast<std::uint32_t>(bw), static_cast<std::uint32_t>(bh));
    const OrientationMap map =
        orientation_map(in.orientation, SensorRect{0, 0, static_cast<std::uint32_t>(bw), static_cast<std::uint32_t>(bh)});
    BinnedImage image{ow, oh, std::vector<float>(std::size_t{ow} * oh * 4)};
    const Matrix3& m = *rgb_cam;
    tbb::parallel_for(std::uint32_t{0}, oh, [&](std::uint32_t dy) {
        for (std::uint32_t dx = 0; dx < ow; ++dx) {
            auto [sx, sy] = map.apply(dx, dy);
            const auto& v = value[static_cast<std::size_t>(sy * bw + sx)];
            // b is the blue value here and hides the Bins object of the same name. Only the camera
            // values are held at 0 or above; the matrix product may still turn out negative.
            const float r = std::max(v[0], 0.0f), g = std::max(v[1], 0.0f), b = std::max(v[2], 0.0f);
            float* px = &image.pixels[(std::size_t{dy} * ow + dx) * 4];
            for (int row = 0; row < 3; ++row) px[row] = m[row][0] * r + m[row][1] * g + m[row][2] * b;
            px[3] = 1.0f;
        }
    });
    return image;
}

}  // namespace irisel::raw
