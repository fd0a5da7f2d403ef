#pragma once
// Desktop tools run as child processes from an argument vector, found through PATH; never
// through a shell.
#include "base/error.hpp"

#include <sys/types.h>

#include <mutex>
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

// A child that may have to be ended early (a dialog still open when the program quits): holds
// its process id from its start until it has ended, never a reaped (and so reusable) one.
class RunningChild {
public:
    // Asks the child to end (SIGTERM) when it still runs, or as soon as it starts. Any thread.
    void terminate();
    // The runner's side: the child has started; it has ended and is about to be reaped.
    void started(pid_t pid);
    void ended();

private:
    std::mutex mutex_;
    pid_t pid_ = 0;
    bool terminated_ = false;
};

struct Collected {
    int wait_status = 0;
    std::string output;  // what the child wrote on its standard output
    std::string errors;  // and on its standard error
};

// Starts the program reading both its output streams to the end and waits for it.
base::Result<Collected> run_collecting(const std::vector<std::string>& argv, RunningChild* running = nullptr);

bool exited_with_zero(int wait_status);
// "exit status: 2", "signal: 9 (SIGKILL)": how an ended process is usually described.
std::string exit_status_text(int wait_status);

}  // namespace vantrel::platform::desktop
