#include "app/platform/desktop/show_error.hpp"

#include <fmt/format.h>

#include <cerrno>
#include <cstdio>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace vantrel::platform::desktop {
namespace {

// True when zenity ran and showed the box (OK or closed).
bool run_zenity(std::string_view title, std::string_view text) {
    std::vector<std::string> args{"zenity", "--error", "--no-markup", "--title", std::string(title),
                                  "--text", std::string(text)};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "zenity", nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return false;
    }
    // 0: OK; 1: the box was closed. Anything else: zenity couldn't show it (no display...).
    return WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 1);
}

}  // namespace

void show_error(std::string_view title, std::string_view text) {
    if (run_zenity(title, text)) return;
    std::fputs(fmt::format("{}: {}\n", title, text).c_str(), stderr);
}

}  // namespace vantrel::platform::desktop
