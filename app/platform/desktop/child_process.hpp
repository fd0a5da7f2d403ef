#pragma once
// Desktop tools run as child processes from an argument vector, found through PATH; never
// through a shell.
#include "base/error.hpp"

#include <string>
#include <vector>

namespace vantrel::platform::desktop {

// Starts the program with standard streams inherited and returns at once; a detached thread
// reaps it, so nobody waits for it in the caller's place.
base::Result<void> spawn_unwaited(const std::vector<std::string>& argv);

// Starts the program with standard streams inherited and waits for it; answers the wait status.
base::Result<int> run_waited(const std::vector<std::string>& argv);

enum class Capture { standard_output, standard_error };

struct Captured {
    int wait_status = 0;
    std::string text;  // what the child wrote on the captured stream
};

// Starts the program reading one of its streams to the end and waits for it. The other
// stream is inherited, or sent to /dev/null when `discard_other` is set.
base::Result<Captured> run_capturing(const std::vector<std::string>& argv, Capture which, bool discard_other);

bool exited_with_zero(int wait_status);
// "exit status: 2", "signal: 9 (SIGKILL)": how an ended process is usually described.
std::string exit_status_text(int wait_status);

}  // namespace vantrel::platform::desktop
