/*
 * Measures where each colour clips and how the colours relate near clipped areas, then estimates a
 * clipped colour from the two others. The measurement goes over the crop row by row in parallel:
 * largest samples, counts near them, clip levels, a flag per row, a mask of clipped pixels and
 * finally log2 ratios gathered per 64 × 64 cell. Each stage needs the finished result of the one
 * before. Cells with too few measurements are filled from their neighbours, and the estimate then
 * reads the grid bilinearly. Parallel tasks write to separate rows or cells, so no locks are
 * needed.
 */
#include "engine/raw/highlights/highlights.hpp"

#include <algorithm>
#include <cmath>

#include <tbb/parallel_for.h>

namespace irisel::raw::highlights {
namespace {

// Each sample of a crop pixel, as (colour, value): one for mosaics, three for linear data.
// `pattern` is the mosaic's 6 × 6 pattern; positions are never negative here.
template <class F>
void for_samples(const RawInput& in, const std::array<std::uint8_t, 36>& pattern, std::int64_t x, std::int64_t y,
                 F&& f) {
    // x and y are sensor positions, not crop positions: the index steps by the full sensor width,
    // and the pattern is looked up from the sensor's origin.
    const std::size_t i = static_cast<std::size_t>(y) * in.width + static_cast<std::size_t>(x);
    if (in.layout == SensorLayout::Linear) {
        for (int c = 0; c < 3; ++c) f(c, in.samples[i * 3 + c]);
    } else {
        f(pattern[static_cast<std::size_t>(y) % 6 * 6 + static_cast<std::size_t>(x) % 6], in.samples[i]);
    }
}

// The samples of crop pixels x0 .. x1 - 1 of row y, one after the other, and the colour of each
// by its place from the first: a period of six serves the mosaics (both repeat within six) and
// linear data (red, green, blue, red, ...).
struct RowSamples {
    // Points into the input's samples without owning them, so the input has to outlive the row.
    const std::uint16_t* samples;
    std::size_t count;
    std::array<std::uint8_t, 6> colour;
};

// Colours are taken from the sensor position of x0, so a crop may start anywhere in the pattern.
// With x0 = 4, place 3 reads pattern column (4 + 3) % 6 = 1. For linear data the count is three
// per pixel: 100 pixels give 300 samples.
RowSamples row_samples(const RawInput& in, const std::array<std::uint8_t, 36>& pattern, std::int64_t y, std::int64_t x0,
                       std::int64_t x1) {
    const std::size_t per = in.layout == SensorLayout::Linear ? 3 : 1;
    RowSamples row;
    row.samples = in.samples.data() + (static_cast<std::size_t>(y) * in.width + static_cast<std::size_t>(x0)) * per;
    row.count = static_cast<std::size_t>(x1 - x0) * per;
    for (std::size_t j = 0; j < 6; ++j)
        row.colour[j] = per == 3 ? static_cast<std::uint8_t>(j % 3)
                                 : pattern[static_cast<std::size_t>(y) % 6 * 6 + (static_cast<std::size_t>(x0) + j) % 6];
    return row;
}

// f(j, value) for each sample of the row, j its place modulo six; in runs of six where it can.
template <class F>
void by_place(const RowSamples& row, F&& f) {
    std::size_t i = 0;
    for (; i + 6 <= row.count; i += 6)
        for (std::size_t j = 0; j < 6; ++j) f(j, row.samples[i + j]);
    // The rest starts again at place 0 because i is a multiple of six here: 14 samples make two
    // full runs, then places 0 and 1. Samples are visited strictly in order, which the mask writer
    // relies on.
    for (std::size_t j = 0; i < row.count; ++i, ++j) f(j, row.samples[i]);
}

}  // namespace

// The state of a pair that was never measured: a ratio of 0 (equal colours) with a tiny weight.
// The weight is above zero because the estimate divides by the sum of two weights.
RatioCell RatioCell::fresh() {
    RatioCell cell;
    for (auto& row : cell.ratios) row.fill(0.0f);
    for (auto& row : cell.weights) row.fill(0.001f);
    return cell;
}

std::pair<float, float> RatioGrid::at(int c, int k, float x, float y) const {
    auto axis = [](float p, std::uint32_t origin, std::uint32_t n, int& i0, int& i1, float& t) {
        // Subtracting 0.5 puts whole numbers at cell centres. With origin 0, position 96 gives
        // 1.0, the centre of cell 1, and position 64 gives 0.5, halfway between cells 0 and 1.
        // Position 10 gives about -0.34, which the clamps below turn into cell 0 alone. Past the
        // last centre both indices name the last cell, so t no longer matters.
        float f = (p - static_cast<float>(origin)) / static_cast<float>(kCellSize) - 0.5f;
        i0 = std::min(std::max(static_cast<int>(std::floor(f)), 0), static_cast<int>(n) - 1);
        i1 = std::min(i0 + 1, static_cast<int>(n) - 1);
        t = std::clamp(f - static_cast<float>(i0), 0.0f, 1.0f);
    };
    int x0, x1, y0, y1;
    float tx, ty;
    axis(x, origin[0], columns, x0, x1, tx);
    axis(y, origin[1], rows, y0, y1, ty);
    auto cell = [&](int cx, int cy) -> const RatioCell& { return cells[static_cast<std::size_t>(cy) * columns + cx]; };
    auto mix = [&](auto member) {
        float a = member(cell(x0, y0)) * (1 - tx) + member(cell(x1, y0)) * tx;
        float b = member(cell(x0, y1)) * (1 - tx) + member(cell(x1, y1)) * tx;
        return a * (1 - ty) + b * ty;
    };
    return {mix([&](const RatioCell& r) { return r.ratios[c][k]; }),
            mix([&](const RatioCell& r) { return r.weights[c][k]; })};
}

// Turns the sums into mean ratios per cell. Each ordered colour pair is handled on its own, since
// a cell may have enough measurements for one pair and too few for another.
RatioGrid fill_grid_cells(std::array<std::uint32_t, 2> origin, std::uint32_t columns, std::uint32_t rows,
                          const std::vector<CellAccumulator>& cells) {
    CellAccumulator global;
    for (const auto& cell : cells)
        for (int c = 0; c < 3; ++c)
            for (int k = 0; k < 3; ++k) {
                global.sum[c][k] += cell.sum[c][k];
                global.count[c][k] += cell.count[c][k];
            }
    RatioGrid grid;
    grid.origin = origin;
    grid.columns = columns;
    grid.rows = rows;
    const std::size_t n = std::size_t{columns} * rows;
    grid.cells.assign(n, RatioCell::fresh());
    std::vector<char> filled(n), next_filled(n);
    std::vector<float> value(n), next_value(n);
    for (int c = 0; c < 3; ++c)
        for (int k = 0; k < 3; ++k) {
            // A pair without a single measurement keeps its fresh ratio and weight; this also
            // keeps the fallback below from dividing by zero.
            if (c == k || global.count[c][k] == 0) continue;
            for (std::size_t i = 0; i < n; ++i) {
                // Fewer than 32 measurements count as none here; they still enter the global mean.
                filled[i] = cells[i].count[c][k] >= 32;
                value[i] = filled[i] ? static_cast<float>(cells[i].sum[c][k] / cells[i].count[c][k]) : 0.0f;
            }
            // Grows the filled area by one ring of cells per round, each new cell taking the mean
            // of its filled neighbours among the eight around it. Reading the old arrays and
            // writing the next ones keeps the result independent of scan order. The loop ends
            // because every changing round fills at least one more cell.
            for (bool changed = true; changed;) {
                changed = false;
                next_filled = filled;
                next_value = value;
                for (std::uint32_t r = 0; r < rows; ++r)
                    for (std::uint32_t q = 0; q < columns; ++q) {
                        const std::size_t i = std::size_t{r} * columns + q;
                        if (filled[i]) continue;
                        double sum = 0;
                        int count = 0;
                        for (int dr = -1; dr <= 1; ++dr)
                            for (int dq = -1; dq <= 1; ++dq) {
                                std::int64_t rr = std::int64_t{r} + dr, qq = std::int64_t{q} + dq;
                                if (rr < 0 || qq < 0 || rr >= rows || qq >= columns) continue;
                                std::size_t j = static_cast<std::size_t>(rr) * columns + static_cast<std::size_t>(qq);
                                if (filled[j]) sum += value[j], ++count;
                            }
                        if (count > 0) {
                            next_filled[i] = 1;
                            next_value[i] = static_cast<float>(sum / count);
                            changed = true;
                        }
                    }
                filled.swap(next_filled);
                value.swap(next_value);
            }
            // Used just when no cell reached 32 measurements for this pair: from a single filled
            // cell, the rounds above reach the whole grid.
            const float fallback = static_cast<float>(global.sum[c][k] / global.count[c][k]);
            for (std::size_t i = 0; i < n; ++i) {
                grid.cells[i].ratios[c][k] = filled[i] ? value[i] : fallback;
                grid.cells[i].weights[c][k] = 1.0f;
            }
        }
    return grid;
}

std::array<std::uint16_t, 3> near_threshold(const RawInput& in, const std::array<float, 3>& maxv) {
    std::array<std::uint16_t, 3> threshold;
    for (int c = 0; c < 3; ++c) {
        // For a black level of 512 and a largest sample of 16383 this gives 16383 - 0.002 × 15871
        // = 16351.26, cut to 16351. The clamp keeps the conversion to 16 bits in range.
        float t = maxv[c] - 0.002f * (maxv[c] - in.black[c]);
        threshold[c] = static_cast<std::uint16_t>(std::clamp(t, 0.0f, 65535.0f));
    }
    return threshold;
}

ClipFacts clip_levels(const RawInput& in, const std::array<float, 3>& maxv, const std::array<std::uint64_t, 3>& near,
                      const std::array<std::uint64_t, 3>& total) {
    ClipFacts out;
    for (int c = 0; c < 3; ++c) {
        const float range = in.white - in.black[c];
        float saturation = maxv[c];
        // Either failure alone selects white: a largest sample below 90 % of the range, or too few
        // samples near it, as with a few hot pixels. The required count is 0.002 % of the colour's
        // samples but at least 16, so 10 million samples need 200.
        if (maxv[c] - in.black[c] < 0.9f * range ||
            static_cast<double>(near[c]) < std::max(0.00002 * static_cast<double>(total[c]), 16.0))
            saturation = in.white;
        // The clip level sits 1.3 % below saturation. With black 1000, white 16000 and a largest
        // sample of 10000, 9000 is below 13500, so white is used: the raw level is 1000 + 0.987 ×
        // 15000 = 15805 and the normalised one 0.987 × wb.
        out.clip[c] = in.wb[c] * 0.987f * (saturation - in.black[c]) / range;
        out.raw[c] = in.black[c] + 0.987f * (saturation - in.black[c]);
    }
    return out;
}

std::pair<RatioGrid, ClipLevels> build_ratio_grid(const RawInput& in) {
    const SensorRect crop = in.crop;
    const std::int64_t cx = crop.x, cy = crop.y, cw = crop.width, ch = crop.height;

    const auto pattern = pattern_6x6(in);
    // Per-colour maximum, then the samples near it.
    std::vector<std::array<std::uint16_t, 3>> row_max(ch);
    tbb::parallel_for(std::int64_t{0}, ch, [&](std::int64_t r) {
        const RowSamples row = row_samples(in, pattern, cy + r, cx, cx + cw);
        std::array<std::uint16_t, 6> by{};
        by_place(row, [&](std::size_t j, std::uint16_t v) { by[j] = std::max(by[j], v); });
        std::array<std::uint16_t, 3> m{0, 0, 0};
        // Several places can share a colour, so the six maxima are merged into three; in linear
        // data places 0 and 3 are both red.
        for (std::size_t j = 0; j < 6; ++j) m[row.colour[j]] = std::max(m[row.colour[j]], by[j]);
        row_max[r] = m;
    });
    std::array<float, 3> maxv{0, 0, 0};
    for (auto& m : row_max)
        for (int c = 0; c < 3; ++c) maxv[c] = std::max(maxv[c], static_cast<float>(m[c]));
    // The threshold depends on the maximum of the whole crop, which is why counting needs a second
    // walk over the samples.
    const std::array<std::uint16_t, 3> threshold = near_threshold(in, maxv);
    std::vector<std::array<std::uint64_t, 6>> row_counts(ch);
    tbb::parallel_for(std::int64_t{0}, ch, [&](std::int64_t r) {
        const RowSamples row = row_samples(in, pattern, cy + r, cx, cx + cw);
        std::array<std::uint16_t, 6> limit;
        for (std::size_t j = 0; j < 6; ++j) limit[j] = threshold[row.colour[j]];
        std::array<std::uint64_t, 6> near_by{}, total_by{};
        by_place(row, [&](std::size_t j, std::uint16_t v) {
            near_by[j] += v >= limit[j];
            total_by[j] += 1;
        });
        // Entries 0 to 2 hold the counts near the maximum, entries 3 to 5 the totals.
        std::array<std::uint64_t, 6> n{};
        for (std::size_t j = 0; j < 6; ++j) {
            n[row.colour[j]] += near_by[j];
            n[3 + row.colour[j]] += total_by[j];
        }
        row_counts[r] = n;
    });
    std::array<std::uint64_t, 3> near{}, total{};
    for (auto& n : row_counts)
        for (int c = 0; c < 3; ++c) near[c] += n[c], total[c] += n[3 + c];

    const ClipFacts levels = clip_levels(in, maxv, near, total);
    const ClipLevels clip = levels.clip;
    const std::array<float, 3> raw_clip = levels.raw;

    // A flag per row with a clipped sample; the clipped mask (bit c per crop pixel) only when
    // there is one.
    std::vector<std::uint8_t> row_flag(ch);
    tbb::parallel_for(std::int64_t{0}, ch, [&](std::int64_t r) {
        const RowSamples row = row_samples(in, pattern, cy + r, cx, cx + cw);
        std::array<float, 6> limit;
        for (std::size_t j = 0; j < 6; ++j) limit[j] = raw_clip[row.colour[j]];
        bool any = false;
        by_place(row, [&](std::size_t j, std::uint16_t v) { any |= static_cast<float>(v) >= limit[j]; });
        row_flag[r] = any;
    });
    // Without clipping there is nothing to measure: one fresh cell, with the grid's default size
    // of 1 × 1, answers every lookup.
    if (std::find(row_flag.begin(), row_flag.end(), 1) == row_flag.end()) {
        RatioGrid grid;
        grid.origin = {crop.x, crop.y};
        grid.cells = {RatioCell::fresh()};
        return {std::move(grid), clip};
    }
    std::vector<std::uint8_t> mask(static_cast<std::size_t>(cw * ch));
    tbb::parallel_for(std::int64_t{0}, ch, [&](std::int64_t r) {
        // Rows without a flag keep the zeros the mask was created with.
        if (!row_flag[r]) return;
        std::uint8_t* out = &mask[static_cast<std::size_t>(r * cw)];
        if (in.layout != SensorLayout::Linear) {
            const RowSamples row = row_samples(in, pattern, cy + r, cx, cx + cw);
            std::array<float, 6> limit;
            std::array<std::uint8_t, 6> bit;
            for (std::size_t j = 0; j < 6; ++j) {
                limit[j] = raw_clip[row.colour[j]];
                bit[j] = std::uint8_t(1u << row.colour[j]);
            }
            std::size_t i = 0;
            // A mosaic has one sample per pixel, so counting samples in order also counts crop
            // pixels.
            by_place(row, [&](std::size_t j, std::uint16_t v) { out[i++] = static_cast<float>(v) >= limit[j] ? bit[j] : 0; });
            return;
        }
        for (std::int64_t x = cx; x < cx + cw; ++x) {
            std::uint8_t bits = 0;
            for_samples(in, pattern, x, cy + r, [&](int c, std::uint16_t v) {
                if (static_cast<float>(v) >= raw_clip[c]) bits |= std::uint8_t(1u << c);
            });
            mask[r * cw + (x - cx)] = bits;
        }
    });
    // Rounded up, so a partly covered last cell still counts: a width of 100 gives 2 columns.
    const std::uint32_t columns = static_cast<std::uint32_t>((cw + kCellSize - 1) / kCellSize);
    const std::uint32_t rows = static_cast<std::uint32_t>((ch + kCellSize - 1) / kCellSize);
    std::vector<CellAccumulator> cells(std::size_t{columns} * rows);

    // Normalised values by colour and sample, for the neighbourhoods below.
    std::vector<float> normalised(3 * std::size_t{65536});
    // The table has an entry for each possible 16-bit sample, so lookups need no range check.
    tbb::parallel_for(0, 3, [&](int c) {
        for (std::uint32_t v = 0; v < 65536; ++v)
            normalised[std::size_t(c) * 65536 + v] = color::normalise(static_cast<std::uint16_t>(v), c, in);
    });
    auto normalise = [&](std::uint16_t v, int c) { return normalised[std::size_t(c) * 65536 + v]; };

    // One task per row of cells, writing to the cells of that row alone. The outermost crop rows
    // are left out so that the 3 × 3 neighbourhood stays inside the mask: a height of 100 gives
    // rows 1 to 63 and 64 to 98, counted from the crop's top.
    tbb::parallel_for(std::uint32_t{0}, rows, [&](std::uint32_t gr) {
        const std::int64_t y0 = std::max<std::int64_t>(cy + 64 * gr, cy + 1);
        const std::int64_t y1 = std::min<std::int64_t>(cy + 64 * gr + 64, cy + ch - 1);
        std::vector<std::uint8_t> column(static_cast<std::size_t>(cw));  // the mask of three rows, by column
        for (std::int64_t y = y0; y < y1; ++y) {
            const std::int64_t ly = y - cy;
            if (!row_flag[ly - 1] && !row_flag[ly] && !row_flag[ly + 1]) continue;
            const std::uint8_t* above = &mask[static_cast<std::size_t>((ly - 1) * cw)];
            const std::uint8_t* own_row = above + cw;
            const std::uint8_t* below = own_row + cw;
            for (std::int64_t i = 0; i < cw; ++i) column[i] = above[i] | own_row[i] | below[i];
            // Mosaic rows y - 1, y, y + 1 and their colours, for the neighbourhoods.
            const std::uint16_t* sample_rows[3];
            const std::uint8_t* colour_rows[3];
            for (int d = 0; d < 3; ++d) {
                sample_rows[d] = in.samples.data() + static_cast<std::size_t>(y + d - 1) * in.width;
                colour_rows[d] = &pattern[static_cast<std::size_t>(y + d - 1) % 6 * 6];
            }
            const bool mosaic = in.layout != SensorLayout::Linear;
            for (std::int64_t x = cx + 1; x < cx + cw - 1; ++x) {
                const std::int64_t lx = x - cx;
                // The colours clipped anywhere in the 3 × 3 neighbourhood. Zero means the pixel is
                // not next to a clipped area and adds nothing.
                const std::uint8_t w = column[lx - 1] | column[lx] | column[lx + 1];
                if (w == 0) continue;
                auto& cell = cells[std::size_t{gr} * columns + static_cast<std::size_t>(lx / 64)];
                const std::uint8_t own = own_row[lx];
                for_samples(in, pattern, x, y, [&](int a, std::uint16_t v) {
                    // A clipped sample has lost its true value, so it cannot serve as the
                    // numerator of a ratio. In linear data the pixel's other colours may still be
                    // measured.
                    if (own & (1u << a)) return;
                    const float e = normalise(v, a);
                    // Keeps to bright samples, those of at least 60 % of their colour's clip
                    // level, which are closest to the values to be estimated.
                    if (e < 0.6f * clip[a]) return;
                    std::array<float, 3> sum{0, 0, 0}, lo{INFINITY, INFINITY, INFINITY}, hi{0, 0, 0};
                    std::array<int, 3> count{0, 0, 0};
                    auto add = [&](int k, std::uint16_t s) {
                        float n = normalise(s, k);
                        sum[k] += n;
                        count[k] += 1;
                        lo[k] = std::min(lo[k], n);
                        hi[k] = std::max(hi[k], n);
                    };
                    if (mosaic) {
                        const std::size_t places[3] = {static_cast<std::size_t>(x - 1) % 6,
                                                       static_cast<std::size_t>(x) % 6,
                                                       static_cast<std::size_t>(x + 1) % 6};
                        for (int d = 0; d < 3; ++d)
                            for (int e = 0; e < 3; ++e) add(colour_rows[d][places[e]], sample_rows[d][x + e - 1]);
                    } else {
                        for (int dy = -1; dy <= 1; ++dy)
                            for (int dx = -1; dx <= 1; ++dx) for_samples(in, pattern, x + dx, y + dy, add);
                    }
                    // Rejects neighbourhoods that cross an edge or hold strong detail. If any
                    // colour present varies by more than a factor of 1.5, say from 0.4 to 0.7, the
                    // sample is dropped for all pairs.
                    for (int k = 0; k < 3; ++k)
                        if (count[k] > 0 && hi[k] > 1.5f * lo[k]) return;
                    for (int k = 0; k < 3; ++k) {
                        // A colour clipped anywhere in the neighbourhood is skipped, because its
                        // mean would come out too low and the ratio too high.
                        if (k == a || (w & (1u << k)) || count[k] == 0) continue;
                        const float m = sum[k] / static_cast<float>(count[k]);
                        if (!(m > 0)) continue;
                        // The log2 of this sample over the other colour's mean: 0.8 against 0.4
                        // adds 1. Logarithms make twice and half as bright cancel out in the
                        // average.
                        cell.sum[a][k] += static_cast<double>(std::log2(e / m));
                        cell.count[a][k] += 1;
                    }
                });
            }
        }
    });
    return {fill_grid_cells({crop.x, crop.y}, columns, rows, cells), clip};
}

}  // namespace irisel::raw::highlights

