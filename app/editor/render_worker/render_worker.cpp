/*
 * Runs photo jobs one after another on a single background thread that has its own GPU device and
 * keeps at most one opened photo. post() queues a job under the mutex and starts the thread the
 * first time; run() takes jobs from the front, gets the photo through photo_for() and calls the
 * job with it or with the error. The device and the kept photo are locals of run(), so they need
 * no lock. The thread holds the State by shared_ptr and may outlive the RenderWorker, whose
 * destructor signals it without waiting.
 */
#include "app/editor/render_worker/render_worker.hpp"

#include "app/editor/editor.hpp"
#include "app/editor/load/open_photo_record.hpp"
#include "app/editor/threads.hpp"
#include "base/log.hpp"

#include <fmt/format.h>

#include <chrono>
#include <exception>

namespace vantrel::editor::render_worker {

using namespace std::chrono_literals;

namespace {

constexpr const char* kTarget = "vantrel::editor::render_worker";
// A kept photo nobody asked for in this long is let go: it holds the memory of a full-size
// rendering.
constexpr auto kKeepIdle = 30s;

}  // namespace

// The mutex guards the queue and the three flags. `request` is read without it: the constructor
// sets it before the thread can exist, and nothing writes it afterwards.
struct RenderWorker::State {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::pair<PhotoKey, Job>> jobs;
    bool started = false;
    bool stopping = false;
    bool forget = false;
    RequestGpu request;
};

namespace {

struct Kept {
    PhotoKey key;
    vantrel_core::photo::Photo photo;
};

base::Result<vantrel_core::photo::Photo> open(const irisel::GpuContext& context, const PhotoKey& key) {
    base::Result<vantrel_core::photo::Photo> opened = base::fail("the photo couldn't be opened");
    // Two checks, because there are two ways to have no preview: reading it failed (an error), or
    // the read went well and found none (an empty optional).
    if (key.embedded_preview) {
        auto preview = vantrel_core::photo::Source::embedded_preview(key.path);
        if (!preview) return std::unexpected(preview.error());
        if (!*preview) return base::fail("the photo has no embedded preview any more");
        opened = vantrel_core::photo::Photo::from_source(context, key.path, std::move(**preview));
    } else {
        opened = vantrel_core::photo::Photo::open(context, key.path, key.options);
    }
    if (!opened) return opened;
    // A file that the editor opened at 6000 × 4000 and that now opens at 4000 × 6000 ends as an
    // error here instead of being rendered with an edit made for the other shape.
    const auto size = opened->source.pipeline.image_size();
    if (size.width != key.width || size.height != key.height)
        return base::fail(fmt::format("the photo's file changed since it was opened ({} × {} px now)", size.width,
                                      size.height));
    return opened;
}

// The job's photo: the kept one when it is the same, else opened (on the device, made at the
// first job).
Opened photo_for(RenderWorker::State& state, const PhotoKey& key, std::optional<irisel::GpuHandles>& handles,
                 std::optional<irisel::GpuContext>& context, std::optional<Kept>& kept) {
    // A failed request leaves the context empty, so the next job asks for a device again.
    if (!context) {
        auto made = state.request ? state.request() : irisel::request_gpu();
        if (!made) return base::fail(made.error().message());
        handles = std::move(*made);
        context.emplace(handles->adapter, handles->device, handles->queue);
    }
    if (kept && same_photo(kept->key, key)) return &kept->photo;
    // The old photo goes first: two full-size photos at once would double the memory.
    kept.reset();
    auto opened = open(*context, key);
    if (!opened) return std::unexpected(opened.error());
    kept.emplace(Kept{key, std::move(*opened)});
    // The pointer leads into `kept` and holds only until the photo is replaced or let go, so a job
    // must not store it beyond its own call.
    return &kept->photo;
}

void run(const std::shared_ptr<RenderWorker::State>& state) {
    // The order matters: locals are destroyed in reverse, so the photo goes before the context and
    // the context before the handles.
    std::optional<irisel::GpuHandles> handles;
    std::optional<irisel::GpuContext> context;
    std::optional<Kept> kept;
    for (;;) {
        // Declared inside the loop, so that whatever the job captured is released before the next
        // wait.
        std::pair<PhotoKey, Job> job;
        {
            std::unique_lock lock(state->mutex);
            const auto ready = [&] { return state->stopping || !state->jobs.empty() || (state->forget && kept); };
            // False means 30 seconds passed with nothing to do. The photo is dropped and the
            // second wait has no timeout, so an idle thread doesn't keep waking up.
            if (!state->wake.wait_for(lock, kKeepIdle, ready)) {
                kept.reset();
                state->wake.wait(lock, ready);
            }
            if (state->stopping) return;
            // Not stopping and no job: only a forget() can have ended the wait. The lock is
            // released first, so post() isn't held up while a full-size photo is freed.
            if (state->jobs.empty()) {
                state->forget = false;
                lock.unlock();
                kept.reset();
                continue;
            }
            job = std::move(state->jobs.front());
            state->jobs.pop_front();
            state->forget = false;
        }
        // The photo's state is unknown after a throw: it is opened afresh for the next job.
        Opened opened = base::fail("the photo couldn't be opened");
        // An exception while opening becomes an error value, so the job is still called and
        // whoever posted it hears of the failure.
        try {
            opened = photo_for(*state, job.first, handles, context, kept);
        } catch (const std::exception& e) {
            kept.reset();
            opened = base::fail(fmt::format("unexpected error ({})", e.what()));
        } catch (...) {
            kept.reset();
            opened = base::fail("unexpected error (no details)");
        }
        // An exception that got past this point would end the loop, and with `started` still true
        // no later post() would begin another thread.
        try {
            job.second(std::move(opened));
        } catch (const std::exception& e) {
            kept.reset();
            base::log::error(kTarget, "A rendering of {} failed: {}", job.first.path.string(), e.what());
        } catch (...) {
            kept.reset();
            base::log::error(kTarget, "A rendering of {} failed", job.first.path.string());
        }
    }
}

}  // namespace

// photo_for() keeps or reopens the photo by this test: the same path under generation 4 and then 5
// is opened again. A load option that isn't compared here doesn't cause a reopening.
bool same_photo(const PhotoKey& a, const PhotoKey& b) {
    return a.path == b.path && a.options.fix_pixel_defects == b.options.fix_pixel_defects &&
           a.options.raw_engine == b.options.raw_engine && a.options.edit_raw_engine == b.options.edit_raw_engine &&
           a.embedded_preview == b.embedded_preview && a.width == b.width && a.height == b.height &&
           a.generation == b.generation;
}

std::optional<PhotoKey> key_of(const Editor& editor) {
    if (!editor.open || !editor.file) return std::nullopt;
    PhotoKey key;
    key.path = *editor.file;
    // The engine that decoded the open photo decodes it again.
    key.options.fix_pixel_defects = editor.settings.fix_pixel_defects;
    if (editor.raw_engine_used) {
        key.options.raw_engine = *editor.raw_engine_used;
        key.options.edit_raw_engine = *editor.raw_engine_used;
    }
    key.embedded_preview = editor.open->preview;
    key.width = editor.open->width();
    key.height = editor.open->height();
    key.generation = editor.load_generation;
    return key;
}

RenderWorker::RenderWorker(RequestGpu request) : state_(std::make_shared<State>()) {
    state_->request = std::move(request);
}

RenderWorker::~RenderWorker() {
    {
        std::lock_guard lock(state_->mutex);
        state_->stopping = true;
        // Waiting jobs are dropped without being called; whoever posted them gets no answer.
        state_->jobs.clear();
    }
    state_->wake.notify_all();
}

void RenderWorker::post(PhotoKey key, Job job) {
    bool start = false;
    {
        std::lock_guard lock(state_->mutex);
        state_->jobs.emplace_back(std::move(key), std::move(job));
        // The exchange under the lock gives `true` to exactly one caller, even when two threads
        // post their first jobs together.
        start = !std::exchange(state_->started, true);
    }
    // The thread captures the state, not `this`. The first job needs no notify, since run() tests
    // the queue before it sleeps.
    if (start) threads::start_service(std::string(threads::kEditorGpu), [state = state_] { run(state); },
                                      threads::kEditorGpuFailure);
    else state_->wake.notify_one();
}

void RenderWorker::forget() {
    {
        std::lock_guard lock(state_->mutex);
        state_->forget = true;
    }
    state_->wake.notify_one();
}

}  // namespace vantrel::editor::render_worker
