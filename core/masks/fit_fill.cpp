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

std::optional<FittedFill> fit_fill(const Fill& fill, std::uint32_t width, std::uint32_t height) {
    const std::uint32_t fw = fill.width(), fh = fill.height();
    if (width == 0 || height == 0 || (fw <= width && fh <= height)) return std::nullopt;
    FittedFill out;
    out.width = std::min(fw, width);
    out.height = std::min(fh, height);
    out.pixels.resize(std::size_t{out.width} * out.height);
    const Taps across = taps(fw, out.width), down = taps(fh, out.height);
    const std::uint8_t* source = fill.pixels().data();
    tbb::parallel_for(std::uint32_t{0}, out.height, [&](std::uint32_t y) {
        const std::uint32_t r0 = down.first[y], r1 = std::min(r0 + 1, fh - 1);
        const float ty = down.weight[y];
        const std::uint8_t* a = source + std::size_t{r0} * fw;
        const std::uint8_t* b = source + std::size_t{r1} * fw;
        std::uint8_t* to = out.pixels.data() + std::size_t{y} * out.width;
        for (std::uint32_t x = 0; x < out.width; ++x) {
            const std::uint32_t c0 = across.first[x], c1 = std::min(c0 + 1, fw - 1);
            const float tx = across.weight[x];
            const float top = a[c0] + (a[c1] - a[c0]) * tx;
            const float bottom = b[c0] + (b[c1] - b[c0]) * tx;
            to[x] = static_cast<std::uint8_t>(std::lround(std::clamp(top + (bottom - top) * ty, 0.0f, 255.0f)));
        }
    });
    return out;
}

}  // namespace vantrel_core::edit::masks
