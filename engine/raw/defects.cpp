/*
 * Finds sensor pixels that stand far above or below their surroundings and lists replacements,
 * without touching the samples. detect fills one Context that all tasks then read, measures the
 * noise margin from dark areas, and holds the samples of the valid area against their direct
 * neighbours of any colour. Those that stand out go on to a second test against nearby samples of
 * the same colour, whose raw median becomes the replacement. Rows are scanned in parallel into
 * separate lists that are joined in row order, and repair writes the listed values into a sample
 * buffer.
 */
#include "engine/raw/defects.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <tuple>
#include <utility>

#include <fmt/chrono.h>
#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include "base/log.hpp"

namespace irisel::raw::defects {
namespace {

using Offsets = std::vector<std::vector<std::pair<int, int>>>;

// Read-only once detect has filled it, so the tasks share it without locks. samples points into
// the input's data, which must outlive the Context; make_steps has to come after offsets and width
// are set, since it combines the two.
struct Context {
    Offsets offsets;
    const std::uint16_t* samples = nullptr;
    std::int64_t width = 0;
    SensorRect valid;
    std::array<std::uint8_t, 36> pattern{};
    std::array<float, 3> black{};
    std::array<float, 3> scale{};

    int color(std::int64_t x, std::int64_t y) const { return pattern[floor_mod(y, 6) * 6 + floor_mod(x, 6)]; }
    bool inside(std::int64_t x, std::int64_t y) const {
        return x >= valid.x && y >= valid.y && x < std::int64_t{valid.x} + valid.width &&
               y < std::int64_t{valid.y} + valid.height;
    }
    std::uint16_t at(std::int64_t x, std::int64_t y) const { return samples[y * width + x]; }
    // Not clamped, unlike the normalisation for binning: values under black stay negative, so
    // noise around black keeps both its sides.
    float n(float v, int c) const { return (v - black[c]) * scale[c]; }

