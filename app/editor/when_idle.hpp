#pragma once
// Work that the user asked for while the editor was busy (a photo developing, a download, Show
// Original held) waits for the editor to be idle instead of being dropped without a word.
#include "app/editor/editor.hpp"

#include <functional>
#include <memory>

namespace vantrel::editor {

using IdleJob = std::function<void(Editor&, ui::MainWindowRoot&)>;

// How often a waiting job looks again.
inline constexpr Millis kIdleCheck{100};

// Runs `job` on the UI thread as soon as the editor is idle (at once when it is) and the photo
// open now is still the open photo; `gone` runs instead when another photo was opened or this
// one closed. Both run with the editor borrowed; neither runs once the window is gone.
void when_idle(const std::shared_ptr<EditorCell>& cell, IdleJob job, IdleJob gone);

}  // namespace vantrel::editor
