#pragma once
// Asking for a frame: any number of requests before the next frame yield one frame, which runs
// on a later turn of the event loop with the editor borrowed.
#include "app/editor/editor.hpp"

#include <chrono>
#include <cstdint>
#include <memory>

namespace vantrel::editor::frame {

// Takes the cell: call it after releasing any borrow.
void request_frame(const std::shared_ptr<EditorCell>& cell, Millis delay = Millis{0});

// One frame: polls the GPU, renders, paces animations, records history, arms the commit.
void run_frame(const std::shared_ptr<EditorCell>& cell);

// The refresh interval in microseconds for a monitor rate in millihertz (0: none reported).
std::uint64_t refresh_interval_us(std::uint64_t millihertz);

// Restarts the 300 ms poll timer that lets the GPU finish background work.
void arm_poll_timer(Editor& editor, const std::shared_ptr<EditorCell>& cell);

// Whether the frame must (re)start the commit timer: an edit or history not yet stored.
bool commit_due(const Editor& editor);
// Whether this frame changed what is due since the last frame: only then does the timer restart.
bool commit_changed(Editor& editor);

}  // namespace vantrel::editor::frame

namespace vantrel::editor::edits {

// The commit timer's tick.
void commit_after_pause(const std::shared_ptr<EditorCell>& cell);

}  // namespace vantrel::editor::edits
