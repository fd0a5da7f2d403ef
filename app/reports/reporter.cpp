#include "app/reports/reporter.hpp"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/reports/crash_record.hpp"
#include "app/reports/current.hpp"
#include "app/reports/reports.hpp"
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

std::string read_file(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void send_record(const fs::path& path) {
    const std::string record = read_file(path);
    std::error_code ignored;
    fs::remove(path, ignored);
    Client* client = current_client();
    if (!client) return;
    if (auto event = crash_event(record)) client->capture(std::move(*event));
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
    int pipe_fds[2];
    if (::pipe2(pipe_fds, O_CLOEXEC) != 0) {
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
    install_crash_handler(record_fd);
}

int run_reporter(const fs::path& record) {
    char byte;
    while (true) {
        const ssize_t n = ::read(reporter_pipe_fd, &byte, 1);
        if (n == 0 || (n < 0 && errno != EINTR)) break;
    }
    send_record(record);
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
