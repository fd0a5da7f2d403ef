// The desktop program: everything happens in startup::run.
#include "app/startup/run.hpp"
#include "base/allocator.hpp"

extern char** environ;

int main(int argc, char** argv) {
    // Photos pass through large buffers; reusing freed ones spares the page faults of fresh ones.
    base::keep_freed_memory();
    // Idle for long with dozens of threads: they share an arena a processor, not one a thread.
    base::share_arenas_among_processors();
    return vantrel::startup::run(argc, argv, environ);
}
