/*
 * Wraps the write, flush, truncate and rename system calls so that a test can make a chosen call
 * fail or write short. Each wrapper asks `decide` first, which counts calls per operation in the
 * shared `injector()` state while a `FaultInjection` is active. Failures become `base::Result`
 * errors and interrupted calls are retried, except in `write_once`, which leaves the result and
 * errno to its caller.
 */
#include "store/file_io.hpp"

#include "base/files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <mutex>
#include <optional>

namespace vantrel_store::file_io {
namespace {

// The one process-wide piece of state: the faults installed by a test. Inactive otherwise.
struct Injector {
    std::mutex mutex;
    bool active = false;
    std::vector<Fault> faults;
    // Calls so far, indexed by the `Op` value.
    std::array<unsigned, 4> calls{};
    // The error the next write reports after a short one.
    std::optional<int> pending_write_error;
};

Injector& injector() {
    static Injector instance;
    return instance;
}

struct Decision {
    std::optional<int> error;
    std::optional<std::size_t> limit;  // a short write of this many bytes
};

Decision decide(Op op) {
    auto& in = injector();
    std::scoped_lock lock(in.mutex);
    if (!in.active) return {};
    // Counted from 1, so `nth` 1 means the first call. A write fault with `nth` 2 and
    // `partial_bytes` 5 cuts the second write to at most 5 bytes, and the third fails with the
    // fault's error.
    const unsigned n = ++in.calls[static_cast<std::size_t>(op)];
    if (op == Op::write && in.pending_write_error) {
        Decision d{in.pending_write_error, std::nullopt};
        in.pending_write_error.reset();
        return d;
    }
    for (const auto& f : in.faults) {
        if (f.op != op || f.nth != n) continue;
        if (op == Op::write && f.partial_bytes > 0) {
            in.pending_write_error = f.error;
            return {std::nullopt, f.partial_bytes};
        }
        return {f.error, std::nullopt};
    }
    return {};
}

base::Result<void> fail_with(int error_number) { return std::unexpected(base::os_error(error_number)); }

}  // namespace

int Fd::close() {
    int rc = 0;
    if (fd_ >= 0) rc = ::close(fd_);
    // Forgotten even when close fails: the number may already belong to another file, so it must
    // not be closed twice.
    fd_ = -1;
    return rc;
}

ssize_t write_once(int fd, const void* data, std::size_t size) {
    const auto d = decide(Op::write);
    if (d.error) {
        errno = *d.error;
        return -1;
    }
    // The smaller of the two, so a large limit never reads past the data.
    if (d.limit) size = std::min(size, *d.limit);
    return ::write(fd, data, size);
}

base::Result<void> write_all(int fd, std::string_view data) {
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        const ssize_t n = write_once(fd, p, left);
        if (n < 0) {
            // Nothing was written, so the same bytes are tried again.
            if (errno == EINTR) continue;
            return fail_with(errno);
        }
        // Without this, a write that makes no progress would loop forever.
        if (n == 0) return base::fail("failed to write whole buffer");
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return {};
}

namespace {
// One call of `op` as the fault hook decides, retried while interrupted.
template <class Call>
base::Result<void> retried(Op op, Call call) {
    for (;;) {
        // Asked on every turn: a retry counts as a call of its own, and an injected EINTR is
        // retried like a real one.
        const auto d = decide(op);
        int rc;
        if (d.error) {
            errno = *d.error;
            rc = -1;
        } else {
            rc = call();
        }
        if (rc == 0) return {};
        if (errno != EINTR) return fail_with(errno);
    }
}
}  // namespace

base::Result<void> flush(int fd) {
    return retried(Op::flush, [&] { return ::fsync(fd); });
}

base::Result<void> truncate(int fd, off_t length) {
    return retried(Op::truncate, [&] { return ::ftruncate(fd, length); });
}

// A file that can't be examined gives 0, just as an empty one does.
std::uint64_t size_or_zero(const std::filesystem::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return 0;
    return static_cast<std::uint64_t>(st.st_size);
}

base::Result<void> rename(const std::filesystem::path& from, const std::filesystem::path& to) {
    return retried(Op::rename, [&] { return std::rename(from.c_str(), to.c_str()); });
}

base::Result<void> rename_new(const std::filesystem::path& from, const std::filesystem::path& to) {
    // Counts under `Op::rename` together with `rename`, so a fault's `nth` spans both.
    return retried(Op::rename, [&] { return base::rename_no_replace(from, to); });
}

namespace {
std::atomic<CrashHandler> crash_handler{nullptr};
}

void set_crash_handler(CrashHandler handler) { crash_handler.store(handler); }

void crash_point(std::string_view point) {
    // Loaded once, so a handler cleared meanwhile can't turn the call into one through null.
    if (auto handler = crash_handler.load()) handler(point);
}

FaultInjection::FaultInjection(std::vector<Fault> faults) {
    auto& in = injector();
    std::scoped_lock lock(in.mutex);
    in.active = true;
    in.faults = std::move(faults);
    // Counting restarts here; the destructor leaves the counts alone.
    in.calls = {};
    in.pending_write_error.reset();
}

FaultInjection::~FaultInjection() {
    auto& in = injector();
    std::scoped_lock lock(in.mutex);
    in.active = false;
    in.faults.clear();
    in.pending_write_error.reset();
}

unsigned FaultInjection::calls(Op op) const {
    auto& in = injector();
    std::scoped_lock lock(in.mutex);
    return in.calls[static_cast<std::size_t>(op)];
}

}  // namespace vantrel_store::file_io
