#pragma once
// The marks the canvas draws over the photo, brought to the frame's view: the crop box, the
// spot marks, the selected mask's handles and guides and the mask brushes' size unit.
#include "app/editor/editor.hpp"
#include "app/editor/view/overlay_paths.hpp"

namespace vantrel::editor::frame {

void push_overlays(Editor& editor, ui::MainWindowRoot& window, const view::OverlayFrame& frame);

}  // namespace vantrel::editor::frame
