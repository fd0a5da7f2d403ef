#pragma once
// The crop tool's actions on the open photo's crop: open and close, aspect, lock, orientation,
// quarter turns, straightening by slider or by dragging, handle drags and reset. Each leaves the
// change flags for the next frame; `push_crop` shows the result in the UI.
#include "app/editor/editor.hpp"
#include "app/editor/view/overlay_paths.hpp"

namespace vantrel::ui::globals {
class CropState;
}

namespace vantrel::editor::crop {

// Pointer phases as the canvas reports them.
inline constexpr std::uint8_t kPress = 0;
inline constexpr std::uint8_t kMove = 1;

// Opens the tool (keeping a copy of the crop for cancel) or closes it as done does. Opening
// closes spot removal and the masks panel.
void toggle_tool(Editor& editor);
void open_tool(Editor& editor);
void done(Editor& editor);
void cancel(Editor& editor);
void reset(Editor& editor);

void choose_aspect(Editor& editor, int choice);
void set_locked(Editor& editor, bool on);
void toggle_orientation(Editor& editor);
void rotate(Editor& editor, int direction);
// False when the angle is the current one within 0.0001: nothing happens then.
bool set_straighten(Editor& editor, float degrees);
void drag_straighten(Editor& editor, float x, std::uint8_t phase, float y);
void drag_handle(Editor& editor, int handle, float x, std::uint8_t phase, float y);

// The straighten by dragging: the pointer angle difference (degrees) reduced into -180..180,
// added to the start angle, rounded to 0.1° and clamped to ±45.
float dragged_straighten(float start_angle, float angle, float start_straighten);

// The crop's state in CropState: the tool, aspect, lock, orientation, angle, size and the box.
void push_crop(Editor& editor, ui::MainWindowRoot& window);
// The crop rectangle on the canvas, in logical pixels; every frame.
void push_crop_box(const Editor& editor, ui::globals::CropState& state, const view::OverlayFrame& frame);

}  // namespace vantrel::editor::crop
