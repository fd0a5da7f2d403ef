/*
 * Resizes images with a separable Lanczos filter and sharpens them with an unsharp mask. Both work
 * in two passes, rows first and then columns, with a float buffer between them so that samples are
 * rounded once, at the end. make_taps works out the weights of an axis ahead, so resize only sums
 * products. Within a pass each row is a separate task that writes only its own row, and the second
 * pass starts after the first is complete. The two public functions pick the sample type and turn
 * away empty images.
 */
#include "io/export/resample.hpp"

#include <tbb/parallel_for.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace vantrel_io::export_ {
namespace {

using vantrel_core::image::Layout;

// For each of n outputs over m inputs: the first input it reads and the normalised weights.
struct Taps {
    std::vector<std::uint32_t> first;
    // How many of the output's `width` weights are in use; the rest stay 0.
    std::vector<std::uint32_t> count;
    std::vector<float> weights;  // `width` per output
    std::size_t width = 0;
};

// sinc(x) · sinc(x / 3), and zero from 3 outward. The value near 0 is given directly, since the
// formula would divide 0 by 0 there.
double lanczos3(double x) {
    x = std::abs(x);
    if (x < 1e-9) return 1.0;
    if (x >= 3.0) return 0.0;
    const double px = std::numbers::pi * x;
    return 3.0 * std::sin(px) * std::sin(px / 3.0) / (px * px);
}

Taps make_taps(std::uint32_t m, std::uint32_t n) {
    Taps t;
    const double scale = double(m) / double(n);
    // Shrinking widens the filter by the scale so that no inputs are skipped; enlarging keeps the
    // plain radius of 3.
    const double stretch = std::max(scale, 1.0);
    const double support = 3.0 * stretch;
    // An upper bound on hi - lo below: rounding both ends outward adds less than 2 to twice the
    // support.
    t.width = static_cast<std::size_t>(std::ceil(support) * 2 + 2);
    t.first.resize(n);
    t.count.resize(n);
    t.weights.assign(t.width * n, 0.0f);
    std::vector<double> w(t.width);
    for (std::uint32_t i = 0; i < n; ++i) {
        // Sample centres lie at half positions. For 8 inputs and 4 outputs, output 0 has its
        // centre at 1 and support 6, so it reads inputs 0 to 6.
        const double centre = (i + 0.5) * scale;
        const auto lo = static_cast<std::int64_t>(std::max(0.0, std::floor(centre - support)));
        const auto hi = static_cast<std::int64_t>(std::min<double>(m, std::ceil(centre + support)));
        const std::size_t k = static_cast<std::size_t>(std::max<std::int64_t>(hi - lo, 0));
        double sum = 0;
        for (std::size_t j = 0; j < k; ++j) {
            w[j] = lanczos3((double(lo + std::int64_t(j)) + 0.5 - centre) / stretch);
            sum += w[j];
        }
        // Dividing by the sum keeps flat areas at their level, also at the borders, where the
        // window is cut short.
        for (std::size_t j = 0; j < k; ++j) t.weights[i * t.width + j] = static_cast<float>(sum != 0 ? w[j] / sum : 0);
        t.first[i] = static_cast<std::uint32_t>(lo);
        t.count[i] = static_cast<std::uint32_t>(k);
    }
    return t;
}

// Rounds by adding 0.5 and truncating. The clamp is needed because Lanczos weights can be negative
// and overshoot: in 8 bits -12 gives 0, 127.6 gives 128 and 260 gives 255.
template <class T>
T to_sample(float v) {
    constexpr float top = float(std::numeric_limits<T>::max());
    return static_cast<T>(std::clamp(v + 0.5f, 0.0f, top));
}

// Needs samples of type T with four channels per pixel, and sides above 0. Alpha is filtered like
// the colours.
template <class T>
Image resize(const Image& image, std::uint32_t w, std::uint32_t h) {
    const std::vector<T>& in = image.as<T>();
    const std::uint32_t sw = image.width, sh = image.height;
    const Taps tx = make_taps(sw, w), ty = make_taps(sh, h);
    // Horizontal pass into floats (w × sh), then the vertical pass into samples.
    std::vector<float> mid(std::size_t{w} * sh * 4);
    tbb::parallel_for(std::uint32_t{0}, sh, [&](std::uint32_t y) {
        const T* row = in.data() + std::size_t{y} * sw * 4;
        float* out = mid.data() + std::size_t{y} * w * 4;
        for (std::uint32_t x = 0; x < w; ++x) {
            float acc[4] = {0, 0, 0, 0};
            const float* wt = &tx.weights[x * tx.width];
            const T* src = row + std::size_t{tx.first[x]} * 4;
            for (std::uint32_t k = 0; k < tx.count[x]; ++k)
                for (int c = 0; c < 4; ++c) acc[c] += wt[k] * float(src[k * 4 + c]);
            for (int c = 0; c < 4; ++c) out[x * 4 + c] = acc[c];
        }
    });
    std::vector<T> out(std::size_t{w} * h * 4);
    tbb::parallel_for(std::uint32_t{0}, h, [&](std::uint32_t y) {
        // Adds up whole rows of mid, which reads memory in order instead of jumping down each
        // column.
        std::vector<float> acc(std::size_t{w} * 4, 0.0f);
        const float* wt = &ty.weights[y * ty.width];
        for (std::uint32_t k = 0; k < ty.count[y]; ++k) {
            const float* src = mid.data() + std::size_t{ty.first[y] + k} * w * 4;
            const float f = wt[k];
            for (std::size_t i = 0; i < acc.size(); ++i) acc[i] += f * src[i];
        }
        T* dst = out.data() + std::size_t{y} * w * 4;
        for (std::size_t i = 0; i < acc.size(); ++i) dst[i] = to_sample<T>(acc[i]);
    });
    Image result;
    result.width = w;
    result.height = h;
    result.layout = image.layout;
    result.samples = std::move(out);
    return result;
}

// Weights for offsets -radius to radius, scaled to sum to 1 so that blurring keeps the brightness.
// Sigma 0.5 gives radius 2 and 5 weights; 0.7 and 1.0 give radius 3 and 7 weights.
std::vector<float> gaussian(float sigma) {
    const int radius = std::max(1, static_cast<int>(std::ceil(3.0f * sigma)));
    std::vector<float> k(2 * radius + 1);
    float sum = 0;
    for (int i = -radius; i <= radius; ++i) sum += k[i + radius] = std::exp(-0.5f * i * i / (sigma * sigma));
    for (float& v : k) v /= sum;
    return k;
}

// Works in place: the first pass blurs the whole image into mid before the second changes a pixel.
// Alpha, the fourth channel, is left alone.
template <class T>
void sharpen(Image& image, float sigma, float threshold) {
    std::vector<T>& px = image.as<T>();
    const std::uint32_t w = image.width, h = image.height;
    const std::vector<float> k = gaussian(sigma);
    const int r = static_cast<int>(k.size() / 2);
    // Horizontal blur of the colour channels into floats, then vertical blur and the mask.
    std::vector<float> mid(std::size_t{w} * h * 3);
    tbb::parallel_for(std::uint32_t{0}, h, [&](std::uint32_t y) {
        const T* row = px.data() + std::size_t{y} * w * 4;
        float* out = mid.data() + std::size_t{y} * w * 3;
        for (std::int64_t x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                float acc = 0;
                for (int i = -r; i <= r; ++i) {
                    // Past the border the edge pixel is repeated, so the weights still sum to 1.
                    const std::int64_t sx = std::clamp<std::int64_t>(x + i, 0, w - 1);
                    acc += k[i + r] * float(row[sx * 4 + c]);
                }
                out[x * 3 + c] = acc;
            }
    });
    constexpr float top = float(std::numeric_limits<T>::max());
    tbb::parallel_for(std::uint32_t{0}, h, [&](std::uint32_t y) {
        // Other rows are read from mid alone, so rewriting this one doesn't disturb the tasks
        // beside it.
        T* row = px.data() + std::size_t{y} * w * 4;
        for (std::uint32_t x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                float blurred = 0;
                for (int i = -r; i <= r; ++i) {
                    const std::int64_t sy = std::clamp<std::int64_t>(std::int64_t{y} + i, 0, std::int64_t{h} - 1);
                    blurred += k[i + r] * mid[(std::size_t(sy) * w + x) * 3 + c];
                }
                const float v = float(row[x * 4 + c]);
                const float d = v - blurred;
                // With threshold 2, a value of 100 over a blur of 90 becomes 110, while 100 over
                // 99 stays as it is, so faint differences aren't amplified. The clamp catches sums
                // outside the sample range.
                if (std::abs(d) > threshold) row[x * 4 + c] = static_cast<T>(std::clamp(std::round(v + d), 0.0f, top));
            }
    });
}

}  // namespace

Image resize_lanczos3(const Image& image, std::uint32_t width, std::uint32_t height) {
    // make_taps divides by the output side and needs at least one input to weigh.
    if (image.width == 0 || image.height == 0 || width == 0 || height == 0) return Image::blank(width, height, image.layout);
    return image.layout == Layout::Rgba16 ? resize<std::uint16_t>(image, width, height)
                                          : resize<std::uint8_t>(image, width, height);
}

void unsharp_mask(Image& image, float sigma, float threshold) {
    // The negated test turns away a NaN sigma too; gaussian divides by sigma squared.
    if (image.width == 0 || image.height == 0 || !(sigma > 0)) return;
    if (image.layout == Layout::Rgba16) sharpen<std::uint16_t>(image, sigma, threshold);
    else sharpen<std::uint8_t>(image, sigma, threshold);
}

}  // namespace vantrel_io::export_
