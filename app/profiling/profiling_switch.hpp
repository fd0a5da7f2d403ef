#pragma once
// The developer's switch VANTREL_PROFILING: unset (or anything else) profiles nothing; "1"
// shows the GPU timing card over the open photo; "benchmark" also runs a benchmark of the first
// photo opened. Not a user setting.
#include <string_view>

namespace vantrel::profiling {

enum class ProfilingMode { off, overlay, benchmark };

ProfilingMode profiling_mode(const char* value);
// From the process environment.
ProfilingMode profiling_mode_from_environment();

}  // namespace vantrel::profiling
