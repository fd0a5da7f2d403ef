#pragma once
// The editor's second GPU device: the heavy renderings of the open photo (the export at full
// resolution, the export dialog's preview, the measurements of the automatic adjustments) run on
// a thread of their own, with a device of their own, so that the window's device only ever
// draws the screen and the UI thread never waits for them. The worker opens the photo again
// from its file, as the editor opened it, and keeps it while jobs for it follow.
#include "base/error.hpp"
#include "core/photo/photo.hpp"
#include "engine/context.hpp"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace vantrel::editor {
struct Editor;
}

namespace vantrel::editor::render_worker {

// The photo a job renders: the editor's open photo as the worker opens it again.
struct PhotoKey {
    std::filesystem::path path;
    vantrel_core::photo::LoadOptions options;
    // The editor shows the RAW file's embedded preview (its full decode failed).
    bool embedded_preview = false;
    // The size the editor has; a file that opens at another size has changed since.
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // The editor's load generation: a photo opened again (its file changed) is read again.
    std::uint64_t generation = 0;
};
bool same_photo(const PhotoKey& a, const PhotoKey& b);

// The editor's open photo; none without one (or without its file).
std::optional<PhotoKey> key_of(const Editor& editor);

// What a job is given on the worker thread: the photo, opened and ready for an edit, or the
// error of opening it.
using Opened = base::Result<vantrel_core::photo::Photo*>;
using Job = std::function<void(Opened)>;

// Opens a device for the worker; the program's default is irisel::request_gpu.
using RequestGpu = std::function<std::expected<irisel::GpuHandles, irisel::GpuInitError>()>;

class RenderWorker {
public:
    explicit RenderWorker(RequestGpu request = {});
    // The thread ends after the job it runs (it is never joined).
    ~RenderWorker();
    RenderWorker(const RenderWorker&) = delete;
    RenderWorker& operator=(const RenderWorker&) = delete;

    // Queues a job; jobs run one at a time in order. The thread and its device start with the
    // first job.
    void post(PhotoKey key, Job job);
    // The kept photo is let go once the queue is empty (the editor showed another photo).
    void forget();

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace vantrel::editor::render_worker
