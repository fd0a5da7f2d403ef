#pragma once
// The open edit into the develop panel, in slider units.
#include "app/editor/editor.hpp"
#include "app/ui/globals/develop_state.hpp"

namespace vantrel::editor {

// The contrast multiplier as the slider shows it.
float contrast_slider(float contrast);
// The colour-shift hue centre as the slider shows it (turned by 29 degrees, 0 to 360).
float hue_center_slider(float hue_center);

// Writes every develop value of the edit with its scaling (`camera_make`: the photo is RAW and
// takes the camera's noise and sharpening defaults).
void write_develop_values(const vantrel_core::edit::Edit& edit, bool camera_make, ui::globals::DevelopState& state);

// Writes the open edit into the panel, its marks into the library state, and marks the render
// parameters stale.
void push_develop_values(Editor& editor, ui::MainWindowRoot& window);
// The open photo's rating and flag.
void push_marks(ui::MainWindowRoot& window, std::uint8_t rating, std::uint8_t flag);

}  // namespace vantrel::editor
