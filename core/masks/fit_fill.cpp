#include "core/masks/fit_fill.hpp"

#include <algorithm>
#include <cmath>

#include <tbb/parallel_for.h>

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
        if (from == to) {
            t.first[i] = i;
            continue;
        }
        const double at = (i + 0.5) * from / to - 0.5;
        const double below = std::floor(at);
        if (below < 0) {
            t.first[i] = 0;
            continue;
        }
        t.first[i] = static_cast<std::uint32_t>(below);
        t.weight[i] = t.first[i] + 1 < from ? static_cast<float>(at - below) : 0.0f;
    }
    return t;
}

}  // namespace

FittedFill fitted_size(const Fill& fill, std::uint32_t width, std::uint32_t height) {
    const std::uint32_t fw = fill.width(), fh = fill.height();
    if (width == 0 || height == 0 || (fw <= width && fh <= height)) return {fw, fh, {}};
    return {std::min(fw, width), std::min(fh, height), {}};
}

FittedFill fitted_part(const Fill& fill, std::uint32_t width, std::uint32_t height, std::uint32_t x0, std::uint32_t y0,
                       std::uint32_t w, std::uint32_t h) {
    const std::uint32_t fw = fill.width(), fh = fill.height();
    const FittedFill size = fitted_size(fill, width, height);
    FittedFill out;
    if (x0 >= size.width || y0 >= size.height) return out;
    out.width = std::min(w, size.width - x0);
    out.height = std::min(h, size.height - y0);
    out.pixels.resize(std::size_t{out.width} * out.height);
    const Taps across = taps(fw, size.width), down = taps(fh, size.height);
    const std::uint8_t* source = fill.pixels().data();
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

std::optional<FittedFill> fit_fill(const Fill& fill, std::uint32_t width, std::uint32_t height) {
    const std::uint32_t fw = fill.width(), fh = fill.height();
    if (width == 0 || height == 0 || (fw <= width && fh <= height)) return std::nullopt;
    const FittedFill size = fitted_size(fill, width, height);
    return fitted_part(fill, width, height, 0, 0, size.width, size.height);
}

}  // namespace vantrel_core::edit::masks
