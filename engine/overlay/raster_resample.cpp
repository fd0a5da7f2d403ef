/*
 * Resamples straight RGBA rows to the drawn size in two separable passes. Each band given to push
 * is filtered across in parallel, every row into its own slot of band_, and then fed to down one
 * row at a time. The vertical pass depends on source order and changes rows_ without locking, so
 * it must stay outside the parallel loop. finish_row turns each completed output row back into
 * straight bytes. A source already at the drawn size skips both passes.
 */
#include "engine/overlay/raster_resample.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

namespace irisel::overlay {
namespace {

// Four samples at once: one pixel per vector.
typedef float Pixel __attribute__((vector_size(16)));
typedef std::uint32_t Samples __attribute__((vector_size(16)));

// Goes through memcpy because a float pointer need not have the 16-byte alignment Pixel requires.
Pixel load(const float* p) {
    Pixel v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

void store(float* p, Pixel v) { std::memcpy(p, &v, sizeof v); }

// Negative in places: lanczos3(1.5) is about -0.135, so filtered sums can leave 0 to 255 and
// finish_row has to clamp them. The test near zero avoids 0 / 0.
double lanczos3(double x) {
    x = std::abs(x);
    if (x < 1e-9) return 1.0;
    if (x >= 3) return 0.0;
    const double px = M_PI * x;
    return 3 * std::sin(px) * std::sin(px / 3) / (px * px);
}

}  // namespace

// Shrinking widens the filter by the scale; growing keeps it 3 source pixels to each side. From
// 100 inputs to 10, output 5 has centre 55 and support 30 and reads inputs 25 to 84. From 10 to
// 20, output 10 has centre 5.25 and reads 2 to 8.
LanczosTaps::LanczosTaps(std::uint32_t m, std::uint32_t n) {
    const double scale = double(m) / n;
    const double filter_scale = std::max(scale, 1.0);
    const double support = 3.0 * filter_scale;
    first.reserve(n);
    count.reserve(n);
    offset.reserve(n);
    std::vector<double> w;
    for (std::uint32_t i = 0; i < n; ++i) {
        const double centre = (i + 0.5) * scale;
        const auto lo = static_cast<std::int64_t>(std::max(0.0, std::floor(centre - support)));
        const auto hi = std::max<std::int64_t>(lo + 1, static_cast<std::int64_t>(std::min<double>(m, std::ceil(centre + support))));
        w.clear();
        double sum = 0;
        for (std::int64_t j = lo; j < hi; ++j) {
            w.push_back(lanczos3((j + 0.5 - centre) / filter_scale));
            sum += w.back();
        }
        first.push_back(static_cast<std::uint32_t>(lo));
        count.push_back(static_cast<std::uint32_t>(hi - lo));
        offset.push_back(weights.size());
        // Windows are cut off at the image's edges; dividing by the sum makes the remaining
        // weights add up to 1, so brightness holds there.
        for (const double v : w) weights.push_back(static_cast<float>(sum != 0 ? v / sum : v));
    }
}

// Unless rows are copied, height must be at least 1: the last output row's taps decide how many
// source rows are needed.
RasterResampler::RasterResampler(std::uint32_t source_width, std::uint32_t source_height, std::uint32_t width,
                                 std::uint32_t height)
    : source_width_(source_width),
      tx_(source_width, width),
      ty_(source_height, height),
      copy_(source_width == width && source_height == height),
      accumulate_(source_height > height),
      needed_rows_(copy_ ? source_height : ty_.end(height - 1)),
      out_(width, height) {
    if (!copy_) sums_.resize(std::size_t{width} * 4);
}

void RasterResampler::across(const std::uint8_t* row, std::vector<float>& premultiplied, Row& out) const {
    // Premultiplied as (c·a + 127) / 255 in integers; clear and opaque pixels, most of a
    // watermark, take the short ways.
    premultiplied.resize(std::size_t{source_width_} * 4);
    for (std::size_t x = 0; x < source_width_; ++x) {
        const std::uint8_t* in = row + x * 4;
        float* pre = &premultiplied[x * 4];
        const Samples v = {in[0], in[1], in[2], in[3]};
        if (in[3] == 255) {
            store(pre, __builtin_convertvector(v, Pixel));
        } else if (in[3] == 0) {
            store(pre, Pixel{0, 0, 0, 0});
        } else {
            // Alpha is multiplied by 255 so that the division returns it unchanged. A colour of
            // 200 under alpha 128 gives t = 25727 and comes out as 100.
            const Samples a = {in[3], in[3], in[3], 255};
            const Samples t = v * a + 127;
            // t / 255, exact for t below 65535.
            store(pre, __builtin_convertvector((t + 1 + (t >> 8)) >> 8, Pixel));
        }
    }
    out.resize(std::size_t{out_.width} * 4);
    const float* in = premultiplied.data();
    for (std::uint32_t x = 0; x < out_.width; ++x) {
        const float* w = &tx_.weights[tx_.offset[x]];
        const float* p = in + std::size_t{tx_.first[x]} * 4;
        // Four sums side by side: a large graphic drawn small has hundreds of taps per pixel,
        // and one sum would wait for each addition before the next.
        Pixel s0 = {0, 0, 0, 0}, s1 = s0, s2 = s0, s3 = s0;
        const std::uint32_t n = tx_.count[x];
        std::uint32_t k = 0;
        for (; k + 4 <= n; k += 4, p += 16) {
            s0 += w[k] * load(p);
            s1 += w[k + 1] * load(p + 4);
            s2 += w[k + 2] * load(p + 8);
            s3 += w[k + 3] * load(p + 12);
        }
        for (; k < n; ++k, p += 4) s0 += w[k] * load(p);
        store(&out[std::size_t{x} * 4], (s0 + s1) + (s2 + s3));
    }
}

// Undoes the premultiplying with rounding: colour 64 under alpha 128 gives (64 · 255 + 64) / 128 =
// 128. Negative weights can leave a colour above its alpha, hence the cap at 255.
void RasterResampler::finish_row(std::uint32_t y, const Row& sums) {
    std::uint8_t* o = &out_.samples[std::size_t{y} * out_.width * 4];
    for (std::uint32_t x = 0; x < out_.width; ++x, o += 4) {
        const float* v = &sums[std::size_t{x} * 4];
        const unsigned a = static_cast<unsigned>(std::clamp(std::round(v[3]), 0.0f, 255.0f));
        o[3] = static_cast<std::uint8_t>(a);
        for (int c = 0; c < 3; ++c) {
            const unsigned pc = static_cast<unsigned>(std::clamp(std::round(v[c]), 0.0f, 255.0f));
            o[c] = a == 0 ? 0 : static_cast<std::uint8_t>(std::min(255u, (pc * 255 + a / 2) / a));
        }
    }
}

void RasterResampler::push(const std::uint8_t* rows, std::size_t stride, std::uint32_t count) {
    // The inner min keeps the unsigned subtraction from wrapping; surplus rows are ignored.
    count = std::min(count, needed_rows_ - std::min(next_row_, needed_rows_));
    if (count == 0) return;
    // Copied rows keep the colours under clear pixels, which finish_row would set to 0.
    if (copy_) {
        for (std::uint32_t i = 0; i < count; ++i, ++next_row_)
            std::memcpy(&out_.samples[std::size_t{next_row_} * out_.width * 4], rows + i * stride,
                        std::size_t{out_.width} * 4);
        return;
    }
    band_.resize(std::max<std::size_t>(band_.size(), count));
    tbb::parallel_for(tbb::blocked_range<std::uint32_t>(0, count), [&](const tbb::blocked_range<std::uint32_t>& range) {
        std::vector<float> premultiplied;
        for (std::uint32_t i = range.begin(); i < range.end(); ++i) across(rows + i * stride, premultiplied, band_[i]);
    });
    for (std::uint32_t i = 0; i < count; ++i) down(next_row_++, band_[i]);
}

void RasterResampler::down(std::uint32_t r, Row& row) {
    const std::uint32_t h = out_.height;
    if (accumulate_) {
        // The output rows whose taps start at this row open; those whose taps end here close.
        while (open_first_ + rows_.size() < h && ty_.first[open_first_ + rows_.size()] <= r)
            rows_.emplace_back(std::size_t{out_.width} * 4, 0.0f);
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            const std::uint32_t y = open_first_ + static_cast<std::uint32_t>(i);
            if (r >= ty_.end(y)) continue;
            const float w = ty_.weights[ty_.offset[y] + (r - ty_.first[y])];
            float* sums = rows_[i].data();
            for (std::size_t k = 0; k < row.size(); k += 4) store(sums + k, load(sums + k) + w * load(&row[k]));
        }
        // Window ends never decrease from one output row to the next, so the front row finishes
        // first. From 100 rows to 10, row 0 reads 0 to 34 and closes when r is 34, with rows 1 to
        // 5 still open.
        while (!rows_.empty() && ty_.end(open_first_) <= r + 1) {
            finish_row(open_first_++, rows_.front());
            rows_.pop_front();
        }
        return;
    }
    // Growing: each output row reads a few source rows, which are held until the last reads them.
    if (next_out_ >= h || r < ty_.first[next_out_]) return;
    if (rows_.empty()) held_first_ = r;
    // Moving takes the storage out of band_'s slot; across resizes it for the next band.
    rows_.push_back(std::move(row));
    // One source row can finish several outputs: from 10 rows to 20, outputs 0 and 1 both end at 4
    // and are written when row 3 arrives.
    while (next_out_ < h && ty_.end(next_out_) <= r + 1) {
        const std::uint32_t y = next_out_++;
        std::fill(sums_.begin(), sums_.end(), 0.0f);
        for (std::uint32_t k = 0; k < ty_.count[y]; ++k) {
            const float w = ty_.weights[ty_.offset[y] + k];
            const float* in = rows_[ty_.first[y] + k - held_first_].data();
            for (std::size_t i = 0; i < sums_.size(); i += 4) store(&sums_[i], load(&sums_[i]) + w * load(in + i));
        }
        finish_row(y, sums_);
    }
    // First taps never decrease either, so rows before the next output's first are done with;
    // held_first_ must move along to keep the indexes into rows_ right.
    while (!rows_.empty() && next_out_ < h && held_first_ < ty_.first[next_out_]) {
        rows_.pop_front();
        ++held_first_;
    }
}

// Moves the picture out, so call it once, after the last push.
RgbaImage8 RasterResampler::take() { return std::move(out_); }

}  // namespace irisel::overlay
