/*
 * Maps the value of VANTREL_PROFILING to a mode by exact match; null is ruled out first, because a
 * string_view cannot be built from it.
 */
#include "app/profiling/profiling_switch.hpp"

#include <cstdlib>

namespace vantrel::profiling {

ProfilingMode profiling_mode(const char* value) {
    if (!value) return ProfilingMode::off;
    const std::string_view v(value);
    if (v == "1") return ProfilingMode::overlay;
    if (v == "benchmark") return ProfilingMode::benchmark;
    return ProfilingMode::off;
}

ProfilingMode profiling_mode_from_environment() { return profiling_mode(std::getenv("VANTREL_PROFILING")); }

}  // namespace vantrel::profiling
