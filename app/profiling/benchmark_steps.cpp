/*
 * Derives the benchmark's status text and exposure step from the run number alone.
 */
#include "app/profiling/benchmark_steps.hpp"

#include <fmt/format.h>

namespace vantrel::profiling {

std::string benchmark_status(int run) { return fmt::format("Develop chain {}/{}", run, kBenchmarkRuns); }

// Runs 1, 2, 3 give 0.01, 0.02, 0.01: neighbours differ.
float benchmark_exposure_offset(int run) { return run % 2 ? 0.01f : 0.02f; }

}  // namespace vantrel::profiling
