/*
 * Shrinks an RGBA image with weights computed once per axis. The public overloads go to reduce,
 * which clamps the size, builds one Axis for columns and one for rows, and splits the output rows
 * among TBB tasks; each task runs reduce_rows with a float buffer of its own. The tasks only read
 * the source and the weights and write separate output rows, so they need no lock. fitted_size
 * stands apart and works out a size that a caller can ask for.
 */
#include "app/library/thumbnails/area_reduce.hpp"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace vantrel::library::thumbnails {
namespace {

// The source pixels each output pixel covers along one axis, with their weights, in flat arrays:
// output i reads `count[i]` pixels from `first[i]`, weights from `offset[i]`. Weights of one
// output pixel sum to 1.
struct Axis {
    std::vector<std::uint32_t> first, count, offset;
    std::vector<float> weights;
};

Axis axis(std::uint32_t from, std::uint32_t to) {
    Axis a;
    a.first.resize(to);
    a.count.resize(to);
    a.offset.resize(to);
    // A source pixel on a boundary is read by both neighbours, which adds up to one weight per
    // output pixel, so `from + to` leaves room for them all.
    a.weights.reserve(std::size_t{from} + to);
    const double scale = static_cast<double>(from) / to;
    for (std::uint32_t i = 0; i < to; ++i) {
        // For 5 pixels to 2 the scale is 2.5: output 0 covers 0 to 2.5 and reads pixels 0, 1 and 2
        // with weights 0.4, 0.4 and 0.2; output 1 starts at pixel 2 with 0.2, 0.4 and 0.4. The min
        // stops rounding in the product from carrying `hi` past the source.
        const double lo = i * scale, hi = std::min<double>((i + 1) * scale, from);
        const auto first = static_cast<std::uint32_t>(std::floor(lo));
        const auto last = std::min<std::uint32_t>(static_cast<std::uint32_t>(std::ceil(hi)), from);
        a.first[i] = first;
        a.offset[i] = static_cast<std::uint32_t>(a.weights.size());
        for (std::uint32_t k = first; k < last; ++k) {
            const double cover = std::min<double>(k + 1, hi) - std::max<double>(k, lo);
            if (cover > 0) a.weights.push_back(static_cast<float>(cover / scale));
            else if (k == first) ++a.first[i];  // a sliver of zero width at the start
        }
        // Counted from the weights pushed, not as last - first, because a sliver without width
        // adds no weight.
        a.count[i] = static_cast<std::uint32_t>(a.weights.size()) - a.offset[i];
    }
    return a;
}

// One pass over the source: each output row sums its source rows into a float row (weighted),
// then each output pixel sums its columns of that row. Both inner loops run over contiguous
// memory without aliasing, so the compiler turns them into vector code.
template <class T>
void reduce_rows(const irisel::RgbaImage<T>& image, irisel::RgbaImage<T>& out, const Axis& xs, const Axis& ys,
                 std::uint32_t y_begin, std::uint32_t y_end) {
    constexpr bool integral = std::numeric_limits<T>::is_integer;
    constexpr float top = integral ? static_cast<float>(std::numeric_limits<T>::max()) : 0.0f;
    const std::size_t in_row = std::size_t{image.width} * 4;
    std::vector<float> sums(in_row);
    float* __restrict row = sums.data();
    for (std::uint32_t y = y_begin; y < y_end; ++y) {
        const float* wy = ys.weights.data() + ys.offset[y];
        const std::uint32_t ny = ys.count[y];
        {
            // The first source row assigns instead of adding, which overwrites what the previous
            // output row left in the buffer. This relies on each output row having at least one
            // weight, which shrinking gives it.
            const T* __restrict src = image.samples.data() + std::size_t{ys.first[y]} * in_row;
            const float w = wy[0];
            for (std::size_t i = 0; i < in_row; ++i) row[i] = w * static_cast<float>(src[i]);
        }
        for (std::uint32_t k = 1; k < ny; ++k) {
            const T* __restrict src = image.samples.data() + (std::size_t{ys.first[y]} + k) * in_row;
            const float w = wy[k];
            for (std::size_t i = 0; i < in_row; ++i) row[i] += w * static_cast<float>(src[i]);
        }
        T* __restrict dst = out.samples.data() + std::size_t{y} * out.width * 4;
        for (std::uint32_t x = 0; x < out.width; ++x) {
            const float* wx = xs.weights.data() + xs.offset[x];
            const float* p = row + std::size_t{xs.first[x]} * 4;
            float s0 = 0, s1 = 0, s2 = 0, s3 = 0;
            for (std::uint32_t k = 0; k < xs.count[x]; ++k, p += 4) {
                s0 += wx[k] * p[0];
                s1 += wx[k] * p[1];
                s2 += wx[k] * p[2];
                s3 += wx[k] * p[3];
            }
            T* d = dst + std::size_t{x} * 4;
            if constexpr (integral) {
                // Adding 0.5 before the cast cuts off the fraction rounds to nearest: 127.6
                // becomes 128.1 and then 128. The clamp is needed because converting a float
                // outside the type's range is undefined.
                d[0] = static_cast<T>(std::clamp(s0 + 0.5f, 0.0f, top));
                d[1] = static_cast<T>(std::clamp(s1 + 0.5f, 0.0f, top));
                d[2] = static_cast<T>(std::clamp(s2 + 0.5f, 0.0f, top));
                d[3] = static_cast<T>(std::clamp(s3 + 0.5f, 0.0f, top));
            } else {
                // Float samples are stored as summed, so values below 0 or above 1 survive.
                d[0] = s0, d[1] = s1, d[2] = s2, d[3] = s3;
            }
        }
    }
}

template <class T>
irisel::RgbaImage<T> reduce(const irisel::RgbaImage<T>& image, std::uint32_t width, std::uint32_t height) {
    // A side of 0 would give the clamps below an upper bound under their lower bound of 1, which
    // std::clamp doesn't allow.
    if (image.width == 0 || image.height == 0) return image;
    // A request for 0 becomes 1 and a larger one the source's size, so axis never has to enlarge.
    width = std::clamp<std::uint32_t>(width, 1, image.width);
    height = std::clamp<std::uint32_t>(height, 1, image.height);
    if (width == image.width && height == image.height) return image;
    irisel::RgbaImage<T> out(width, height);
    const Axis xs = axis(image.width, width);
    const Axis ys = axis(image.height, height);
    // Blocks of rows big enough to pay for their row buffer, small enough to spread.
    const std::size_t grain = std::max<std::size_t>(1, (std::size_t{1} << 18) / (std::size_t{image.width} * 4 + 1));
    // For a source 4000 pixels wide the grain is 262144 / 16001, so 16 output rows; for very wide
    // ones the quotient is 0 and the max lifts it to 1, as blocked_range needs a positive grain.
    tbb::parallel_for(tbb::blocked_range<std::uint32_t>(0, height, grain), [&](const tbb::blocked_range<std::uint32_t>& r) {
        reduce_rows(image, out, xs, ys, r.begin(), r.end());
    });
    return out;
}

}  // namespace

