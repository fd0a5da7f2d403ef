/*
 * Runs external programs through posix_spawnp; the functions that start one share the spawn helper
 * and collect the exit through wait_for. Capturing runs make close-on-exec pipes, map the write
 * ends onto the child's standard streams, drop the parent's copies and read to end of file before
 * they wait. RunningChild is the meeting point between the thread running a child and another that
 * wants it ended: its mutex covers the process id and the request to stop.
 */
#include "app/platform/desktop/child_process.hpp"

#include "base/fd.hpp"
#include "base/thread.hpp"

#include <fmt/format.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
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

// posix_spawnp wants writable char pointers ending in a null one, so the arguments are copied
// first; the copies must not be resized while pointers into them are in use. An empty vector has
// no program name and gives EINVAL.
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
    // O_CLOEXEC keeps the pipe ends out of children that other threads start meanwhile; the
    // duplicate made by dup2 doesn't carry the flag and survives the exec.
    if (pipe2(fds, O_CLOEXEC) != 0) return std::unexpected(base::os_error(errno));
    base::Fd read_end(fds[0]);
    base::Fd write_end(fds[1]);
    const int captured = which == Capture::standard_output ? STDOUT_FILENO : STDERR_FILENO;
    const int other = which == Capture::standard_output ? STDERR_FILENO : STDOUT_FILENO;

    FileActions actions;
    posix_spawn_file_actions_adddup2(actions.get(), write_end.get(), captured);
    if (discard_other) posix_spawn_file_actions_addopen(actions.get(), other, "/dev/null", O_WRONLY, 0);
    auto pid = spawn(argv, actions.get());
    // While the parent holds a write end, read never reports end of file and the loop below would
    // hang.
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
    // Waiting comes after the reading: a child blocked on a full pipe would never exit.
    out.wait_status = wait_for(*pid);
    return out;
}

void RunningChild::terminate() {
    std::lock_guard lock(mutex_);
    terminated_ = true;
    if (pid_ > 0) ::kill(pid_, SIGTERM);
}

// A terminate() that came before the id was known left only the flag, so the signal is sent here.
void RunningChild::started(pid_t pid) {
    std::lock_guard lock(mutex_);
    pid_ = pid;
    if (terminated_) ::kill(pid, SIGTERM);
}

// Taking the mutex means a concurrent terminate() either signals before this or finds 0 and sends
// nothing.
void RunningChild::ended() {
    std::lock_guard lock(mutex_);
    pid_ = 0;
}

base::Result<Collected> run_collecting(const std::vector<std::string>& argv, RunningChild* running) {
    int out_fds[2], err_fds[2];
    if (pipe2(out_fds, O_CLOEXEC) != 0) return std::unexpected(base::os_error(errno));
    base::Fd out_read(out_fds[0]), out_write(out_fds[1]);
    if (pipe2(err_fds, O_CLOEXEC) != 0) return std::unexpected(base::os_error(errno));
    base::Fd err_read(err_fds[0]), err_write(err_fds[1]);

    FileActions actions;
    posix_spawn_file_actions_adddup2(actions.get(), out_write.get(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(actions.get(), err_write.get(), STDERR_FILENO);
    const auto pid = spawn(argv, actions.get());
    if (pid && running) running->started(*pid);
    out_write = base::Fd();
    err_write = base::Fd();
    if (!pid) return std::unexpected(pid.error());

    Collected collected;
    // Both pipes are polled together; reading one to its end first could leave the child stuck on
    // the other once it fills.
    pollfd fds[2] = {{out_read.get(), POLLIN, 0}, {err_read.get(), POLLIN, 0}};
    std::string* into[2] = {&collected.output, &collected.errors};
    int open = 2;
    char buffer[4096];
    while (open > 0) {
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            // The size is tested before the append, so a text of 1,048,575 bytes can still take a
            // full buffer and end 4,095 bytes over the limit.
            if (n > 0) {
                // What a chatty child writes beyond a megabyte is read and dropped.
                if (into[i]->size() < (std::size_t{1} << 20)) into[i]->append(buffer, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                // poll skips a negative descriptor, so a finished stream drops out while the other
                // goes on.
                fds[i].fd = -1;
                --open;
            }
        }
    }
    // Waited for without reaping, so that the id is forgotten before the system may reuse it.
    siginfo_t info{};
    while (::waitid(P_PID, static_cast<id_t>(*pid), &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
    }
    if (running) running->ended();
    collected.wait_status = wait_for(*pid);
    return collected;
}

bool exited_with_zero(int wait_status) { return WIFEXITED(wait_status) && WEXITSTATUS(wait_status) == 0; }

// On Linux a raw status of 512 reads as exit status 2 and a raw 9 as signal 9; a signal without an
// abbreviation is shown by number alone.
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
