#pragma once
// The radial lens-correction record the lens-corrections stage takes. The engine doesn't define
// it yet; this is its shape, to be replaced by the engine's own record once that exists.
#include <array>
#include <vector>

namespace vantrel_vendors::fujifilm {

struct LensKnot {
    float radius = 0.0f;
    std::array<float, 3> scale{1.0f, 1.0f, 1.0f};  // per channel, in the engine's channel order
    float gain = 1.0f;

    bool operator==(const LensKnot&) const = default;
};

struct Perspective {
    float vertical = 0.0f;
    float horizontal = 0.0f;

    bool operator==(const Perspective&) const = default;
};

struct LensParameters {
    std::vector<LensKnot> knots;
    Perspective perspective;
    float zoom = 0.0f;

    bool operator==(const LensParameters&) const = default;
};

}  // namespace vantrel_vendors::fujifilm
