#include "fuzz_support/guard.hpp"

#include "fuzz_support/stack.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
#include <string>
#include <thread>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, std::size_t),
                                              void (*free_hook)(const volatile void*));
std::size_t __sanitizer_get_allocated_size(const volatile void* p);
}
#endif

namespace vantrel::fuzz {
namespace {

constexpr std::int64_t mib = std::int64_t{1} << 20;
constexpr std::int64_t whole_margin = 256 * mib;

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
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void atomic_max(std::atomic<std::int64_t>& at, std::int64_t value) {
    std::int64_t seen = at.load(std::memory_order_relaxed);
    while (value > seen && !at.compare_exchange_weak(seen, value, std::memory_order_relaxed)) {
    }
}

// The heap in use as the allocator's hooks count it (blocks allocated before the hooks were
// installed are subtracted when freed: only differences mean anything).
std::atomic<std::int64_t>& heap_bytes() {
    static std::atomic<std::int64_t> bytes{0};
    return bytes;
}

// What the watchdog and the allocator's hooks check while an input runs; the starts are -1 when
// none does.
struct Watch {
    std::atomic<std::int64_t> start_rss{-1};
    std::atomic<std::int64_t> start_heap{-1};
    std::atomic<std::int64_t> start_ns{0};
    std::atomic<const char*> label{nullptr};
    std::atomic<std::int64_t> limit{0};    // bytes an input not decoded whole may add
    std::atomic<std::int64_t> ceiling{0};  // bytes no input may pass while it runs
    std::atomic<std::int64_t> budget{0};   // the largest whole output followed
    std::atomic<double> seconds{0};
    std::atomic<bool> follow_all{false};  // a corpus replay: no output budget
    std::atomic<std::int64_t> claim{0};  // the largest whole output the input claims
    std::atomic<std::int64_t> whole{-1}; // the largest whole output it gave, -1 for none
    std::atomic<std::int64_t> peak_heap{0};
    std::atomic<pthread_t> input_thread{};
    std::atomic<pid_t> owner{0};
    // Where the input was when it first passed `limit`: the allocating thread's stack, or the
    // input's thread's when the resident set passed it. 0 free, 1 being written, 2 written.
    std::atomic<int> frames_state{0};
    Frames frames;
    // What the input's thread prints when asked (the watchdog's verdict), then aborts.
    char verdict[512] = {};
    std::atomic<bool> verdict_ready{false};
};

Watch& watch() {
    static Watch w;
    return w;
}

// `skip`: the frames between the caller and where it happened.
void capture_first_crossing(int skip) {
    Watch& w = watch();
    int expected = 0;
    if (!w.frames_state.compare_exchange_strong(expected, 1)) return;
    w.frames = capture_frames(skip + 1);
    w.frames_state.store(2);
}

void write_text(const char* text) {
    std::size_t done = 0;
    const std::size_t size = std::strlen(text);
    while (done < size) {
        const ssize_t n = ::write(STDERR_FILENO, text + done, size - done);
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

// One line, "fuzz tripwire: …" with the corpus path if there is one; no allocation (it may be
// said from inside the allocator's hook or a signal handler).
__attribute__((format(printf, 3, 4))) void format_verdict(char* into, std::size_t size, const char* format, ...) {
    const char* label = watch().label.load();
    int used = std::snprintf(into, size, "fuzz tripwire: ");
    va_list args;
    va_start(args, format);
    used += std::vsnprintf(into + used, size - static_cast<std::size_t>(used), format, args);
    va_end(args);
    if (label && used > 0 && static_cast<std::size_t>(used) < size)
        used += std::snprintf(into + used, size - static_cast<std::size_t>(used), " on %s", label);
    if (used > 0 && static_cast<std::size_t>(used) < size - 1) std::snprintf(into + used, size - static_cast<std::size_t>(used), "\n");
}

[[noreturn]] void die() {
    std::signal(SIGABRT, SIG_DFL);
    std::abort();
}

// An input whose claimed frame passes the output budget, past the tripwires of a decode within
// it, in a fuzzer: a valid photo that large looks the same from here, and following it would
// drown the run. It ends without a finding. A corpus replay follows every input to its end.
bool not_followed() {
    Watch& w = watch();
    return !w.follow_all.load() && w.claim.load() > w.budget.load();
}
[[noreturn]] void end_not_followed(const char* verdict) {
    Watch& w = watch();
    char line[768];
    std::snprintf(line, sizeof line,
                  "fuzz: not followed: a whole decode of the claimed frame (%lld MiB) passes the output budget (%lld MiB), "
                  "and the input went past the tripwires of one within it: %s",
                  static_cast<long long>(w.claim.load() / mib), static_cast<long long>(w.budget.load() / mib),
                  verdict + std::strlen("fuzz tripwire: "));
    write_text(line);
    ::_exit(0);
}

// Said on the thread where it happened (an allocation, or the input's thread asked by the
// watchdog): the verdict, then that thread's stack less its innermost `skip` frames.
[[noreturn]] void trip_here(const char* verdict, const char* where, int skip) {
    if (not_followed()) end_not_followed(verdict);
    write_text(verdict);
    write_text(where);
    write_frames(capture_frames(skip + 1));
    die();
}

constexpr int stack_signal_offset = 5;
int stack_signal() { return SIGRTMIN + stack_signal_offset; }

void on_stack_signal(int) {
    Watch& w = watch();
    if (w.verdict_ready.load()) trip_here(w.verdict, "  where it was:\n", 2);  // the handler and the signal's return
    if (w.start_rss.load() >= 0) capture_first_crossing(2);
}

// From the watchdog: the input's thread says the verdict with its own stack. If it can't (it
// left the input meanwhile, or holds the signal off), the verdict goes out alone.
[[noreturn]] void trip_from_watchdog() {
    Watch& w = watch();
    if (not_followed()) end_not_followed(w.verdict);
    w.verdict_ready.store(true);
    ::pthread_kill(w.input_thread.load(), stack_signal());
    std::this_thread::sleep_for(std::chrono::seconds(3));
    write_text(w.verdict);
    write_text("  (the input's thread gave no stack)\n");
    die();
}

#if defined(__SANITIZE_ADDRESS__)
thread_local bool in_hook = false;

void on_malloc(const volatile void*, std::size_t size) {
    const std::int64_t now = heap_bytes().fetch_add(static_cast<std::int64_t>(size), std::memory_order_relaxed) +
                             static_cast<std::int64_t>(size);
    Watch& w = watch();
    const std::int64_t start = w.start_heap.load(std::memory_order_relaxed);
    if (start < 0 || in_hook) return;
    const std::int64_t growth = now - start;
    atomic_max(w.peak_heap, growth);
    if (growth <= w.limit.load(std::memory_order_relaxed)) return;
    in_hook = true;
    capture_first_crossing(1);
    if (growth > w.ceiling.load(std::memory_order_relaxed)) {
        char verdict[512];
        format_verdict(verdict, sizeof verdict, "input grew the heap by %lld MiB (limit %lld MiB)",
                       static_cast<long long>(growth / mib), static_cast<long long>(w.ceiling.load() / mib));
        trip_here(verdict, "  allocated at:\n", 1);
    }
    in_hook = false;
}
void on_free(const volatile void* p) {
    heap_bytes().fetch_sub(static_cast<std::int64_t>(__sanitizer_get_allocated_size(p)), std::memory_order_relaxed);
}
#endif

// The hooks count every block from the start, so that blocks made before the first input and
// freed during one are known.
__attribute__((constructor)) void install_allocator_hooks() {
    warm_up_frames();
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_install_malloc_and_free_hooks(on_malloc, on_free);
#endif
}

// Polls the resident set and the clock while an input runs, so that a runaway allocation aborts
// before it takes the machine's memory. A fork (the fuzzer's fork server) leaves the thread behind
// in the parent, hence one per process.
void ensure_watchdog() {
    Watch& w = watch();
    const pid_t self = ::getpid();
    if (w.owner.load() == self) return;
    w.owner.store(self);
    struct sigaction action {};
    action.sa_handler = on_stack_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(stack_signal(), &action, nullptr);
    // The input starts only once the thread runs: what a thread frees as it starts would
    // otherwise be counted against the first input's heap.
    std::atomic<bool> running{false};
    std::thread([&w, &running] {
        running.store(true);
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            const std::int64_t start = w.start_rss.load();
            if (start < 0) continue;
            const std::int64_t growth = resident_bytes() - start;
            if (growth > w.limit.load() && w.frames_state.load() == 0)
                ::pthread_kill(w.input_thread.load(), stack_signal());
            if (growth > w.ceiling.load()) {
                format_verdict(w.verdict, sizeof w.verdict, "input grew the resident set by %lld MiB (limit %lld MiB)",
                               static_cast<long long>(growth / mib), static_cast<long long>(w.ceiling.load() / mib));
                trip_from_watchdog();
            }
            const double elapsed = static_cast<double>(now_ns() - w.start_ns.load()) / 1e9;
            if (w.start_rss.load() >= 0 && elapsed > w.seconds.load()) {
                format_verdict(w.verdict, sizeof w.verdict, "input ran for %.1f s (limit %g s)", elapsed, w.seconds.load());
                trip_from_watchdog();
            }
        }
    }).detach();
    while (!running.load()) std::this_thread::yield();
}

// After the input: what it took against what its outcome allows.
void check_outcome(std::int64_t rss_growth) {
    Watch& w = watch();
    const std::int64_t heap_growth = w.peak_heap.load();
    const std::int64_t taken = std::max(rss_growth, heap_growth);
    const std::int64_t whole = w.whole.load();
    const std::int64_t allowed = whole < 0 ? w.limit.load() : std::max(w.limit.load(), 2 * whole + whole_margin);
    if (taken <= allowed) return;
    char verdict[512];
    char outcome[128];
    if (whole < 0)
        std::snprintf(outcome, sizeof outcome, "limit %lld MiB: not decoded whole", static_cast<long long>(allowed / mib));
    else
        std::snprintf(outcome, sizeof outcome, "limit %lld MiB: 2 × its output of %lld MiB + 256 MiB",
                      static_cast<long long>(allowed / mib), static_cast<long long>(whole / mib));
    format_verdict(verdict, sizeof verdict, "input grew the resident set by %lld MiB and the heap by %lld MiB (%s)",
                   static_cast<long long>(rss_growth / mib), static_cast<long long>(heap_growth / mib), outcome);
    write_text(verdict);
    if (w.frames_state.load() == 2) {
        char where[96];
        std::snprintf(where, sizeof where, "  where it passed %lld MiB:\n", static_cast<long long>(w.limit.load() / mib));
        write_text(where);
        write_frames(w.frames);
    }
    die();
}

}  // namespace

Limits limits_from_environment() {
    Limits limits;
    if (const char* mib_text = std::getenv("VANTREL_FUZZ_MIB"); mib_text && *mib_text)
        limits.mebibytes = std::strtoull(mib_text, nullptr, 10);
    if (const char* s = std::getenv("VANTREL_FUZZ_SECONDS"); s && *s) limits.seconds = std::strtod(s, nullptr);
    if (const char* out = std::getenv("VANTREL_FUZZ_OUTPUT_MIB"); out && *out)
        limits.output_mebibytes = std::strtoull(out, nullptr, 10);
    return limits;
}

std::uint64_t ceiling_bytes(const Limits& limits) {
    return std::max<std::uint64_t>(std::uint64_t{limits.mebibytes} << 20,
                                   (std::uint64_t{limits.output_mebibytes} << 21) + (std::uint64_t{256} << 20));
}

int run_guarded(Target target, const std::uint8_t* data, std::size_t size, const char* label) {
    Watch& w = watch();
    const Limits limits = limits_from_environment();
    w.limit.store(static_cast<std::int64_t>(limits.mebibytes) * mib);
    w.ceiling.store(static_cast<std::int64_t>(ceiling_bytes(limits)));
    w.budget.store(static_cast<std::int64_t>(limits.output_mebibytes) * mib);
    w.seconds.store(limits.seconds);
    w.follow_all.store(label != nullptr);
    w.claim.store(0);
    w.whole.store(-1);
    w.peak_heap.store(0);
    w.frames_state.store(0);
    w.verdict_ready.store(false);
    w.input_thread.store(::pthread_self());
    ensure_watchdog();
    reset_peak();
    const std::int64_t start = resident_bytes();
    w.label.store(label);
    w.start_ns.store(now_ns());
    w.start_heap.store(heap_bytes().load());
    w.start_rss.store(start);
    const int result = target(data, size);
    w.start_rss.store(-1);
    w.start_heap.store(-1);
    check_outcome(peak_bytes() - start);
    w.label.store(nullptr);
    return result;
}

void claim_output(std::uint64_t bytes) {
    Watch& w = watch();
    const auto claim = static_cast<std::int64_t>(std::min<std::uint64_t>(bytes, std::uint64_t{1} << 60));
    atomic_max(w.claim, claim);
    if (w.follow_all.load()) atomic_max(w.ceiling, 2 * claim + whole_margin);
}

void decoded_whole(std::uint64_t bytes) {
    atomic_max(watch().whole, static_cast<std::int64_t>(std::min<std::uint64_t>(bytes, std::uint64_t{1} << 61)));
}

}  // namespace vantrel::fuzz
