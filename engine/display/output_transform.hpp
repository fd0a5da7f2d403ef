#pragma once
// The colour transform from the working space to an output: clip to one colour space's gamut,
// then show the result in a display's primaries.
#include "engine/output/output_space.hpp"
#include "engine/utils/shaders.hpp"

namespace irisel::display {

struct OutputTransform {
    OutputSpace gamut = OutputSpace::srgb;
    OutputSpace display = OutputSpace::srgb;

    friend bool operator==(const OutputTransform&, const OutputTransform&) = default;

    // The uniform record the shaders apply with output_encode.
    static utils::Output for_display(const OutputTransform& transform);
};

// Linear Rec.709 to linear Display P3 primaries (both D65), rows.
inline constexpr double kRec709ToP3[3][3] = {
    {0.8224619687143624, 0.17753803128563794, 1.1102230246251565e-16},
    {0.03319419885096169, 0.9668058011490385, 2.0816681711721685e-17},
    {0.01708263072112004, 0.07239744066396342, 0.9105199286149166},
};

}  // namespace irisel::display
