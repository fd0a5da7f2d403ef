#pragma once
// The tone-curve editor: the Editor keeps an editable copy of the four curves (master, red,
// green, blue); its actions change that copy, rebuild the edit's tone curve from it and show the
// chosen channel in the curve panel.
#include "app/editor/editor.hpp"

#include <QString>

namespace vantrel::editor::curve {

inline constexpr std::size_t kMaxPoints = 16;

// The four lists from the edit's tone curve (after a photo or a history step is applied).
void load_from_edit(Editor& editor);
// The edit's tone curve rebuilt from the four lists.
void store_into_edit(Editor& editor);

// The chosen channel, its points, every channel's path and the drag into the curve panel.
void push_tone_curve(const Editor& editor, ui::MainWindowRoot& window);

// A curve as an SVG path in a 1000 × 1000 box (y down); empty for a straight line.
QString curve_path(const std::vector<CurvePoint>& points);

// Every point on the diagonal (an empty list counts as straight).
bool is_identity(const std::vector<CurvePoint>& points);

// The channel to show (any other number than 0..3 shows master), drag cleared. The caller pushes
// the curve.
void choose_channel(Editor& editor, int channel);
// The chosen channel back to the straight line; true when that changed the edit.
bool reset_channel(Editor& editor);
// Pointer in curve units; phase 0 press, 1 move, anything else release. True when a point moved,
// was added or the drag changed.
bool drag_point(Editor& editor, float x, std::uint8_t phase, float y);
// Removes the inner point under the pointer; true when one was removed.
bool remove_point(Editor& editor, float x, float y);

}  // namespace vantrel::editor::curve
