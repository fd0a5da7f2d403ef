#pragma once
// Every thread the editor starts: service threads (named, alive until the process ends) and job
// threads (unnamed, one piece of work). Each is detached at once and never joined; what it makes
// reaches the UI thread only through the hand-over.
#include <atomic>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel::editor::threads {

// Names of the service threads and the words the program stops with when one can't start.
inline constexpr std::string_view kEditStore = "edit-store";
inline constexpr std::string_view kImageLoader = "image-loader";
inline constexpr std::string_view kThumbnailCache = "thumbnail-cache";
inline constexpr std::string_view kThumbnailGpu = "thumbnail-gpu";
inline constexpr std::string_view kFolderReader = "folder-reader";
inline constexpr std::string_view kEditorGpu = "editor-gpu";
inline constexpr std::string_view kEditStoreFailure = "edit store thread";
inline constexpr std::string_view kImageLoaderFailure = "image loader thread";
inline constexpr std::string_view kThumbnailWorkerFailure = "thumbnail worker";
inline constexpr std::string_view kThumbnailCacheFailure = "thumbnail cache thread";
inline constexpr std::string_view kThumbnailGpuFailure = "thumbnail GPU thread";
inline constexpr std::string_view kEditorGpuFailure = "editor GPU thread";
inline constexpr std::string_view kThumbnailPoolFailure = "thumbnail thread pool";
inline constexpr std::string_view kJobFailure = "failed to spawn thread";

// The running thread's own handle: its full name (none for a job thread) and a process-unique id.
struct Handle {
    std::optional<std::string> name;
    std::uint64_t id = 0;
};
// Null on threads not started here.
const Handle* current();

// The name the operating system keeps: at most the first 15 bytes.
std::string os_thread_name(std::string_view name);

// A body that throws ends its own thread only: the error is logged (and so reported) and handed,
// on that thread, to the starter's failure path, which tells the UI thread as the job's own
// failures do. The text is what was thrown.
using Failure = std::function<void(const std::string& what)>;

// Starts a thread with a 2 MiB stack, detached; the system error text when it can't.
std::expected<void, std::string> try_start(std::optional<std::string> name, std::function<void()> body,
                                           Failure on_failure = {});

// A service thread; the program stops with "<failure>: <system error>" when it can't start.
void start_service(std::string name, std::function<void()> body, std::string_view failure);
// A job thread; the program stops with "failed to spawn thread: <system error>" when it can't start.
void start_job(std::function<void()> body, Failure on_failure = {});

}  // namespace vantrel::editor::threads

namespace vantrel::editor::export_dialog {

// The watermark preview generation: grows by one per started preview, never reset; a preview
// result is shown only while it still equals the value its job carried.
std::uint64_t next_watermark_generation();
std::uint64_t watermark_generation();

}  // namespace vantrel::editor::export_dialog
