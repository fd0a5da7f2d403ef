#pragma once
// One frame of the editor: thumbnail render settings, canvas geometry, the edit handed to the
// engine, the preview resolution, the overlays, the viewport, the navigator, the zoom texts and
// the histogram. Drawn only where something changed.
#include "app/editor/editor.hpp"
#include "app/editor/frame/frame_rules.hpp"

#include <QString>

namespace vantrel::editor::frame {

// Called by the frame with the editor borrowed; true asks for another frame one refresh later.
bool render_display(Editor& editor, ui::MainWindowRoot& window);

// Before a frame: the edit handed to the engine and the photo's chain rendered for the current
// preview size, with the work sent in slices; true when sliced work was left, which the frame
// that draws it waits for.
bool render_chain_ahead(Editor& editor, ui::MainWindowRoot& window);

// The zoom text for a view scale (photo pixels per canvas pixel).
QString zoom_text(float scale);

}  // namespace vantrel::editor::frame
