/*
 * Blends an 8-bit overlay into a borrowed buffer of 8-bit, 16-bit or float samples. blend clips
 * the overlay to the target pixel by pixel, converts each visible pixel's colour with encode_for,
 * and passes it with a weight to blend_into, which mixes it into the pixel's first three channels.
 * The target's own alpha, where it has one, keeps its value.
 */
#include "engine/overlay/composite.hpp"

#include <algorithm>
#include <cmath>

#include "base/log.hpp"
#include "engine/display/output_transform.hpp"

namespace irisel::overlay::composite {
namespace {

double decode(double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); }
double encode(double v) { return v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1.0 / 2.4) - 0.055; }

template <class T>
void blend_into(T* samples, const TargetImage& target, std::size_t index, float weight, const float colour[3]) {
    for (int c = 0; c < 3; ++c) {
        T& s = samples[index + c];
        if constexpr (std::is_same_v<T, float>) {
            const float out = (1 - weight) * s + weight * colour[c];
            s = std::clamp(out, 0.0f, 1.0f);
        } else {
            constexpr double max = std::is_same_v<T, std::uint8_t> ? 255.0 : 65535.0;
            // Samples are mixed on a 0 to 1 scale and then scaled back: an 8-bit 51 is 0.2, so
            // white at weight 0.5 gives 0.6, stored as 153.
            const double out = (1 - weight) * (s / max) + weight * colour[c];
            s = static_cast<T>(std::round(std::clamp(out * max, 0.0, max)));
        }
    }
    (void)target;
}

}  // namespace

void encode_for(OutputSpace space, const float in[3], float out[3]) {
    if (space != OutputSpace::display_p3) {
        std::copy(in, in + 3, out);
        return;
    }
    double lin[3];
    // The matrix holds for linear light only, so the values are decoded before it and encoded
    // again after it.
    for (int c = 0; c < 3; ++c) lin[c] = decode(in[c]);
    for (int r = 0; r < 3; ++r) {
        double v = 0;
        for (int c = 0; c < 3; ++c) v += display::kRec709ToP3[r][c] * lin[c];
        out[r] = static_cast<float>(encode(std::clamp(v, 0.0, 1.0)));
    }
}

void blend(TargetImage target, const RgbaImage8& overlay, std::int64_t x, std::int64_t y, OutputSpace space,
           float opacity) {
    if (target.channels < 3) {
        base::log::warn(kCompositeTarget, "Overlays aren't composited onto greyscale images");
        return;
    }
    // NaN would pass through std::clamp and the weight test below, so it becomes 0, which draws
    // nothing.
    const float strength = std::clamp(std::isnan(opacity) ? 0.0f : opacity, 0.0f, 1.0f);
    for (std::uint32_t j = 0; j < overlay.height; ++j) {
        // Compared as unsigned: rows above the image wrap to large values and are dropped.
        const auto ty = static_cast<std::uint64_t>(y + j);
        if (ty >= target.height) continue;
        for (std::uint32_t i = 0; i < overlay.width; ++i) {
            const auto tx = static_cast<std::uint64_t>(x + i);
            if (tx >= target.width) continue;
            const std::uint8_t* o = &overlay.samples[(std::size_t{j} * overlay.width + i) * 4];
            // Opacity 0.5 with an overlay alpha of 51 gives a weight of 0.1.
            const float weight = strength * o[3] / 255.0f;
            if (weight <= 0) continue;
            const float srgb[3] = {o[0] / 255.0f, o[1] / 255.0f, o[2] / 255.0f};
            float colour[3];
            encode_for(space, srgb, colour);
            // Counts samples, not bytes: pixel (1, 2) of a 4-wide RGBA image starts at (2 * 4 + 1)
            // * 4 = 36.
            const std::size_t index = (ty * target.width + tx) * target.channels;
            switch (target.kind) {
                case SampleKind::u8: blend_into(static_cast<std::uint8_t*>(target.samples), target, index, weight, colour); break;
                case SampleKind::u16: blend_into(static_cast<std::uint16_t*>(target.samples), target, index, weight, colour); break;
                case SampleKind::f32: blend_into(static_cast<float*>(target.samples), target, index, weight, colour); break;
            }
        }
    }
}

}  // namespace irisel::overlay::composite
