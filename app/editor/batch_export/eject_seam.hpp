#pragma once
// The eject a batch export held back: asked for while the batch used the card, started when the
// batch has ended and no import runs.
#include "app/editor/editor.hpp"

namespace vantrel::editor::batch_export {

// True when nothing uses the card any more and an eject waits.
bool eject_may_start(const Editor& editor);

// Tells an eject question still up that the batch has ended; starts the waiting eject when it may.
void start_waiting_eject(Editor& editor, ui::MainWindowRoot& window);

}  // namespace vantrel::editor::batch_export
