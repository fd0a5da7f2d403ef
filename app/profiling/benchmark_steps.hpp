#pragma once
// The benchmark of a developer's profiling run: the open photo's develop and display chain run
// kBenchmarkRuns times, each run with a slightly different exposure so that every stage runs
// again, as `tavik benchmark` steps its pipeline.
#include <string>

namespace vantrel::profiling {

inline constexpr int kBenchmarkRuns = 30;

// "Develop chain 12/30".
std::string benchmark_status(int run);
// The exposure offset of a run: alternating, never the photo's own value.
float benchmark_exposure_offset(int run);

}  // namespace vantrel::profiling
