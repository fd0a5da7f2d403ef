#pragma once
// An alternate signal stack for the calling thread, so that a crash handler can still run when
// the thread's own stack is what overflowed. Every thread needs its own: the program's threads
// get one as they start (spawn_named and the other places that start threads call this).
namespace base {

// Gives the calling thread an alternate signal stack, once; it is released when the thread
// ends. A thread that already has one keeps it. Failing to get one is not an error: the thread
// then runs without, as before.
void ensure_signal_stack();

}  // namespace base
