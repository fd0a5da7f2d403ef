#pragma once
// The open edit into the develop panel, in slider units.
#include "app/editor/develop/develop_scaling.hpp"
#include "app/editor/editor.hpp"
#include "app/ui/globals/develop_state.hpp"

namespace vantrel::editor {

using develop::contrast_slider;
using develop::hue_center_slider;
using develop::write_develop_values;

// Whether the open photo names a camera make: the detail panel's noise and sharpening defaults
// follow it.
bool has_camera_make(const Editor& editor);

// Writes the open edit into the panel, its marks into the library state, its white-balance choice
// into the menu and its tone curve into the curve editor, and marks the render parameters stale.
void push_develop_values(Editor& editor, ui::MainWindowRoot& window);
// The open photo's rating and flag.
void push_marks(ui::MainWindowRoot& window, std::uint8_t rating, std::uint8_t flag);

}  // namespace vantrel::editor
