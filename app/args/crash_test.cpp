#include "app/args/crash_test.hpp"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sys/mman.h>

#include "app/logging/logging.hpp"
#include "base/fatal.hpp"
#include "base/log.hpp"

namespace vantrel::args {
namespace {

constexpr std::string_view target = "vantrel::reports";

// The road of every broken invariant: reported, logged, told on standard error, aborted.
[[noreturn]] void panic(const char* message) { base::fatal(target, message); }

[[noreturn]] void native_crash() {
    // A real invalid access on a page that allows none; the compiler cannot see it coming.
    void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (page != MAP_FAILED) *static_cast<volatile int*>(page) = 1;
    std::signal(SIGSEGV, SIG_DFL);
    std::raise(SIGSEGV);
    std::abort();
}

}  // namespace

int run_crash_test(CrashTest test, const std::function<void()>& flush_at_exit) {
    // Before the handover: this process may not own the log, so it must not rotate it.
    logging::append_as_secondary();
    base::log::warn(target, "Crash test: {}", display_name(test));
    switch (test) {
        case CrashTest::Error:
            base::log::error(target, "Crash test (--crash-test error)");
            if (flush_at_exit) flush_at_exit();
            return 1;
        case CrashTest::Panic: panic("Crash test (--crash-test panic)");
        case CrashTest::Native: native_crash();
    }
    return 1;
}

}  // namespace vantrel::args
