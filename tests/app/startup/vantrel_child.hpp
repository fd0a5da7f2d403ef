/*
 * A Child starts its process in the constructor, and from then on pid_ carries the state: positive
 * while the process has not been reaped, 0 once it has been or if it never started. running()
 * polls and reaps, wait() loops on running() and then turns the raw wait status and the two
 * capture files into a Ran, and the destructor kills whatever is left. The environment given
 * replaces the inherited one completely, so environment() builds a full list to pass in.
 */
#pragma once
// Runs the real vantrel binary (VANTREL_BINARY) as a child with a chosen environment, its
// standard streams caught in files; it can be waited for at once or later.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace vantrel_child {

struct Ran {
    int status = -1;  // exit status, or 1000 + the signal that ended it
    std::string out, err;
};

// A file that can't be opened reads as an empty string, the same as an empty one.
inline std::string slurp(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The current environment with `set` applied; an empty value in `unset` removes the name.
inline std::vector<std::string> environment(const std::map<std::string, std::string>& set,
                                            const std::vector<std::string>& unset = {}) {
    std::map<std::string, std::string> values;
    for (char** e = environ; *e; ++e) {
        std::string entry(*e);
        const auto eq = entry.find('=');
        // The split is at the first '=', so A=b=c gives A the value b=c. Entries without '=' are
        // dropped.
        if (eq != std::string::npos) values[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    // Erasing comes before setting, so a name in both lists ends up set.
    for (const auto& name : unset) values.erase(name);
    for (const auto& [name, value] : set) values[name] = value;
    std::vector<std::string> out;
    for (const auto& [name, value] : values) out.push_back(name + "=" + value);
    return out;
}

class Child {
public:
    Child(std::vector<std::string> args, std::vector<std::string> env) {
        const auto folder = std::filesystem::path(testing::TempDir());
        // The process id separates test programs running at the same time, the counter separates
        // children within one of them.
        const auto stem = "vantrel-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++);
        out_path_ = folder / (stem + ".out");
        err_path_ = folder / (stem + ".err");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out_path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, err_path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // The program path has to go in before the pointers below are taken, since an insertion
        // may move the strings they point into.
        args.insert(args.begin(), VANTREL_BINARY);
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (std::string& entry : env) envp.push_back(entry.data());
        envp.push_back(nullptr);
        // posix_spawn returns its error instead of setting errno. With pid_ back at 0, running()
        // answers false and the destructor signals nothing.
        if (posix_spawn(&pid_, VANTREL_BINARY, &actions, nullptr, argv.data(), envp.data()) != 0) {
            ADD_FAILURE() << "couldn't start " << VANTREL_BINARY;
            pid_ = 0;
        }
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Child() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    // A copy would kill and reap the same process a second time.
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // Still running?
    bool running() {
        if (pid_ <= 0) return false;
        int status = 0;
        const pid_t done = ::waitpid(pid_, &status, WNOHANG);
        if (done == 0) return true;
        finished_ = status;
        // Once reaped, the id may be given to another process, so it must not be signalled or
        // waited for again.
        pid_ = 0;
        return false;
    }

    // Waits up to `limit`, then kills it (a failure).
    Ran wait(std::chrono::seconds limit = std::chrono::seconds(60)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (running() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // Asked once more because the child may have ended during the last sleep.
        if (running()) {
            ADD_FAILURE() << "vantrel didn't end within the time limit";
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &finished_, 0);
            pid_ = 0;
        }
        Ran ran;
        // Exit code 3 gives 3, death by SIGKILL (9) gives 1009, so the two kinds can't be
        // confused.
        ran.status = WIFEXITED(finished_) ? WEXITSTATUS(finished_) : 1000 + WTERMSIG(finished_);
        ran.out = slurp(out_path_);
        ran.err = slurp(err_path_);
        return ran;
    }

    // Can be called while the child runs; it returns what has reached the file by then.
    std::string err_so_far() const { return slurp(err_path_); }
    pid_t pid() const { return pid_; }

private:
    static int& counter() {
        static int n = 0;
        return n;
    }
    pid_t pid_ = 0;
    // The raw status from waitpid, to be decoded with the W… macros.
    int finished_ = 0;
    std::filesystem::path out_path_, err_path_;
};

inline Ran run(std::vector<std::string> args, std::vector<std::string> env) {
    Child child(std::move(args), std::move(env));
    return child.wait();
}

}  // namespace vantrel_child
