#pragma once
// Brush strokes as the mask editor keeps them: quantised points and the end of a stroke painted
// live, which joins the mask's paint and its paint slot's operations at once.
#include "app/editor/masks/mask_editor.hpp"

#include <cstdint>
#include <vector>

namespace vantrel::image_develop::masks {

// A normalised coordinate as a stroke stores it: clamped to 0..1, × 65535, rounded half away
// from zero (NaN counts as 0).
std::uint16_t quantise(float fraction);

// The selected mask in the list, when there is one.
vantrel_core::edit::Mask* selected_mask(std::vector<vantrel_core::edit::Mask>& masks, const MaskEditor& session);

// Ends the gesture: a pending stroke of a mask that owns a paint slot joins the mask's paint and
// the slot's operations and becomes the stroke the canvas can take back; without a slot it is
// dropped. True when a stroke was added.
bool commit_stroke(std::vector<vantrel_core::edit::Mask>& masks, MaskEditor& session);

}  // namespace vantrel::image_develop::masks
