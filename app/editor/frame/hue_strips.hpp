#pragma once
// The develop section's colour-shift hue strips, made again only when the hue centre, range or
// shift moved (exact comparison: other edits leave them as they are).
#include "app/editor/editor.hpp"

namespace vantrel::editor::frame {

// True when the strips were made again.
bool push_hue_strips(Editor& editor, ui::MainWindowRoot& window);

}  // namespace vantrel::editor::frame
