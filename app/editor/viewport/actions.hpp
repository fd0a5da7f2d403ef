#pragma once
// The canvas's view actions: pan, zoom by a factor about a point, zoom to a point and back,
// fit, actual pixels and the zoom steps. Each changes the view through the placement rules of
// geometry.hpp; the caller asks for a frame afterwards. Positions are logical pixels of the
// canvas.
#include "app/editor/editor.hpp"

#include <optional>

namespace vantrel::editor::viewport {

void pan_by(Editor& editor, float dx, float dy);
// A drag on the photo image (phase 0 press, 1 move, 2 release): each move pans by the distance
// since the previous one; a move without a press, or after the release, does nothing.
void image_drag(Editor& editor, float x, std::uint8_t phase, float y);
void zoom_by(Editor& editor, float factor, float x, float y);
// 100 % at the point from a fitted or zoomed-out view, else back to fit.
void zoom_toggle_at(Editor& editor, float x, float y);
void zoom_fit(Editor& editor);
void zoom_actual(Editor& editor);
void zoom_step(Editor& editor, bool zoom_in);

// The zoom stop (percent) one step in or out from `percent`; none past the first or last stop.
// A view within 1 % of a stop counts as that stop.
std::optional<float> next_zoom_stop(float percent, bool zoom_in);

}  // namespace vantrel::editor::viewport
