#include "app/platform/desktop/child_process.hpp"

#include "base/fd.hpp"
#include "base/thread.hpp"

#include <fmt/format.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace vantrel::platform::desktop {
namespace {

// Owns the file actions of one spawn.
class FileActions {
public:
    FileActions() { posix_spawn_file_actions_init(&actions_); }
    ~FileActions() { posix_spawn_file_actions_destroy(&actions_); }
    FileActions(const FileActions&) = delete;
    FileActions& operator=(const FileActions&) = delete;
    posix_spawn_file_actions_t* get() { return &actions_; }

private:
    posix_spawn_file_actions_t actions_;
};

base::Result<pid_t> spawn(const std::vector<std::string>& argv, posix_spawn_file_actions_t* actions) {
    if (argv.empty()) return std::unexpected(base::os_error(EINVAL));
    std::vector<std::string> copies = argv;
    std::vector<char*> pointers;
    for (auto& a : copies) pointers.push_back(a.data());
    pointers.push_back(nullptr);
    pid_t pid = 0;
    const int result = posix_spawnp(&pid, pointers[0], actions, nullptr, pointers.data(), environ);
    if (result != 0) return std::unexpected(base::os_error(result));
    return pid;
}

int wait_for(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return 0;
    }
    return status;
}

}  // namespace

base::Result<void> spawn_unwaited(const std::vector<std::string>& argv) {
    auto pid = spawn(argv, nullptr);
    if (!pid) return std::unexpected(pid.error());
    base::spawn_named("child-reaper", [pid = *pid] { wait_for(pid); }).detach();
    return {};
}

base::Result<int> run_waited(const std::vector<std::string>& argv) {
    auto pid = spawn(argv, nullptr);
    if (!pid) return std::unexpected(pid.error());
    return wait_for(*pid);
}

base::Result<Captured> run_capturing(const std::vector<std::string>& argv, Capture which, bool discard_other) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return std::unexpected(base::os_error(errno));
    base::Fd read_end(fds[0]);
    base::Fd write_end(fds[1]);
    const int captured = which == Capture::standard_output ? STDOUT_FILENO : STDERR_FILENO;
    const int other = which == Capture::standard_output ? STDERR_FILENO : STDOUT_FILENO;

    FileActions actions;
    posix_spawn_file_actions_adddup2(actions.get(), write_end.get(), captured);
    if (discard_other) posix_spawn_file_actions_addopen(actions.get(), other, "/dev/null", O_WRONLY, 0);
    auto pid = spawn(argv, actions.get());
    write_end = base::Fd();
    if (!pid) return std::unexpected(pid.error());

    Captured out;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(read_end.get(), buffer, sizeof buffer);
        if (n > 0) {
            out.text.append(buffer, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        break;
    }
    out.wait_status = wait_for(*pid);
    return out;
}

bool exited_with_zero(int wait_status) { return WIFEXITED(wait_status) && WEXITSTATUS(wait_status) == 0; }

std::string exit_status_text(int wait_status) {
    if (WIFEXITED(wait_status)) return fmt::format("exit status: {}", WEXITSTATUS(wait_status));
    if (WIFSIGNALED(wait_status)) {
        const int signal = WTERMSIG(wait_status);
        const char* name = sigabbrev_np(signal);
        if (name) return fmt::format("signal: {} (SIG{})", signal, name);
        return fmt::format("signal: {}", signal);
    }
    return fmt::format("unrecognised wait status: {}", wait_status);
}

}  // namespace vantrel::platform::desktop
