#pragma once
// Lens corrections, the crop and the heal spots of an edit.
#include "core/edit/develop_parameters.hpp"

#include <cstdint>

namespace vantrel_core::edit {

// Manual lens corrections on a percentage scale (0 = no change).
struct LensSliders {
    float distortion = 0.0f;
    float red = 0.0f;
    float blue = 0.0f;
    float vignetting = 0.0f;
    float vertical = 0.0f;
    float horizontal = 0.0f;
    bool operator==(const LensSliders&) const = default;
};

struct LensEdit {
    bool profile = true;
    LensSliders sliders;
    bool operator==(const LensEdit&) const = default;
};

// Every key of a rectangle is required in JSON; the values here are the default crop's.
struct Rect {
    float x0 = 0.0f;
    float y0 = 0.0f;
    float x1 = 1.0f;
    float y1 = 1.0f;
    bool operator==(const Rect&) const = default;
};

// Every key of a crop is required in JSON; the values here are the identity crop in unit
// coordinates, which an edit without a crop holds.
struct Crop {
    Rect rect;
    Pair image{1.0f, 1.0f};
    std::uint64_t aspect = 0;  // index of the aspect-ratio choice
    bool locked = true;
    bool portrait = false;
    std::uint8_t quarter = 0;  // quarter turns
    float straighten = 0.0f;   // degrees
    bool operator==(const Crop&) const = default;

    // No turn and a rectangle that is the whole image, compared exactly.
    bool is_identity() const;
};

enum class HealMode : std::uint8_t { Heal, Clone };

struct HealSpot {
    Pair center{0.5f, 0.5f};
    Pair source{0.5f, 0.5f};
    float radius = 0.01f;
    float feather = 0.5f;
    float opacity = 1.0f;
    HealMode mode = HealMode::Heal;
    bool operator==(const HealSpot&) const = default;
};

}  // namespace vantrel_core::edit
