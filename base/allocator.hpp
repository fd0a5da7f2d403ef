#pragma once

namespace base {

// Keeps large freed blocks in the process for the next allocation instead of handing them back
// to the kernel: a photo's buffers come and go with every render, and fresh memory is paid again
// in page faults on first touch; threads share two arenas, so that a block one frees serves the
// others. Called once at the start of main, before any thread exists.
void keep_freed_memory();

// Hands the freed memory kept that way back to the kernel now, for when the program goes idle
// after a burst of work. Takes each arena's lock in turn while it walks the arena.
void give_back_freed_memory();

}  // namespace base
