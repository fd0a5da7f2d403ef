#pragma once
// Running the crash test once logging has started: it never lets start-up go on.
#include <functional>

#include "app/args/args.hpp"

namespace vantrel::args {

// Opens the log file without rotating it (the lines held since logging started reach it), logs
// the warning "Crash test: {}", then:
// - Error: logs the error, calls `flush_at_exit` (closing the crash-report client) and returns 1,
//   the process's exit status;
// - Panic: stops the program like any broken invariant (abort), never returns;
// - Native: ends the program with a segmentation fault, never returns.
int run_crash_test(CrashTest test, const std::function<void()>& flush_at_exit);

}  // namespace vantrel::args
