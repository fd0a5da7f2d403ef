// The desktop program: everything happens in startup::run.
#include "app/startup/run.hpp"
#include "base/allocator.hpp"

extern char** environ;

int main(int argc, char** argv) {
    // Photos pass through large buffers; reusing freed ones spares the page faults of fresh ones.
    base::keep_freed_memory();
    // Idle for long with dozens of threads: their freed memory is shared, not kept a thread each.
    base::share_few_arenas();
    return vantrel::startup::run(argc, argv, environ);
}
