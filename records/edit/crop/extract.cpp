/*
 * Cuts the crop rectangle out of a photo. Without rotation it copies a whole-pixel sub-image;
 * otherwise each output pixel's centre is turned back into the source and the four pixels around
 * it are blended. The output is split by rows among TBB tasks, and a pixel depends only on its own
 * row and column, so the split cannot change the result. The 8-bit and 16-bit entry points share
 * one sampling template.
 */
#include "records/edit/crop/extract.hpp"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <vector>

// Every step is in 32-bit floats in the written order (this file is built without
// contraction into fused multiply-adds), so results match to the last bit everywhere.
namespace vantrel_core::edit::crop {
namespace {

// Truncation toward zero with saturation; NaN gives 0.
std::uint32_t to_u32(float x) {
    // Written as a negation so that NaN, which fails every comparison, also ends here.
    if (!(x > 0.0f)) return 0;
    // The bound is 2^32, which a float holds exactly; converting a value that large to 32 bits
    // would be undefined.
    if (x >= 4294967296.0f) return std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(x);
}

// Nearest integer, halves away from zero.
float nearest(float x) { return std::round(x); }

// The values shared by all pixels of a call: cosine and sine of the angle, the source's centre,
// and the rectangle's top left corner.
struct Sampling {
    float c;
    float s;
    float cx;
    float cy;
    float x0;
    float y0;
};

Sampling sampling_of(const Crop& crop) {
    // Degrees to radians (pi / 180), negated because output positions are turned back to the
    // source. One quarter and 2.5 degrees make 92.5 degrees, about -1.6144.
    const float theta = (static_cast<float>(crop.quarter) * 90.0f + crop.straighten) * -0.017453292f;
    return Sampling{std::cos(theta),
                    std::sin(theta),
                    static_cast<float>(to_u32(crop.image[0])) * 0.5f,
                    static_cast<float>(to_u32(crop.image[1])) * 0.5f,
                    crop.rect.x0,
                    crop.rect.y0};
}

// Fills rows with output rows from first_row on. Both spans hold four samples per pixel, and
// source must hold width * height pixels. An incomplete last row is left unwritten.
template <class T>
void rows_of(std::uint32_t first_row, std::span<T> rows, const Crop& crop, std::uint32_t out_width,
             std::span<const T> source, std::uint32_t width, std::uint32_t height) {
    // Zero sizes would divide by zero in row_count or wrap width - 1 and height - 1 around.
    if (out_width == 0 || width == 0 || height == 0) return;
    constexpr float limit = static_cast<float>(std::numeric_limits<T>::max());
    const Sampling k = sampling_of(crop);
    const float max_x = static_cast<float>(width - 1);
    const float max_y = static_cast<float>(height - 1);
    const std::size_t row_samples = std::size_t{out_width} * 4;
    const std::size_t row_count = rows.size() / row_samples;
    for (std::size_t r = 0; r < row_count; ++r) {
        const float j = static_cast<float>(first_row + r);
        const float dy = (k.y0 + j) + 0.5f - k.cy;
        T* out = rows.data() + r * row_samples;
        for (std::uint32_t i = 0; i < out_width; ++i) {
            // Distance of the pixel's centre from the rotation centre. Unturned, at x0 = 0 in a
            // photo 4 wide, pixel 0 gives 0.5 - 2 = -1.5, and the next step returns -1.5 + 2 - 0.5
            // = 0.
            const float dx = (static_cast<float>(i) + k.x0) + 0.5f - k.cx;
            float sx = dx * k.c + k.cx - dy * k.s - 0.5f;
            // The terms are grouped differently from the line above; regrouping either one can
            // change the last bit.
            float sy = dy * k.c + (k.cy + dx * k.s) - 0.5f;
            // fmax/fmin also turn a NaN position into the edge.
            sx = std::fmin(std::fmax(sx, 0.0f), max_x);
            sy = std::fmin(std::fmax(sy, 0.0f), max_y);
            // The clamp has made the position non-negative and in range, so truncation is a floor.
            // Positions outside the photo repeat its edge.
            const std::uint32_t xl = static_cast<std::uint32_t>(sx);
            const std::uint32_t yt = static_cast<std::uint32_t>(sy);
            // The last column is its own right neighbour: at width 4, sx = 3 gives xl = xr = 3, so
            // no pixel past the row is read.
            const std::uint32_t xr = std::min(xl + 1, width - 1);
            const std::uint32_t yb = std::min(yt + 1, height - 1);
            // Weight of the right column: sx = 2.25 takes a quarter of column 3 and three quarters
            // of column 2.
            const float fx = sx - static_cast<float>(xl);
            const float fy = sy - static_cast<float>(yt);
            // Widened before multiplying, as the sample index of a large photo can exceed 32 bits.
            const T* tl = source.data() + (std::size_t{yt} * width + xl) * 4;
            const T* tr = source.data() + (std::size_t{yt} * width + xr) * 4;
            const T* bl = source.data() + (std::size_t{yb} * width + xl) * 4;
            const T* br = source.data() + (std::size_t{yb} * width + xr) * 4;
            for (int ch = 0; ch < 4; ++ch) {
                const float v = (static_cast<float>(br[ch]) * fx + static_cast<float>(bl[ch]) * (1.0f - fx)) * fy +
                                (static_cast<float>(tr[ch]) * fx + static_cast<float>(tl[ch]) * (1.0f - fx)) * (1.0f - fy);
                // Halves round up here, 127.5 to 128, and the clamp keeps the conversion within T.
                out[std::size_t{i} * 4 + ch] = static_cast<T>(std::clamp(nearest(v), 0.0f, limit));
            }
        }
    }
}

// T, layout and rows must agree on the sample type, and source must already have four channels of
// it.
template <class T, class Rows>
image::Image turned(const Crop& crop, const image::Image& source, image::Layout layout, Rows rows) {
    // A side under half a pixel, or a reversed one, still gives one pixel.
    const std::uint32_t w = to_u32(std::max(nearest(crop.rect.x1 - crop.rect.x0), 1.0f));
    const std::uint32_t h = to_u32(std::max(nearest(crop.rect.y1 - crop.rect.y0), 1.0f));
    std::vector<T> out;
    // Absurd crop values must not wrap the size around into a small buffer.
    const std::uint64_t pixels = std::uint64_t{w} * h;
    // The 64-bit product of two 32-bit sides cannot wrap, but times four it could, so the limit is
    // divided instead.
    if (pixels > out.max_size() / 4) throw std::bad_alloc();
    out.resize(pixels * 4);
    const std::span<const T> src = source.as<T>();
    const std::size_t row_samples = std::size_t{w} * 4;
    // Each task writes its own slice of out and only reads the source, so no locking is needed.
    tbb::parallel_for(tbb::blocked_range<std::uint32_t>(0, h, 1), [&](const tbb::blocked_range<std::uint32_t>& range) {
        const std::span<T> part(out.data() + range.begin() * row_samples, (range.end() - range.begin()) * row_samples);
        rows(range.begin(), part, crop, w, src, source.width, source.height);
    });
    return image::Image{w, h, layout, std::move(out)};
}

}  // namespace

void extract_rows(std::uint32_t first_row, std::span<std::uint8_t> rows, const Crop& crop, std::uint32_t out_width,
                  std::span<const std::uint8_t> source, std::uint32_t width, std::uint32_t height) {
    rows_of(first_row, rows, crop, out_width, source, width, height);
}

void extract_rows_16(std::uint32_t first_row, std::span<std::uint16_t> rows, const Crop& crop, std::uint32_t out_width,
                     std::span<const std::uint16_t> source, std::uint32_t width, std::uint32_t height) {
    rows_of(first_row, rows, crop, out_width, source, width, height);
}

image::Image extract(const Crop& crop, const image::Image& source) {
    // Unturned crops keep their exact pixels, with each edge rounded to a whole pixel instead of
    // blended.
    if (crop.quarter == 0 && crop.straighten == 0.0f) {
        const std::uint32_t left = to_u32(nearest(crop.rect.x0));
        const std::uint32_t top = to_u32(nearest(crop.rect.y0));
        std::uint64_t right = std::min(to_u32(nearest(crop.rect.x1)), to_u32(crop.image[0]));
        std::uint64_t bottom = std::min(to_u32(nearest(crop.rect.y1)), to_u32(crop.image[1]));
        // Keeps at least one pixel: edges 10.2 and 10.4 both round to 10, so right becomes 11. The
        // 64-bit sum cannot wrap even when left is saturated at 2^32 - 1.
        right = std::max(right, std::uint64_t{left} + 1);
        bottom = std::max(bottom, std::uint64_t{top} + 1);
        return image::sub_image(source, left, top, static_cast<std::uint32_t>(right - left),
                                static_cast<std::uint32_t>(bottom - top));
    }
    if (source.layout == image::Layout::Rgba16)
        return turned<std::uint16_t>(crop, source, image::Layout::Rgba16, extract_rows_16);
    if (source.layout == image::Layout::Rgba8)
        return turned<std::uint8_t>(crop, source, image::Layout::Rgba8, extract_rows);
    // Other layouts are converted first, since the sampler steps four samples per pixel. The
    // temporary lives until turned() returns.
    return turned<std::uint8_t>(crop, image::to_rgba8(source), image::Layout::Rgba8, extract_rows);
}

}  // namespace vantrel_core::edit::crop
