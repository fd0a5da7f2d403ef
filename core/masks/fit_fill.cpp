/*
 * Shrinks a fill of one byte a texel to a layer's size, each side on its own. taps works out the
 * sampling positions of one axis, and two routes use them: fitted_part reads any window straight
 * from held pixels, its rows in parallel, while fitted_fill takes the rows in order and keeps only
 * two. Both blend across first, then down, with the same formula, so a window matches the same
 * area of the whole at equal sizes; a change to one formula belongs in the other too.
 */
#include "core/masks/fit_fill.hpp"

#include <algorithm>
#include <cmath>

#include <tbb/parallel_for.h>

#include "records/edit/masks/fill_png.hpp"

namespace vantrel_core::edit::masks {
namespace {

// Where each of `to` pixel centres falls among `from` texels: the two texels either side and the
// weight of the second. One to one when the side isn't shrunk.
struct Taps {
    std::vector<std::uint32_t> first;
    std::vector<float> weight;
};

Taps taps(std::uint32_t from, std::uint32_t to) {
    Taps t;
    t.first.resize(to);
    t.weight.assign(to, 0.0f);
    for (std::uint32_t i = 0; i < to; ++i) {
        // The exact index with weight 0 is what lets fitted_part copy rows unchanged.
        if (from == to) {
            t.first[i] = i;
            continue;
        }
        // Pixel centres are mapped, not corners: 3 texels to 2 gives 0.25 and 1.75, so pixel 1
        // takes texel 1 with weight 0.75 for texel 2. Only two texels are ever blended, so 8 to 2
        // reads texels 1, 2, 5 and 6 and skips the rest.
        const double at = (i + 0.5) * from / to - 0.5;
        const double below = std::floor(at);
        // A centre before the first texel's takes that texel alone; a negative value must not
        // reach the unsigned cast below.
        if (below < 0) {
            t.first[i] = 0;
            continue;
        }
        t.first[i] = static_cast<std::uint32_t>(below);
        t.weight[i] = t.first[i] + 1 < from ? static_cast<float>(at - below) : 0.0f;
    }
    return t;
}

// One row of the fitted fill from the two fill rows either side of it.
void fit_row(std::uint8_t* to, const std::uint8_t* a, const std::uint8_t* b, float ty, const Taps& across,
             std::uint32_t fw) {
    for (std::size_t x = 0; x < across.first.size(); ++x) {
        const std::uint32_t c0 = across.first[x], c1 = std::min(c0 + 1, fw - 1);
        const float tx = across.weight[x];
        // The bytes are subtracted as int, so a falling step such as 10 - 200 stays -190 and
        // doesn't wrap.
        const float top = a[c0] + (a[c1] - a[c0]) * tx;
        const float bottom = b[c0] + (b[c1] - b[c0]) * tx;
        to[x] = static_cast<std::uint8_t>(std::lround(std::clamp(top + (bottom - top) * ty, 0.0f, 255.0f)));
    }
}

}  // namespace

FittedFill fitted_size(const Fill& fill, std::uint32_t width, std::uint32_t height) {
    const std::uint32_t fw = fill.width(), fh = fill.height();
    // A layer side of 0 leaves both sides as they are. Otherwise proportions may change: 8000 ×
    // 3000 on a 4000 × 4000 layer becomes 4000 × 3000.
    if (width == 0 || height == 0 || (fw <= width && fh <= height)) return {fw, fh, {}};
    return {std::min(fw, width), std::min(fh, height), {}};
}

FittedFill fitted_part(const Fill& fill, std::uint32_t width, std::uint32_t height, std::uint32_t x0, std::uint32_t y0,
                       std::uint32_t w, std::uint32_t h) {
    const std::uint32_t fw = fill.width(), fh = fill.height();
    const FittedFill size = fitted_size(fill, width, height);
    FittedFill out;
    // A window that starts outside gives an empty result, and the test keeps the unsigned
    // subtractions below from wrapping.
    if (x0 >= size.width || y0 >= size.height) return out;
    out.width = std::min(w, size.width - x0);
    out.height = std::min(h, size.height - y0);
    out.pixels.resize(std::size_t{out.width} * out.height);
    // Taps cover the whole fitted size, not just the window, so neighbouring windows sample the
    // same positions and meet without a seam.
    const Taps across = taps(fw, size.width), down = taps(fh, size.height);
    const std::uint8_t* source = fill.pixels().data();
    // Rows can run at once because each writes only its own part of out and the taps and source
    // are only read.
    tbb::parallel_for(std::uint32_t{0}, out.height, [&](std::uint32_t row) {
        const std::uint32_t y = y0 + row;
        const std::uint32_t r0 = down.first[y], r1 = std::min(r0 + 1, fh - 1);
        const float ty = down.weight[y];
        const std::uint8_t* a = source + std::size_t{r0} * fw;
        const std::uint8_t* b = source + std::size_t{r1} * fw;
        std::uint8_t* to = out.pixels.data() + std::size_t{row} * out.width;
        // A row neither shrunk across nor blended with the next is the fill's own.
        if (fw == size.width && ty == 0.0f) {
            std::copy_n(a + x0, out.width, to);
            return;
        }
        for (std::uint32_t column = 0; column < out.width; ++column) {
            const std::uint32_t x = x0 + column;
            const std::uint32_t c0 = across.first[x], c1 = std::min(c0 + 1, fw - 1);
            const float tx = across.weight[x];
            const float top = a[c0] + (a[c1] - a[c0]) * tx;
            const float bottom = b[c0] + (b[c1] - b[c0]) * tx;
            to[column] = static_cast<std::uint8_t>(std::lround(std::clamp(top + (bottom - top) * ty, 0.0f, 255.0f)));
        }
    });
    return out;
}

std::expected<FittedFill, std::string> fitted_fill(const Fill& fill, std::uint32_t width, std::uint32_t height) {
    const std::uint32_t fw = fill.width(), fh = fill.height();
    FittedFill out;
    // Here a side of 0 is unbounded by itself, while the other is still limited.
    out.width = width == 0 ? fw : std::min(fw, width);
    out.height = height == 0 ? fh : std::min(fh, height);
    out.pixels.resize(std::size_t{out.width} * out.height);
    const Taps across = taps(fw, out.width), down = taps(fh, out.height);
    // The fill's rows come one by one (a packed fill's as they decode): each row of the result
    // is made once the lower of its two fill rows is in, from that row and the one before it.
    std::vector<std::uint8_t> previous, current;
    std::uint32_t received = 0, y = 0;
    auto read = for_each_fill_row(fill, [&](std::span<const std::uint8_t> row) {
        // The swap keeps the row before this one and reuses its buffer; the incoming row is
        // copied, so the span isn't needed after the callback.
        previous.swap(current);
        current.assign(row.begin(), row.end());
        // One fill row can finish two result rows: of 3 unshrunk rows, row 1 finishes result 0,
        // and row 2 finishes results 1 and 2, since the last row has none below it.
        while (y < out.height) {
            const std::uint32_t r0 = down.first[y], r1 = std::min(r0 + 1, fh - 1);
            if (r1 > received) break;
            // Since the taps never go backwards, r1 is the row just received, and r0 is either
            // that row or the one before.
            const std::uint8_t* a = r0 == received ? current.data() : previous.data();
            fit_row(out.pixels.data() + std::size_t{y} * out.width, a, current.data(), down.weight[y], across, fw);
            ++y;
        }
        ++received;
    });
    if (!read) return std::unexpected(std::move(read.error()));
    // Without this check, result rows that were never made would be returned as zeros.
    if (y != out.height) return std::unexpected("the fill has fewer rows than its size");
    return out;
}

std::optional<FittedFill> fit_fill(const Fill& fill, std::uint32_t width, std::uint32_t height) {
    const std::uint32_t fw = fill.width(), fh = fill.height();
    if (width == 0 || height == 0 || (fw <= width && fh <= height)) return std::nullopt;
    auto fitted = fitted_fill(fill, width, height);
    if (!fitted) return std::nullopt;
    return std::move(*fitted);
}

}  // namespace vantrel_core::edit::masks
