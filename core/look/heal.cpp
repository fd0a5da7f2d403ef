/*
 * Searches outward from a spot for a patch to copy from, comparing colours around each candidate
 * with those around the spot. find_source converts the spot from fractions to pixels, samples with
 * ring_samples and disc_samples, reduces the samples through colour_stats and turns the winner
 * back into fractions. The sampling functions expect pixels, so fractions must not reach them.
 */
#include "core/look/heal.hpp"

#include <algorithm>
#include <cmath>

namespace vantrel_core::look::heal {
namespace {

constexpr float tau = 6.2831855f;

// round() halves away from zero, then held inside 0 … limit; NaN reads as 0.
std::uint32_t pixel_index(float v, std::uint32_t limit) {
    const float r = std::round(v);
    if (!(r > 0)) return 0;
    // Tested before the cast, because converting a float beyond the integer's range is undefined.
    if (r >= static_cast<float>(limit)) return limit;
    return static_cast<std::uint32_t>(r);
}

// Needs a non-empty image: with width or height 0, subtracting 1 would wrap to the largest
// unsigned value. Both callers return early in that case. Positions outside the image read the
// nearest edge pixel.
Sample sample_at(const RgbaView& image, float x, float y) {
    const std::uint8_t* p = image.pixel(pixel_index(x, image.width - 1), pixel_index(y, image.height - 1));
    return {static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])};
}

}  // namespace

std::vector<Sample> ring_samples(const RgbaView& image, Point centre, float radius) {
    std::vector<Sample> samples;
    if (image.pixel_count() == 0) return samples;
    samples.reserve(48);
    for (const float factor : {1.15f, 1.5f}) {
        for (int k = 0; k < 24; ++k) {
            const float theta = static_cast<float>(k) * tau / 24.0f;
            samples.push_back(sample_at(image, centre.x + std::cos(theta) * factor * radius,
                                        centre.y + std::sin(theta) * factor * radius));
        }
    }
    return samples;
}

std::vector<Sample> disc_samples(const RgbaView& image, Point centre, float radius) {
    std::vector<Sample> samples;
    if (image.pixel_count() == 0) return samples;
    samples.reserve(29);
    for (int i = 0; i < 49; ++i) {
        // Row and column each run from -1 to 1 in steps of a third: i = 10 is row 1, column 3,
        // giving u = -2/3 and v = 0.
        const float u = 2.0f * static_cast<float>(i / 7) / 6.0f - 1.0f;
        const float v = 2.0f * static_cast<float>(i % 7) / 6.0f - 1.0f;
        if (u * u + v * v > 1.0f) continue;
        samples.push_back(sample_at(image, centre.x + v * radius, centre.y + u * radius));
    }
    return samples;
}

ColourStats colour_stats(const std::vector<Sample>& samples) {
    ColourStats stats;
    if (samples.empty()) return stats;
    const auto n = static_cast<float>(samples.size());
    for (const auto& s : samples)
        for (int c = 0; c < 3; ++c) stats.mean[c] += s[c];
    for (float& m : stats.mean) m /= n;
    float squares = 0;
    for (const auto& s : samples) {
        for (int c = 0; c < 3; ++c) {
            const float d = s[c] - stats.mean[c];
            squares += d * d;
        }
    }
    // The sum covers three channels but is divided by the number of samples: (0,0,0) and (2,2,2)
    // have mean 1, squares 6 and spread √3.
    stats.spread = std::sqrt(squares / n);
    return stats;
}

Point find_source(const RgbaView& image, Point centre, float radius) {
    if (image.pixel_count() == 0) return centre;
    const auto w = static_cast<float>(image.width);
    const auto h = static_cast<float>(image.height);
    // At least 2 pixels, which also replaces a NaN radius. A radius of 0.01 on a 4000 × 3000 image
    // gives 40.
    const float r = std::fmax(std::max(w, h) * radius, 2.0f);
    const Point c{centre.x * w, centre.y * h};

    const ColourStats target = colour_stats(ring_samples(image, c, r));
    bool found = false;
    float best_score = 0;
    Point best;
    // Even the nearest distance, 2.2 r, exceeds 2 r, so a candidate's disc never overlaps the
    // spot's.
    for (const float k : {2.2f, 3.0f, 4.0f}) {
        for (int q = 0; q < 16; ++q) {
            const float theta = static_cast<float>(q) * tau * 0.0625f;
            const Point p{c.x + std::cos(theta) * k * r, c.y + std::sin(theta) * k * r};
            // The candidate's outer ring must lie inside the image.
            if (!(p.x - 1.5f * r >= 0 && p.y - 1.5f * r >= 0 && p.x + 1.5f * r <= w && p.y + 1.5f * r <= h))
                continue;
            const ColourStats around = colour_stats(ring_samples(image, p, r));
            const ColourStats inside = colour_stats(disc_samples(image, p, r));
            // fmax ignores a NaN operand, as the comparison rules want.
            const float score = std::fabs(around.mean[0] - target.mean[0]) +
                                std::fabs(around.mean[1] - target.mean[1]) +
                                std::fabs(around.mean[2] - target.mean[2]) + std::fabs(around.spread - target.spread) +
                                2.0f * std::fmax(inside.spread - std::fmax(around.spread, target.spread), 0.0f) +
                                0.5f * k;
            // The strict comparison keeps the earlier candidate on a tie, which is the nearer one
            // when distances differ.
            if (!found || score < best_score) {
                found = true;
                best_score = score;
                best = p;
            }
        }
    }
    // No candidate fitted, so step right and hold the disc within the width: w = 100, r = 20, c.x
    // = 50 gives 94, pulled back to 80. The outer fmax wins when the image is narrower than 2 r.
    if (!found) best = {std::fmax(std::fmin(c.x + 2.2f * r, w - r), r), c.y};
    return {best.x / w, best.y / h};
}

}  // namespace vantrel_core::look::heal
