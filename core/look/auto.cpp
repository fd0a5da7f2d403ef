/*
 * Reduces an RGBA rendering to the few numbers that drive automatic tone and white balance.
 * luma_histogram turns the pixels into samples, which exposure reads in linear form and suggest in
 * encoded form. neutral_average walks the pixels itself because it needs the three channels apart.
 * An image without usable pixels gives no value, or neutral settings from suggest.
 */
#include "core/look/auto.hpp"

#include "core/look/srgb_linear.hpp"

#include <algorithm>
#include <cmath>
#include <compare>

namespace vantrel_core::look::auto_ {
namespace {

// Index nearest to a fraction of a sorted list: with n = 101, 0.95 gives 95. n must be at least 1,
// since n - 1 is unsigned and would wrap at zero.
float index_fraction(float fraction, std::size_t n) {
    return std::round(fraction * static_cast<float>(n - 1));
}

}  // namespace

std::vector<LumaSample> luma_histogram(const RgbaView& image) {
    std::vector<LumaSample> samples;
    const std::size_t count = image.pixel_count();
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* p = image.pixel(i);
        // Alpha is a yes-or-no test, not a weight: a partly transparent pixel counts in full.
        if (p[3] == 0) continue;
        const float linear = 0.2126f * linear_from_byte(p[0]) + 0.7152f * linear_from_byte(p[1]) +
                             0.0722f * linear_from_byte(p[2]);
        const float encoded = (0.2126f * p[0] + 0.7152f * p[1] + 0.0722f * p[2]) / 255.0f;
        samples.push_back({linear, encoded});
    }
    return samples;
}

std::optional<float> exposure(const RgbaView& image) {
    const auto samples = luma_histogram(image);
    if (samples.empty()) return std::nullopt;
    double sum = 0;
    // The floor keeps one black pixel from dragging the whole mean to minus infinity.
    for (const auto& s : samples) sum += std::log(std::max(s.linear, 0.0001f));
    const double mean = sum / static_cast<double>(samples.size());
    // A log-average of 0.045 gives log2(0.18 / 0.045) = 2 EV.
    const double ev = std::log2(0.18 / std::exp(mean));
    return static_cast<float>(std::clamp(ev, -3.0, 3.0));
}

AutoTone suggest(const RgbaView& image, float exposure) {
    const auto samples = luma_histogram(image);
    if (samples.empty()) return AutoTone{exposure, 1, 0, 0};
    std::vector<float> luma;
    luma.reserve(samples.size());
    for (const auto& s : samples) luma.push_back(s.encoded);
    std::sort(luma.begin(), luma.end(), [](float a, float b) { return std::strong_order(a, b) < 0; });

    const std::size_t n = luma.size();
    const auto bright = std::count_if(luma.begin(), luma.end(), [](float l) { return l >= 0.97f; });
    const auto dark = std::count_if(luma.begin(), luma.end(), [](float l) { return l <= 0.06f; });
    const float high = luma[static_cast<std::size_t>(index_fraction(0.95f, n))];
    const float low = luma[static_cast<std::size_t>(index_fraction(0.05f, n))];

    AutoTone tone;
    tone.exposure = exposure;
    // A spread of 0.8 between the two percentiles leaves contrast at 1, and 0.5 gives about 1.26.
    // A flat image meets the 0.05 floor, which avoids a division by zero, and ends at 1.3.
    tone.contrast = std::clamp(std::sqrt(0.8f / std::max(high - low, 0.05f)), 0.85f, 1.3f);
    // With 1% of the pixels bright this is -0.25; the limit is reached at 2.8%. Shadows reach
    // theirs at 20% dark pixels.
    tone.highlights = -std::min(25.0f * static_cast<float>(bright) / static_cast<float>(n), 0.7f);
    tone.shadows = std::min(2.5f * static_cast<float>(dark) / static_cast<float>(n), 0.5f);
    return tone;
}

std::optional<Colour> neutral_average(const RgbaView& image) {
    double total_weight = 0;
    Colour sum{0, 0, 0};
    const std::size_t count = image.pixel_count();
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* p = image.pixel(i);
        if (p[3] == 0 || std::max({p[0], p[1], p[2]}) > 244) continue;  // clipped pixels lie about colour
        const double r = linear_from_byte(p[0]);
        const double g = linear_from_byte(p[1]);
        const double b = linear_from_byte(p[2]);
        const double u = std::max({std::max(r, 0.0), g, b});
        const double m = std::min({r, g, b});
        // This also keeps u away from zero for the divisions below.
        if (u < 0.02) continue;  // too dark to judge
        // The weight equals (m / u)^6: a grey pixel counts 1, one whose smallest channel is half
        // its largest only 1/64.
        const double w = std::pow(1.0 - (u - m) / u, 6);
        total_weight += w;
        sum[0] += w * r / u;
        sum[1] += w * g / u;
        sum[2] += w * b / u;
    }
    if (total_weight <= 0.000001) return std::nullopt;
    return Colour{sum[0] / total_weight, sum[1] / total_weight, sum[2] / total_weight};
}

}  // namespace vantrel_core::look::auto_
