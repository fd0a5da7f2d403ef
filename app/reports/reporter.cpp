#include "app/reports/reporter.hpp"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "app/reports/crash_record.hpp"
#include "app/reports/current.hpp"
#include "app/reports/reports.hpp"
#include "base/own_files.hpp"
#include "core/os/config_dir.hpp"

extern char** environ;

namespace vantrel::reports {
namespace {

namespace fs = std::filesystem;

constexpr const char* reporter_name = "VANTReL Crash Reporter";

std::optional<fs::path> records_folder() {
    const auto dir = vantrel_core::os::config_dir();
    if (!dir) return std::nullopt;
    return *dir / "crashes";
}

// A record is a few hundred lines: a signal, frames and the loaded modules.
constexpr std::uint64_t record_limit = 4u << 20;

// None for anything that is no record of ours: a FIFO, a device or a folder in its place is
// never waited on, and an outsized file never held.
std::optional<std::string> read_record(const fs::path& path) {
    auto read = base::read_own_file(path, record_limit);
    if (!read || !*read) return std::nullopt;
    return std::move((*read)->bytes);
}

// The parent's end of the reporter's pipe; -1 until the reporter runs.
std::atomic<int> native_pipe{-1};

std::string one_line(std::string text) {
    for (char& c : text)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    return text;
}

void send_record(const fs::path& path, const std::map<std::string, std::string>& tags = {}) {
    const auto record = read_record(path);
    std::error_code ignored;
    // Only a file is removed: what stands in a record's place is left as it is.
    if (record) fs::remove(path, ignored);
    Client* client = current_client();
    if (!client || !record) return;
    if (auto event = crash_event(*record)) {
        for (const auto& [key, value] : tags) event->tags[key] = value;
        client->capture(std::move(*event));
    }
}

// The record's owner is gone (its pid names no process of ours).
bool owner_ended(const fs::path& path) {
    const std::string stem = path.stem().string();
    if (!stem.starts_with("crash-")) return false;
    try {
        const pid_t pid = static_cast<pid_t>(std::stol(stem.substr(6)));
        return pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH;
    } catch (...) {
        return true;
    }
}

}  // namespace

void start_native_crash_reporting() {
    const auto folder = records_folder();
    if (!folder) return;
    std::error_code error;
    fs::create_directories(*folder, error);
    const fs::path record = *folder / ("crash-" + std::to_string(::getpid()) + ".txt");
    const int record_fd = ::open(record.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (record_fd < 0) return;
    // A socket pair rather than a pipe: a tag sent after the reporter ended must not raise SIGPIPE.
    int pipe_fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pipe_fds) != 0) {
        ::close(record_fd);
        return;
    }
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (!std::string_view(*e).starts_with("VANTREL_CRASH_REPORTER=")) env.emplace_back(*e);
    env.push_back("VANTREL_CRASH_REPORTER=" + record.string());
    std::vector<char*> envp;
    for (auto& entry : env) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string name = reporter_name;
    char* argv[] = {name.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[0], reporter_pipe_fd);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe_fds[0]);
    if (spawned != 0) {
        ::close(pipe_fds[1]);
        ::close(record_fd);
        fs::remove(record, error);
        return;
    }
    // The write end stays open for the life of the process: its closing tells the reporter.
    native_pipe.store(pipe_fds[1]);
    install_crash_handler(record_fd);
}

void forward_native_tag(const std::string& key, const std::string& value) {
    const int fd = native_pipe.load();
    if (fd < 0) return;
    const std::string line = "tag\t" + one_line(key) + "\t" + one_line(value) + "\n";
    for (std::size_t sent = 0; sent < line.size();) {
        const ssize_t n = ::send(fd, line.data() + sent, line.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        sent += static_cast<std::size_t>(n);
    }
}

std::map<std::string, std::string> native_tags(const std::string& messages) {
    std::map<std::string, std::string> tags;
    std::size_t start = 0;
    while (start < messages.size()) {
        const auto end = messages.find('\n', start);
        // A line cut off by the parent's end is left out.
        if (end == std::string::npos) break;
        const std::string_view line(messages.data() + start, end - start);
        start = end + 1;
        if (!line.starts_with("tag\t")) continue;
        const auto rest = line.substr(4);
        const auto tab = rest.find('\t');
        if (tab == std::string_view::npos) continue;
        tags[std::string(rest.substr(0, tab))] = std::string(rest.substr(tab + 1));
    }
    return tags;
}

int run_reporter(const fs::path& record) {
    std::string messages;
    char buffer[4096];
    while (true) {
        const ssize_t n = ::read(reporter_pipe_fd, buffer, sizeof buffer);
        if (n > 0) messages.append(buffer, static_cast<std::size_t>(n));
        else if (n == 0 || errno != EINTR) break;
    }
    send_record(record, native_tags(messages));
    flush_at_exit();
    return 0;
}

void send_left_records() {
    const auto folder = records_folder();
    if (!folder) return;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(*folder, error)) {
        if (entry.path().extension() != ".txt" || !owner_ended(entry.path())) continue;
        send_record(entry.path());
    }
}

}  // namespace vantrel::reports
