#pragma once
// The view actions beyond zooming: fit against the remembered zoom, panning through the overview
// of the whole photo, the before/after comparison and the blinking clipping warnings.
#include "app/editor/editor.hpp"

#include <cstdint>
#include <memory>

namespace vantrel::editor::viewport {

// Fitted: back to the zoom and place remembered at the last fit (100 % at the centre when none);
// otherwise remembers them and fits.
void toggle_zoom(Editor& editor);

// A pointer on the overview (logical pixels of the overview; phase 0 press, 1 move, 2 release).
void navigator_pointer(Editor& editor, float x, std::uint8_t phase, float y, float navigator_width);

// Clipping warnings on or off; while on, a 400 ms timer flips the blink phase and asks the cell
// for a frame.
void show_clipping(Editor& editor, ui::MainWindowRoot& window, bool on, const std::shared_ptr<EditorCell>& cell);

}  // namespace vantrel::editor::viewport
