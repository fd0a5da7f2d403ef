/*
 * Starts detached threads and contains what their bodies throw. try_start packs handle, body and
 * failure path into one heap block, which thread_main takes over, publishing the handle to
 * current() before the body runs. The other two starters wrap it and stop the program when no
 * thread can be made. The counter at the end is separate: it numbers watermark previews, so that
 * late results can be told from current ones.
 */
#include "app/editor/threads.hpp"

#include "app/editor/fault.hpp"

#include <fmt/format.h>

#include "base/log.hpp"
#include "base/signal_stack.hpp"
#include "base/thread.hpp"

#include <cxxabi.h>
#include <pthread.h>

#include <cstring>
#include <memory>

namespace vantrel::editor::threads {
namespace {

constexpr std::size_t kStackSize = 2 * 1024 * 1024;
constexpr std::size_t kOsNameBytes = 15;

// Starts at 1, so a default Handle's id of 0 is not handed out.
std::atomic<std::uint64_t> next_id{1};
thread_local std::shared_ptr<const Handle> current_handle;

struct Start {
    std::shared_ptr<const Handle> handle;
    std::function<void()> body;
    Failure on_failure;
};

// Runs on the failing thread. An exception from the failure path stops here, since letting it
// leave the thread's entry function would terminate the program.
void ended_abnormally(const Start& start, const std::string& what) {
    base::log::error("vantrel::editor", "A background job failed{}: {}",
                     start.handle->name ? fmt::format(" on the thread {}", *start.handle->name) : std::string(), what);
    if (!start.on_failure) return;
    try {
        start.on_failure(what);
    } catch (...) {
        base::log::error("vantrel::editor", "A background job's failure couldn't be reported");
    }
}

void* thread_main(void* raw) {
    std::unique_ptr<Start> start(static_cast<Start*>(raw));
    current_handle = start->handle;
    if (start->handle->name) base::set_current_thread_name(os_thread_name(*start->handle->name));
    base::ensure_signal_stack();
    // The forced-unwind handler must precede the catch-all, which would otherwise swallow a
    // cancellation.
    try {
        start->body();
    } catch (abi::__forced_unwind&) {
        throw;  // a cancelled thread must unwind
    } catch (const std::exception& e) {
        const std::string what = e.what();
        ended_abnormally(*start, what.empty() ? std::string("no details") : what);
    } catch (...) {
        ended_abnormally(*start, "no details");
    }
    return nullptr;
}

}  // namespace

const Handle* current() { return current_handle.get(); }

std::string os_thread_name(std::string_view name) {
    // A cut inside a UTF-8 sequence would leave a broken character: back up to its start.
    std::size_t length = std::min(name.size(), kOsNameBytes);
    // name[length] is the first byte dropped. For a 17-byte name whose last three bytes are one
    // character, length is 15, name[15] is a continuation byte, and the cut moves back to 14.
    if (length < name.size())
        while (length > 0 && (static_cast<unsigned char>(name[length]) & 0xC0) == 0x80) --length;
    return std::string(name.substr(0, length));
}

std::expected<void, std::string> try_start(std::optional<std::string> name, std::function<void()> body,
                                           Failure on_failure) {
    auto handle = std::make_shared<const Handle>(Handle{std::move(name), next_id.fetch_add(1)});
    auto start = std::make_unique<Start>(Start{std::move(handle), std::move(body), std::move(on_failure)});
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, kStackSize);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    pthread_t thread;
    // Returns the error number itself rather than setting errno. On failure `start` still owns the
    // block and frees it.
    const int failed = pthread_create(&thread, &attributes, thread_main, start.get());
    pthread_attr_destroy(&attributes);
    if (failed) return std::unexpected(std::string(std::strerror(failed)));
    // The thread may already have freed the block by now, so nothing may read through `start`
    // after a successful create.
    start.release();  // the thread owns it now
    return {};
}

void start_service(std::string name, std::function<void()> body, std::string_view failure) {
    // No failure path is passed, so a service body that throws is logged and nothing more.
    if (auto started = try_start(std::move(name), std::move(body)); !started)
        broken_invariant(fmt::format("{}: {}", failure, started.error()));
}

void start_job(std::function<void()> body, Failure on_failure) {
    if (auto started = try_start(std::nullopt, std::move(body), std::move(on_failure)); !started)
        broken_invariant(fmt::format("{}: {}", kJobFailure, started.error()));
}

}  // namespace vantrel::editor::threads

namespace vantrel::editor::export_dialog {
namespace {
std::atomic<std::uint64_t> generation{0};
}

// fetch_add yields the old value; adding 1 gives the caller the number it has just made current, 1
// for the first preview.
std::uint64_t next_watermark_generation() { return generation.fetch_add(1) + 1; }
std::uint64_t watermark_generation() { return generation.load(); }

}  // namespace vantrel::editor::export_dialog
