#pragma once
// Measurements behind automatic tone and automatic white balance, taken on a small 8-bit RGBA
// rendering of the photo. Transparent pixels (alpha 0) are ignored throughout. `auto` is a
// keyword, hence the trailing underscore.
#include "core/look/rgba_view.hpp"

#include <array>
#include <optional>
#include <vector>

namespace vantrel_core::look::auto_ {

struct LumaSample {
    float linear = 0;   // Y of the linearised channels
    float encoded = 0;  // luma of the channel bytes themselves, 0..1
};

struct AutoTone {
    float exposure = 0;    // EV
    float contrast = 1;    // multiplier, 0.85 … 1.3
    float highlights = 0;  // −0.7 … 0
    float shadows = 0;     // 0 … 0.5
    bool operator==(const AutoTone&) const = default;
};

// Linear-light R, G, B.
using Colour = std::array<double, 3>;

// One sample per opaque pixel, in pixel order.
std::vector<LumaSample> luma_histogram(const RgbaView& image);

// The exposure that brings the log-average luminance to mid grey (0.18), within −3 … 3 EV.
std::optional<float> exposure(const RgbaView& image);

// Contrast, highlights and shadows for a rendering made at `exposure`.
AutoTone suggest(const RgbaView& image, float exposure);

// The weighted average of the near-neutral, unclipped pixels, each scaled to its largest channel.
std::optional<Colour> neutral_average(const RgbaView& image);

}  // namespace vantrel_core::look::auto_
