#pragma once
// Drawing the open photo's stored paint (a loaded edit, undo and redo, the history, a restore)
// off the UI thread: a stored stroke may hold millions of dabs. The drawing runs on a job thread
// with the window's device and holds the canvas until it hands back; the photo then renders
// again. Live painting still draws on the UI thread, between replays.
#include "app/editor/editor.hpp"
#include "app/editor/masks/paint_slots.hpp"

#include <cstdint>
#include <vector>

namespace vantrel::editor::masks {

// Starts drawing `draws` on the open photo's canvas (the photo is width × height).
void start_replay(Editor& editor, std::vector<image_develop::masks::paint_slots::LayerDraw> draws,
                  std::uint32_t width, std::uint32_t height);

// The hand-back of the replay whose stop flag is `stop`: true when it was the open photo's
// replay, which lets go of the canvas and syncs again what changed meanwhile.
bool replay_done(Editor& editor, const std::shared_ptr<std::atomic<bool>>& stop);

// Stops the replay under way, if any (the program quits).
void stop_replay(Editor& editor);

}  // namespace vantrel::editor::masks
