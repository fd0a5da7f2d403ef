#include "fuzz_support/guard.hpp"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>

namespace vantrel::fuzz {
namespace {

// Resident set in bytes from /proc/self/statm (its second field, in pages).
std::int64_t resident_bytes() {
    char buf[128];
    const int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    const ssize_t n = ::read(fd, buf, sizeof buf - 1);
    ::close(fd);
    if (n <= 0) return -1;
    buf[n] = '\0';
    long long size = 0, resident = 0;
    if (std::sscanf(buf, "%lld %lld", &size, &resident) != 2) return -1;
    return resident * ::sysconf(_SC_PAGESIZE);
}

// The peak resident set since the last reset (VmHWM in /proc/self/status).
std::int64_t peak_bytes() {
    char buf[4096];
    const int fd = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    const ssize_t n = ::read(fd, buf, sizeof buf - 1);
    ::close(fd);
    if (n <= 0) return -1;
    buf[n] = '\0';
    const std::string text(buf);
    const auto at = text.find("VmHWM:");
    if (at == std::string::npos) return -1;
    return std::atoll(text.c_str() + at + 6) * 1024;
}

// Writing 5 to clear_refs resets VmHWM to the current resident set.
void reset_peak() {
    const int fd = ::open("/proc/self/clear_refs", O_WRONLY | O_CLOEXEC);
    if (fd < 0) return;
    (void)!::write(fd, "5", 1);
    ::close(fd);
}

std::int64_t now_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// What the watchdog thread checks while an input runs; -1 when none does.
struct Watch {
    std::atomic<std::int64_t> start_rss{-1};
    std::atomic<std::int64_t> start_ns{0};
    std::atomic<const char*> label{nullptr};
    Limits limits;
    std::atomic<pid_t> owner{0};
};

Watch& watch() {
    static Watch w;
    return w;
}

[[noreturn]] void trip(const char* what, long long amount, long long limit, const char* unit) {
    const char* label = watch().label.load();
    std::fprintf(stderr, "fuzz tripwire: %s %lld %s (limit %lld %s)%s%s\n", what, amount, unit, limit, unit,
                 label ? " on " : "", label ? label : "");
    std::fflush(stderr);
    std::abort();
}

void check_memory(std::int64_t now_bytes, std::int64_t start) {
    const std::int64_t cap = static_cast<std::int64_t>(watch().limits.mebibytes) << 20;
    if (now_bytes - start > cap)
        trip("input grew the resident set by", (now_bytes - start) >> 20,
             static_cast<long long>(watch().limits.mebibytes), "MiB");
}

// Polls the resident set and the clock while an input runs, so that a runaway allocation aborts
// before it takes the machine's memory. A fork (the fuzzer's fork server) leaves the thread behind
// in the parent, hence one per process.
void ensure_watchdog() {
    Watch& w = watch();
    const pid_t self = ::getpid();
    if (w.owner.load() == self) return;
    w.owner.store(self);
    std::thread([&w] {
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            const std::int64_t start = w.start_rss.load();
            if (start < 0) continue;
            check_memory(resident_bytes(), start);
            const double elapsed = static_cast<double>(now_ns() - w.start_ns.load()) / 1e9;
            if (w.start_rss.load() >= 0 && elapsed > w.limits.seconds)
                trip("input ran for", static_cast<long long>(elapsed), static_cast<long long>(w.limits.seconds),
                     "s");
        }
    }).detach();
}

}  // namespace

Limits limits_from_environment() {
    Limits limits;
    if (const char* mib = std::getenv("VANTREL_FUZZ_MIB"); mib && *mib) limits.mebibytes = std::strtoull(mib, nullptr, 10);
    if (const char* s = std::getenv("VANTREL_FUZZ_SECONDS"); s && *s) limits.seconds = std::strtod(s, nullptr);
    return limits;
}

int run_guarded(Target target, const std::uint8_t* data, std::size_t size, const char* label) {
    static std::once_flag configured;
    Watch& w = watch();
    std::call_once(configured, [&w] { w.limits = limits_from_environment(); });
    ensure_watchdog();
    reset_peak();
    const std::int64_t start = resident_bytes();
    w.label.store(label);
    w.start_ns.store(now_ns());
    w.start_rss.store(start);
    const int result = target(data, size);
    w.start_rss.store(-1);
    check_memory(peak_bytes(), start);
    w.label.store(nullptr);
    return result;
}

}  // namespace vantrel::fuzz

// Under AddressSanitizer a single allocation past the cap aborts too, touched or not, and freed
// blocks are held back less long, so that they count less against the next input.
extern "C" const char* __asan_default_options() {
    return "max_allocation_size_mb=300:allocator_may_return_null=0:quarantine_size_mb=32";
}
