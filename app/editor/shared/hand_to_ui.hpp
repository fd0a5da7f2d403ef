#pragma once
// Handing work to the UI thread: worker threads never touch UI state; they post a closure that
// the UI thread's event loop runs later.
#include <functional>

namespace vantrel::editor::shared {

// Posts the closure to the UI thread's event loop. Never blocks; callable from any thread.
// A closure handed over before the loop first runs is kept and posted, in arrival order, the
// moment it runs (start-up's workers can finish first); once the loop has ended, logs "Could not
// hand a result to the UI thread: {}" and drops the closure.
void hand_to_ui(std::function<void()> closure);

// The same for results that only a running window wants (the library's listings, watch ticks and
// thumbnails): work that ends while the program quits is dropped without a warning, since the
// window it was for has gone.
void hand_to_running_ui(std::function<void()> closure);

// Marks the UI event loop as able to take closures (set by start-up right before the loop
// runs, cleared when it returns).
void set_event_loop_alive(bool alive);

}  // namespace vantrel::editor::shared
