#include "brisco/pool.hpp"

namespace brisco {

tbb::task_arena& pool() {
    static tbb::task_arena arena;
    // execute() initialises the arena on first use, safely from any thread.
    return arena;
}

}  // namespace brisco
