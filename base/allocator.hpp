#pragma once

namespace base {

// Keeps large freed blocks in the process for the next allocation instead of handing them back
// to the kernel: a photo's buffers come and go with every render, and fresh memory is paid again
// in page faults on first touch. Called once at the start of main, before any thread exists.
void keep_freed_memory();

// Threads share two arenas of the heap, so that a block one frees serves the others: for a
// program that idles long with dozens of threads. Threads that render at once then contend for
// them, and a render costs about a fifth more processor time: a program that only renders and
// exits keeps an arena a thread. Called at the start of main, before any thread exists.
void share_few_arenas();

// Hands the freed memory kept that way back to the kernel now, for when the program goes idle
// after a burst of work. Takes each arena's lock in turn while it walks the arena.
void give_back_freed_memory();

}  // namespace base