    // The same-coloured neighbours inside the valid area, in the offsets' order.
    void gather(std::int64_t x, std::int64_t y, std::vector<std::uint16_t>& out) const {
        out.clear();
        const std::size_t place = floor_mod(y, 6) * 6 + floor_mod(x, 6);
        if (x - 3 >= valid.x && y - 3 >= valid.y && x + 3 < std::int64_t{valid.x} + valid.width &&
            y + 3 < std::int64_t{valid.y} + valid.height) {
            // No neighbour is more than three away: all inside.
            const std::uint16_t* centre = samples + y * width + x;
            for (std::int64_t step : steps[place]) out.push_back(centre[step]);
            return;
        }
        for (auto [dx, dy] : offsets[place])
            if (inside(x + dx, y + dy)) out.push_back(at(x + dx, y + dy));
    }
    // offsets as steps through the samples.
    std::array<std::vector<std::int64_t>, 36> steps;
    // One step replaces a pair of offsets: with width 6000, two to the left and one down is 5998.
    // The order of the offsets is kept, so both paths of gather list the neighbours alike.
    void make_steps() {
        for (std::size_t p = 0; p < 36; ++p) {
            steps[p].clear();
            for (auto [dx, dy] : offsets[p]) steps[p].push_back(dy * width + dx);
        }
    }
};

// Batcher's odd-even merge sort of 16 elements as compare-exchange pairs. Pairs that reach past
// a shorter list are left out: as if padded with the largest value, which none of them moves.
constexpr auto kSort16 = [] {
    std::array<std::pair<std::uint8_t, std::uint8_t>, 63> pairs{};
    std::size_t n = 0;
    for (int p = 1; p < 16; p *= 2)
        for (int k = p; k >= 1; k /= 2)
            for (int j = k % p; j + k < 16; j += 2 * k)
                for (int i = 0; i < std::min(k, 16 - j - k); ++i)
                    if ((i + j) / (2 * p) == (i + j + k) / (2 * p))
                        pairs[n++] = {static_cast<std::uint8_t>(i + j), static_cast<std::uint8_t>(i + j + k)};
    return pairs;
}();

constexpr std::size_t pairs_within(std::size_t n) {
    std::size_t count = 0;
    for (auto [a, b] : kSort16) count += a != b && b < n;
    return count;
}

// The network for exactly N elements, unrolled, on a copy held in registers.
template <std::size_t N>
void sort_exactly(std::uint16_t* v) {
    static constexpr auto pairs = [] {
        std::array<std::pair<std::uint8_t, std::uint8_t>, pairs_within(N)> out{};
        std::size_t k = 0;
        for (auto p : kSort16)
            if (p.first != p.second && p.second < N) out[k++] = p;
        return out;
    }();
    std::array<std::uint16_t, N> a;
    std::copy_n(v, N, a.begin());
    // Expands to one compare-exchange per pair, in network order. std::pair deduces plain values
    // here, so minimum and maximum are both copied before std::tie writes either element.
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        ((std::tie(a[pairs[I].first], a[pairs[I].second]) =
              std::pair{std::min(a[pairs[I].first], a[pairs[I].second]), std::max(a[pairs[I].first], a[pairs[I].second])}),
         ...);
    }(std::make_index_sequence<pairs.size()>());
    std::copy_n(a.begin(), N, v);
}

// Sorts up to 16 elements.
void sort16(std::span<std::uint16_t> v) {
    using Sort = void (*)(std::uint16_t*);
    static constexpr auto table = []<std::size_t... N>(std::index_sequence<N...>) {
        return std::array<Sort, sizeof...(N)>{&sort_exactly<N + 1>...};
    }(std::make_index_sequence<16>());
    // Entry size − 1 sorts size elements, so the span must hold 1 to 16; an empty one would wrap
    // the index. median checks both ends before calling.
    table[v.size() - 1](v.data());
}

// The valid part of row y, normalised as Context::n does, colour by colour.
void normalise_row(const Context& ctx, std::int64_t y, float* out) {
    const std::int64_t vx = ctx.valid.x, vw = ctx.valid.width;
    const std::uint8_t* pattern = &ctx.pattern[floor_mod(y, 6) * 6];
    std::array<float, 6> black, scale;  // by position from the row's first valid sample
    for (int j = 0; j < 6; ++j) {
        const int c = pattern[floor_mod(vx + j, 6)];
        black[j] = ctx.black[c];
        scale[j] = ctx.scale[c];
    }
    const std::uint16_t* s = ctx.samples + y * ctx.width + vx;
    std::int64_t i = 0;
    for (; i + 6 <= vw; i += 6)
        for (int j = 0; j < 6; ++j) out[i + j] = (static_cast<float>(s[i + j]) - black[j]) * scale[j];
    // i is a multiple of 6 here, so j starts over at 0: a width of 20 leaves samples 18 and 19 for
    // the first two positions.
    for (int j = 0; i < vw; ++i, ++j) out[i] = (static_cast<float>(s[i]) - black[j]) * scale[j];
}

// Estimates how far a sample may stray from its same-coloured neighbours through noise alone. It
// probes a sparse grid, keeps the distance from the neighbours' median wherever that median is
// dark, and turns the middle one of those distances into the margin for the defect tests.
// make_steps must have run before.
float noise_margin(const Context& ctx) {
    const std::int64_t vx = ctx.valid.x, vy = ctx.valid.y;
    const std::int64_t vw = ctx.valid.width, vh = ctx.valid.height;
    std::vector<std::int64_t> rows;
    // A stride of 7 against a pattern of 6 moves the probe on by one pattern position each time,
    // so all 36 positions get their turn in a large enough photo. A valid area under 7 rows or
    // columns has no probes.
    for (std::int64_t y = vy + 3; y < vy + vh - 3; y += 7) rows.push_back(y);
    std::vector<std::vector<float>> per_row(rows.size());
    // Every probed sample lies three or more samples inside the valid area, so each of its
    // neighbours (at most three away) is inside: the lists are plain steps through the samples.
    const auto& steps = ctx.steps;
    // Only dark medians count. n is non-decreasing in the sample, so a median is dark exactly when
    // more than half the list lies below the first sample that isn't: a count that spares the sort
    // where the photo is bright.
    std::array<std::uint32_t, 3> dark_below;
    for (int c = 0; c < 3; ++c) {
        const bool monotone = ctx.scale[c] > 0 && std::isfinite(ctx.scale[c]) && std::isfinite(ctx.black[c]);
        // Binary search over raw values, where 65536 means that each 16-bit value is dark. For
        // black 1000, white 11000 and wb 1 it ends near 2000.
        std::uint32_t lo = 0, hi = 65536;  // first v with !(n(v) < 0.1) lies in [lo, hi]
        while (monotone && lo < hi) {
            const std::uint32_t m = (lo + hi) / 2;
            if (ctx.n(static_cast<float>(m), c) < 0.1f) lo = m + 1;
            else hi = m;
        }
        // Without a usable scale the search proves nothing, so every sample counts as dark and the
        // test on mn further down decides alone.
        dark_below[c] = monotone ? lo : 65536;
    }
    tbb::parallel_for(std::size_t{0}, rows.size(), [&](std::size_t r) {
        std::vector<std::uint16_t> nb;
        const std::int64_t y = rows[r];
        const std::uint8_t* colours = &ctx.pattern[floor_mod(y, 6) * 6];
        const auto* own_steps = &steps[floor_mod(y, 6) * 6];
        for (std::int64_t x = vx + 3; x < vx + vw - 3; x += 7) {
            const std::int64_t place = floor_mod(x, 6);
            const int c = colours[place];
            const std::uint16_t* at = ctx.samples + y * ctx.width + x;
            nb.clear();
            std::size_t dark = 0;
            for (std::int64_t step : own_steps[place]) {
                nb.push_back(at[step]);
                dark += at[step] < dark_below[c];
            }
            // The median is element size / 2 in ascending order, so it is dark only if at least
            // size / 2 + 1 values are: 5 of 8. This also drops empty lists.
            if (dark < nb.size() / 2 + 1) continue;
            auto m = median(nb);
            if (!m) continue;
            float mn = ctx.n(*m, c);
            if (mn < 0.1f) per_row[r].push_back(std::abs(ctx.n(*at, c) - mn));
        }
    });
    std::vector<float> dev;
    for (auto& row : per_row) dev.insert(dev.end(), row.begin(), row.end());
    if (dev.empty()) return 0.004f;
    auto mid = dev.begin() + dev.size() / 2;
    std::nth_element(dev.begin(), mid, dev.end());
    // The median absolute deviation times 1.4826 estimates the standard deviation of normally
    // distributed noise, and the margin is ten of those. A middle distance of 0.001 gives about
    // 0.0148; below roughly 0.00027 the floor of 0.004 takes over.
    return std::max(*mid * 1.4826f * 10.0f, 0.004f);
}

// A candidate (colour c, normalised value vn, its eight neighbours' extremes max3 and min3) held
// against its same-coloured neighbours too.
std::optional<PixelDefect> confirm(const Context& ctx, std::int64_t x, std::int64_t y, int c, float vn, float max3,
                                   float min3, float margin, std::vector<std::uint16_t>& nb) {
    ctx.gather(x, y, nb);
    // Two or fewer neighbours of the same colour are too few to judge by, so the sample is left as
    // it is. The check also guarantees that the median below has a value.
    if (nb.size() <= 2) return std::nullopt;
    float maxc = max3, minc = min3;
    for (std::uint16_t s : nb) {
        float w = ctx.n(s, c);
        maxc = std::max(maxc, w);
        minc = std::min(minc, w);
    }
    bool hot;
    // Hot needs both a gap and a ratio: with margin 0.02 and maxc 0.1 the value must exceed 0.3,
    // while with maxc 0.005 the margin rules and it must exceed 0.025. Dead works the other way
    // round: beside a minc of 0.03 the value would have to fall below −0.01.
    if (vn > maxc + margin && vn > 3 * maxc) hot = true;
    else if (vn < 0.3f * minc && minc - vn > 2 * margin) hot = false;
    else return std::nullopt;
    std::uint16_t value = *median(nb);
    return PixelDefect{static_cast<std::uint64_t>(y * ctx.width + x), value, hot};
}

// The full test for one sample, used at the borders, where some of the eight neighbours fall
// outside the valid area. detect repeats the first stage over whole rows for the interior, so the
// two conditions must stay alike.
std::optional<PixelDefect> classify(const Context& ctx, std::int64_t x, std::int64_t y, float margin,
                                    std::vector<std::uint16_t>& nb) {
    const int c = ctx.color(x, y);
    const float vn = ctx.n(ctx.at(x, y), c);
    float max3 = -INFINITY, min3 = INFINITY;
    int count = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            if ((dx == 0 && dy == 0) || !ctx.inside(x + dx, y + dy)) continue;
            float w = ctx.n(ctx.at(x + dx, y + dy), ctx.color(x + dx, y + dy));
            max3 = std::max(max3, w);
            min3 = std::min(min3, w);
            ++count;
        }
    if (count <= 2) return std::nullopt;
    bool candidate = (vn > max3 + margin && vn > 3 * max3) || (vn < 0.3f * min3 && min3 - vn > 2 * margin);
    if (!candidate) return std::nullopt;
    return confirm(ctx, x, y, c, vn, max3, min3, margin, nb);
}

}  // namespace

