#pragma once
// A drag on the photo's values and the work it must not wait behind. While a slider, a curve or
// hue strip, a brush stroke or shape, a mask handle, a heal spot or a crop handle is dragged,
// the full resolution rendered ahead of need yields: the drag's frames go to the queue with no
// slice of it before them, and it starts again once the drag has ended.
#include "app/editor/editor.hpp"

namespace vantrel::editor::frame {

bool drag_under_way(const Editor& editor, const ui::MainWindowRoot& window);

// While a drag is under way, withdraws the render ahead from the queue (the engine makes it
// again later); true when a drag is under way.
bool yield_to_drag(Editor& editor);

}  // namespace vantrel::editor::frame
