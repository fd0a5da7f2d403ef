#pragma once
// Asking for a frame: any number of requests before the next frame yield one frame, which runs
// on a later turn of the event loop with the editor borrowed.
#include "app/editor/editor.hpp"

#include <memory>

namespace vantrel::editor::frame {

// Takes the cell: call it after releasing any borrow.
void request_frame(const std::shared_ptr<EditorCell>& cell);

// One frame with the editor borrowed. The frame loop's rendering goes here; with no photo open
// there is nothing to draw.
void render_frame(Editor& editor, ui::MainWindowRoot& window);

}  // namespace vantrel::editor::frame
