#pragma once
// The parameters of the lens-corrections stage: a radial profile of knots (distortion, lateral
// chromatic aberration and vignetting) and a perspective correction. Header-only records: camera
// vendor code builds these from its lens tables without linking the engine (their diagnostic
// forms, for the log, live in the engine).
#include <array>
#include <vector>

#include "records/edit/debug_form.hpp"

namespace irisel::ops::lens {

struct LensKnot {
    float radius = 0.0f;                           // 1 is half the image diagonal
    std::array<float, 3> scale{1.0f, 1.0f, 1.0f};  // red, green, blue sampling scale
    float gain = 1.0f;

    bool operator==(const LensKnot&) const = default;
};

struct Perspective {
    float vertical = 0.0f;  // radians
    float horizontal = 0.0f;

    bool operator==(const Perspective&) const = default;
};

struct LensParameters {
    std::vector<LensKnot> knots;  // in increasing radius
    Perspective perspective;
    float zoom = 0.0f;  // the stage uses max(zoom, 1)

    bool operator==(const LensParameters&) const = default;
};

}  // namespace irisel::ops::lens

// Diagnostic forms for trace-level log lines.
namespace irisel::ops::lens {
void debug(vantrel_core::edit::DebugOut& out, const LensKnot& value);
void debug(vantrel_core::edit::DebugOut& out, const Perspective& value);
void debug(vantrel_core::edit::DebugOut& out, const LensParameters& value);
}  // namespace irisel::ops::lens

template <>
struct fmt::formatter<irisel::ops::lens::LensKnot> : vantrel_core::edit::DebugFormatter<irisel::ops::lens::LensKnot> {};
template <>
struct fmt::formatter<irisel::ops::lens::Perspective> : vantrel_core::edit::DebugFormatter<irisel::ops::lens::Perspective> {};
template <>
struct fmt::formatter<irisel::ops::lens::LensParameters> : vantrel_core::edit::DebugFormatter<irisel::ops::lens::LensParameters> {};
