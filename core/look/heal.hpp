#pragma once
// Where a new heal spot takes its pixels from: the nearby patch whose surroundings look most like
// the spot's own.
#include "core/look/rgba_view.hpp"

#include <array>
#include <vector>

namespace vantrel_core::look::heal {

// One pixel's R, G, B bytes as floats (0..255).
using Sample = std::array<float, 3>;

struct Point {
    float x = 0;
    float y = 0;
    bool operator==(const Point&) const = default;
};

struct ColourStats {
    Sample mean{0, 0, 0};
    float spread = 0;  // root mean squared distance of the samples from the mean
};

// 48 samples on the circles of 1.15 r and 1.5 r around `centre` (pixels), 24 each.
std::vector<Sample> ring_samples(const RgbaView& image, Point centre, float radius);
// The 29 points of a 7 × 7 grid over the disc of radius r that lie inside it.
std::vector<Sample> disc_samples(const RgbaView& image, Point centre, float radius);
ColourStats colour_stats(const std::vector<Sample>& samples);

// The source centre for a spot at `centre` (0..1 of width and height) with `radius` (a fraction
// of the long side), as 0..1 of width and height. An empty image gives the spot's own centre.
Point find_source(const RgbaView& image, Point centre, float radius);

}  // namespace vantrel_core::look::heal
