#pragma once
// The masks' part of every frame's hand-over to the engine: the masked-adjustment layers with the
// editor's paint canvas and its revision, and the selected mask for the selection overlay.
#include "app/editor/editor.hpp"
#include "engine/shaders/selection_overlay.hpp"

#include <optional>

namespace vantrel::editor::masks {

// What the selection overlay shows: the canvas and, with the overlay switch on, the selected mask
// of the rendered masks (drawn with its outline unless the brush paints it).
irisel::shaders::SelectionParameters selection(const Editor& editor, const std::vector<vantrel_core::edit::Mask>& shown,
                                               bool overlay_on);

// Brings the paint canvas in line with the edit unless a stroke is being painted (its mask's
// paint doesn't hold it yet).
void sync_unless_painting(Editor& editor);

// Hands the layers of the rendered edit's masks to the photo's pipeline and brings the selection
// overlay up to date (making it once a mask is to be shown); true when the view must be redrawn.
bool hand_masks_to_engine(Editor& editor, const std::vector<vantrel_core::edit::Mask>& shown, bool overlay_on);

}  // namespace vantrel::editor::masks
