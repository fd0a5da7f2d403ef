#include "app/library/thumbnails/area_reduce.hpp"

#include <tbb/parallel_for.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace vantrel::library::thumbnails {
namespace {

// The source pixels one output pixel covers along an axis, with their weights.
struct Span {
    std::uint32_t first = 0;
    std::vector<float> weights;
};

std::vector<Span> spans(std::uint32_t from, std::uint32_t to) {
    std::vector<Span> out(to);
    const double scale = static_cast<double>(from) / to;
    for (std::uint32_t i = 0; i < to; ++i) {
        const double a = i * scale, b = std::min<double>((i + 1) * scale, from);
        const auto first = static_cast<std::uint32_t>(std::floor(a));
        const auto last = std::min<std::uint32_t>(static_cast<std::uint32_t>(std::ceil(b)), from);
        Span& s = out[i];
        s.first = first;
        for (std::uint32_t k = first; k < last; ++k) {
            const double cover = std::min<double>(k + 1, b) - std::max<double>(k, a);
            s.weights.push_back(static_cast<float>(cover / scale));
        }
    }
    return out;
}

template <class T>
irisel::RgbaImage<T> reduce(const irisel::RgbaImage<T>& image, std::uint32_t width, std::uint32_t height) {
    width = std::clamp<std::uint32_t>(width, 1, std::max<std::uint32_t>(image.width, 1));
    height = std::clamp<std::uint32_t>(height, 1, std::max<std::uint32_t>(image.height, 1));
    if (width == image.width && height == image.height) return image;
    irisel::RgbaImage<T> out(width, height);
    const auto xs = spans(image.width, width);
    const auto ys = spans(image.height, height);
    constexpr float top = static_cast<float>(std::numeric_limits<T>::max());
    tbb::parallel_for(std::uint32_t{0}, height, [&](std::uint32_t y) {
        std::vector<float> row(std::size_t{image.width} * 4);
        const Span& sy = ys[y];
        for (std::size_t k = 0; k < sy.weights.size(); ++k) {
            const T* src = image.samples.data() + (std::size_t{sy.first} + k) * image.width * 4;
            const float w = sy.weights[k];
            for (std::size_t i = 0; i < row.size(); ++i) row[i] += w * static_cast<float>(src[i]);
        }
        T* dst = out.samples.data() + std::size_t{y} * width * 4;
        for (std::uint32_t x = 0; x < width; ++x) {
            const Span& sx = xs[x];
            float sum[4] = {0, 0, 0, 0};
            for (std::size_t k = 0; k < sx.weights.size(); ++k) {
                const float* p = row.data() + (std::size_t{sx.first} + k) * 4;
                for (int c = 0; c < 4; ++c) sum[c] += sx.weights[k] * p[c];
            }
            for (int c = 0; c < 4; ++c) dst[std::size_t{x} * 4 + c] = static_cast<T>(std::clamp(std::round(sum[c]), 0.0f, top));
        }
    });
    return out;
}

}  // namespace

std::pair<std::uint32_t, std::uint32_t> fitted_size(std::uint32_t width, std::uint32_t height, std::uint32_t bound) {
    const std::uint32_t long_side = std::max(width, height);
    if (long_side == 0) return {1, 1};
    const double s = std::min(static_cast<double>(bound) / long_side, 1.0);
    auto side = [&](std::uint32_t v) { return std::max<std::uint32_t>(static_cast<std::uint32_t>(std::round(v * s)), 1); };
    return {side(width), side(height)};
}

irisel::RgbaImage8 area_reduce(const irisel::RgbaImage8& image, std::uint32_t width, std::uint32_t height) {
    return reduce(image, width, height);
}

irisel::RgbaImage16 area_reduce(const irisel::RgbaImage16& image, std::uint32_t width, std::uint32_t height) {
    return reduce(image, width, height);
}

}  // namespace vantrel::library::thumbnails