std::pair<std::uint32_t, std::uint32_t> fitted_size(std::uint32_t width, std::uint32_t height, std::uint32_t bound) {
    const std::uint32_t long_side = std::max(width, height);
    // Without this an empty image would divide by zero in the next step.
    if (long_side == 0) return {1, 1};
    // 6000 × 4000 with a bound of 512 gives 512 × 341. For 6000 × 2 the short side rounds to 0 and
    // is lifted to 1.
    const double s = std::min(static_cast<double>(bound) / long_side, 1.0);
    auto side = [&](std::uint32_t v) { return std::max<std::uint32_t>(static_cast<std::uint32_t>(std::round(v * s)), 1); };
    return {side(width), side(height)};
}

// The three overloads share one template and differ only in how reduce_rows stores a sample.
irisel::RgbaImage8 area_reduce(const irisel::RgbaImage8& image, std::uint32_t width, std::uint32_t height) {
    return reduce(image, width, height);
}

irisel::RgbaImage16 area_reduce(const irisel::RgbaImage16& image, std::uint32_t width, std::uint32_t height) {
    return reduce(image, width, height);
}

irisel::RgbaImageF32 area_reduce(const irisel::RgbaImageF32& image, std::uint32_t width, std::uint32_t height) {
    return reduce(image, width, height);
}

}  // namespace vantrel::library::thumbnails
