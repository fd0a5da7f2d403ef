#pragma once

namespace base {

// Keeps large freed blocks in the process for the next allocation instead of handing them back
// to the kernel: a photo's buffers come and go with every render, and fresh memory is paid again
// in page faults on first touch. Called once at the start of main, before any thread exists.
void keep_freed_memory();

// Threads share as many arenas of the heap as there are processors to run them, so that a block
// one frees serves the others: for a program that idles long with dozens of threads. Two arenas
// for a render's threads cost about a fifth more processor time; one a processor costs what one
// a thread does. A program that only renders and exits keeps an arena a thread. Called at the
// start of main, before any thread exists.
void share_arenas_among_processors();

// Hands the freed memory kept that way back to the kernel now, for when the program goes idle
// after a burst of work. Takes each arena's lock in turn while it walks the arena.
void give_back_freed_memory();

}  // namespace base