namespace irisel::raw {

// Works in log2, where adding a stored ratio to another colour's mean gives an estimate of c. The
// two estimates are averaged by weight, then pulled towards the plain mean of the two logarithms
// when the ratios do not fit the colours seen.
float Highlights::estimate(int c, std::array<float, 3> means, std::array<bool, 3> clipped, float x, float y) const {
    int usable[2];
    int n = 0;
    for (int k : {(c + 1) % 3, (c + 2) % 3})
        if (!clipped[k] && means[k] > 0) usable[n++] = k;
    // With no usable colour the result is the highest clip level; with just one, its mean is
    // returned unchanged and the grid is not read.
    if (n == 0) return std::max({clip[0], clip[1], clip[2]});
    if (n == 1) return means[usable[0]];
    const int a = usable[0], b = usable[1];
    auto [ra, wa] = grid.at(c, a, x, y);
    auto [rb, wb] = grid.at(c, b, x, y);
    const float la = std::log2(means[a]), lb = std::log2(means[b]);
    const float by_ratios = (wa * (la + ra) + wb * (lb + rb)) / (wa + wb);
    // Since ra is c relative to a and rb is c relative to b, rb - ra is the difference the grid
    // expects between a and b. A mismatch of 0.25 gives a fit of 0.5, and 0.5 or more gives 0.
    const float fit = std::clamp(1.0f - std::abs((la - lb) - (rb - ra)) / 0.5f, 0.0f, 1.0f);
    // The fit counts as far as both pairs were measured. With weights of 1 and a fit of 0.5 the
    // trust is 0.5; with a weight of 0.001 it stays near 1. If both pairs are fresh, by_ratios
    // equals neutral and the trust has no effect.
    const float trust = 1.0f - std::min(wa, wb) * (1.0f - fit);
    const float neutral = (la + lb) / 2.0f;
    return std::exp2(neutral + trust * (by_ratios - neutral));
}

}  // namespace irisel::raw
