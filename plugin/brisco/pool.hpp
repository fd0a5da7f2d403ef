#pragma once
// The plug-in's own data-parallel pool, apart from the host programs' pools; created on first
// use with the default number of workers.
#include <tbb/task_arena.h>

namespace brisco {

tbb::task_arena& pool();

}  // namespace brisco
