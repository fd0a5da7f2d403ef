/*
 * Starts the program with posix_spawn, waits for it to end and hands back its status and output as
 * plain values. run_tavik points descriptors 1 and 2 at files, then reads them back through slurp
 * into a Ran. The file names depend on the process id alone, so a second call in the same test
 * truncates and reuses them; earlier results survive because they are already strings.
 */
#pragma once
// Runs the real tavik binary (TAVIK_BINARY) with its standard streams caught in files.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace tavik_process {

struct Ran {
    // Stays -1 when the program couldn't be started.
    int status = -1;
    std::string out, err;
};

inline std::string slurp(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

inline Ran run_tavik(std::vector<std::string> args, const char* stdout_path = nullptr) {
    const auto folder = std::filesystem::path(testing::TempDir());
    // ctest runs each case as its own process, possibly at the same time: one file pair each.
    const auto stem = "tavik-" + std::to_string(::getpid());
    const auto out_path = folder / (stem + ".out"), err_path = folder / (stem + ".err");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string out_target = stdout_path ? stdout_path : out_path.string();
    posix_spawn_file_actions_addopen(&actions, 1, out_target.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The path goes in before argv is built: inserting moves the strings, which would leave
    // earlier data() pointers dangling.
    args.insert(args.begin(), TAVIK_BINARY);
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    Ran ran;
    if (posix_spawn(&pid, TAVIK_BINARY, &actions, nullptr, argv.data(), environ) != 0) {
        ADD_FAILURE() << "couldn't start " << TAVIK_BINARY;
        return ran;
    }
    posix_spawn_file_actions_destroy(&actions);
    int wait_status = 0;
    waitpid(pid, &wait_status, 0);
    // An exit code is kept as it is, while death by signal 6 gives 1006, out of reach of exit
    // codes, which end at 255.
    ran.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 1000 + WTERMSIG(wait_status);
    // With stdout_path given, out stays empty and the output is left at that path.
    if (!stdout_path) ran.out = slurp(out_path);
    ran.err = slurp(err_path);
    return ran;
}

}  // namespace tavik_process
