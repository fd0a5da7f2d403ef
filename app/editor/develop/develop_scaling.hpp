#pragma once
// The one table between the develop panel's sliders (slider units) and the edit's fields. The
// push (edit into sliders) and the read-back (sliders into the edit) both walk it, so the two
// directions can never drift apart.
#include "app/ui/globals/develop_state.hpp"
#include "records/edit/edit.hpp"

#include <array>

namespace vantrel::editor::develop {

using ui::globals::DevelopState;
using vantrel_core::edit::Edit;

struct SliderScale {
    float (*read)(float slider);  // edit value from the slider
    float (*push)(float value);   // slider from the edit value
};

// One plain slider: its property and the edit field it feeds.
struct SliderRow {
    float (DevelopState::*get)() const;
    void (DevelopState::*set)(const float&);
    const float& (*field)(const Edit&);
    SliderScale scale;
};

extern const std::array<SliderRow, 54> kSliderRows;

// The neutral values of the detail groups, in slider units: noise colour and sharpening are on
// for a photo that names a camera make.
struct DetailDefaults {
    std::array<float, 4> noise;    // luminance, luminance detail, colour, colour detail
    std::array<float, 4> sharpen;  // amount, radius, detail, masking
};
DetailDefaults detail_defaults(bool camera_make);

// The contrast multiplier as the slider shows it: 200 × log2(max(contrast, 0.001)).
float contrast_slider(float contrast);
// The colour-shift hue centre as the slider shows it (turned by 29 degrees, 0 to 360).
float hue_center_slider(float hue_center);

// Writes every develop value of the edit into the panel.
void write_develop_values(const Edit& edit, bool camera_make, DevelopState& state);

// Reads the whole panel into the edit, in place. The tone curve stays as it is; the vignette's
// frame and rotation go back to their defaults (the crop places them when rendering) and the
// develop record loses any attached look. A slider still showing exactly what the push made of
// the stored value keeps that value, so that a push followed by a read-back changes nothing.
void read_develop_values(const DevelopState& state, Edit& edit, bool camera_make);

}  // namespace vantrel::editor::develop
