#pragma once
// The benchmark of VANTREL_PROFILING=benchmark: once the first photo is shown, its develop and
// display chain runs again and again, one run a step of the event loop, under the "RUNNING
// BENCHMARK" notice; the pass list then holds the averages. The user's edit is never touched:
// the runs go to the engine only, and the edit is handed back afterwards.
#include "app/editor/editor.hpp"

#include <memory>

namespace vantrel::editor::profiling {

// Called after each frame; starts the benchmark once, when the photo is shown.
void start_benchmark_when_due(Editor& editor, const std::shared_ptr<EditorCell>& cell);

}  // namespace vantrel::editor::profiling