// Lists the same-coloured neighbours within two samples of each pattern position, and starts again
// with three if that finds fewer than four. A Bayer red gets eight at reach 2. No offset may
// exceed three: the short cut in gather and the three-sample inset in noise_margin read without
// bounds checks on that promise.
Offsets neighbour_offsets(const std::array<std::uint8_t, 36>& pattern) {
    Offsets out(36);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            const int c = pattern[y * 6 + x];
            for (int reach : {2, 3}) {
                auto& list = out[y * 6 + x];
                list.clear();
                for (int dy = -reach; dy <= reach; ++dy)
                    for (int dx = -reach; dx <= reach; ++dx) {
                        if (dx == 0 && dy == 0) continue;
                        if (pattern[floor_mod(y + dy, 6) * 6 + floor_mod(x + dx, 6)] == c) list.emplace_back(dx, dy);
                    }
                if (list.size() >= 4) break;
            }
        }
    return out;
}

// Reorders the caller's values. For an even count it returns the upper of the two middle elements,
// so the result is an existing sample and no average: 10, 20, 30, 40 gives 30.
std::optional<std::uint16_t> median(std::span<std::uint16_t> values) {
    if (values.empty()) return std::nullopt;
    if (values.size() <= 16) {
        // Neighbour lists are short: a sorting network without branches beats selection.
        sort16(values);
        return values[values.size() / 2];
    }
    auto mid = values.begin() + values.size() / 2;
    std::nth_element(values.begin(), mid, values.end());
    return *mid;
}

