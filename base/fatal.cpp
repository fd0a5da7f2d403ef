#include "base/fatal.hpp"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/log.hpp"

namespace base {
namespace {

std::atomic<FatalHook> fatal_hook{nullptr};

}  // namespace

void set_fatal_hook(FatalHook hook) { fatal_hook.store(hook); }

void fatal(std::string_view target, std::string_view message) {
    // Once only: a failure inside the hook or the log must not loop back here.
    static std::atomic<bool> entered{false};
    if (!entered.exchange(true)) {
        if (const FatalHook hook = fatal_hook.load()) hook(message);
        log::error(target, "{}", message);
    }
    const std::string line = std::string(message) + "\n";
    std::fputs(line.c_str(), stderr);
    std::abort();
}

}  // namespace base