PixelDefects detect(const RawInput& input) {
    PixelDefects result;
    if (input.layout == SensorLayout::Linear) return result;
    const auto start = std::chrono::steady_clock::now();
    Context ctx;
    ctx.pattern = pattern_6x6(input);
    ctx.offsets = neighbour_offsets(ctx.pattern);
    ctx.samples = input.samples.data();
    ctx.width = input.width;
    ctx.valid = input.valid_area;
    ctx.black = input.black;
    for (int c = 0; c < 3; ++c) ctx.scale[c] = input.wb[c] / std::max(input.white - input.black[c], 1.0f);
    ctx.make_steps();

    const float margin = noise_margin(ctx);
    const std::int64_t vx = ctx.valid.x, vy = ctx.valid.y, vw = ctx.valid.width, vh = ctx.valid.height;
    std::vector<std::vector<PixelDefect>> rows(ctx.valid.height);
    tbb::parallel_for(tbb::blocked_range<std::int64_t>(0, vh, 32), [&](const tbb::blocked_range<std::int64_t>& range) {
        std::vector<std::uint16_t> nb;
        auto slow = [&](std::int64_t r, std::int64_t i) {
            if (auto d = classify(ctx, vx + i, vy + r, margin, nb)) rows[r].push_back(*d);
        };
        // Three normalised rows around the current one, and their columns' maxima and minima
        // above and below.
        std::vector<float> planes(5 * static_cast<std::size_t>(vw));
        float* up = planes.data();
        float* mid = up + vw;
        float* down = mid + vw;
        float* high = down + vw;
        float* low = high + vw;
        std::vector<std::int32_t> candidates(static_cast<std::size_t>(vw));  // not char: no aliasing
        std::int64_t ready = -1;  // the last row normalised into `down`
        for (std::int64_t r = range.begin(); r < range.end(); ++r) {
            if (r == 0 || r == vh - 1 || vw < 3) {
                for (std::int64_t i = 0; i < vw; ++i) slow(r, i);
                continue;
            }
            // When the row before was done in the same range, the pointers rotate: mid becomes up,
            // down becomes mid, and the old up is overwritten as the new down. The first interior
            // row of a range normalises all three.
            if (ready == r) {
                std::swap(up, mid);
                std::swap(mid, down);
            } else {
                normalise_row(ctx, vy + r - 1, up);
                normalise_row(ctx, vy + r, mid);
            }
            normalise_row(ctx, vy + r + 1, down);
            ready = r + 1;
            for (std::int64_t i = 0; i < vw; ++i) {
                high[i] = std::max(up[i], down[i]);
                low[i] = std::min(up[i], down[i]);
            }
            slow(r, 0);
            // A sample is looked at closely only when its eight neighbours leave it a candidate:
            // the same test classify starts with, here without branches over the whole row.
            for (std::int64_t i = 1; i < vw - 1; ++i) {
                const float max3 = std::max(std::max(std::max(high[i - 1], high[i]), high[i + 1]),
                                            std::max(mid[i - 1], mid[i + 1]));
                const float min3 = std::min(std::min(std::min(low[i - 1], low[i]), low[i + 1]),
                                            std::min(mid[i - 1], mid[i + 1]));
                const float vn = mid[i];
                candidates[i] = ((vn > max3 + margin) & (vn > 3 * max3)) | ((vn < 0.3f * min3) & (min3 - vn > 2 * margin));
            }
            for (std::int64_t i = 1; i < vw - 1; ++i) {
                if (!candidates[i]) continue;
                const float max3 = std::max(std::max(std::max(high[i - 1], high[i]), high[i + 1]),
                                            std::max(mid[i - 1], mid[i + 1]));
                const float min3 = std::min(std::min(std::min(low[i - 1], low[i]), low[i + 1]),
                                            std::min(mid[i - 1], mid[i + 1]));
                const std::int64_t x = vx + i, y = vy + r;
                if (auto d = confirm(ctx, x, y, ctx.color(x, y), mid[i], max3, min3, margin, nb)) rows[r].push_back(*d);
            }
            slow(r, vw - 1);
        }
    });
    for (auto& row : rows)
        for (const auto& d : row) {
            result.defects.push_back(d);
            (d.hot ? result.hot : result.dead) += 1;
        }
    base::log::debug("irisel::raw::defects", "Pixel defects: {} hot, {} dead (noise margin {:.4f}) in {}", result.hot,
                     result.dead, margin,
                     std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start));
    return result;
}

// Replaces samples in place and ignores indices past the end of the span. The buffer must have the
// layout detect read. As detect changes nothing, a replacement is the median of unrepaired
// samples, even where a neighbour is listed too.
void repair(std::span<std::uint16_t> samples, const PixelDefects& defects) {
    for (const auto& d : defects.defects)
        if (d.index < samples.size()) samples[d.index] = d.value;
}

}  // namespace irisel::raw::defects
