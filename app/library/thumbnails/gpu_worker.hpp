#pragma once
// The "thumbnail-gpu" thread: develops every decoded thumbnail source with the photo's saved
// edit on a GPU device of its own, writes the 384-pixel result to the disk cache, keeps large
// previews and records the outcome in the shared state. One message at a time.
#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "app/library/thumbnails/thumbnails.hpp"
#include "engine/context.hpp"
#include "engine/pipeline/pipeline.hpp"

namespace vantrel::library::thumbnails::workers {

inline constexpr std::string_view workers_target = "vantrel::library::thumbnails::workers";
inline constexpr std::uint32_t thumbnail_size = 384;
inline constexpr std::uint32_t large_size = 2048;
inline constexpr std::size_t pipeline_slots = 4;
// How long the thread waits for the next thumbnail, while work is held back, before it gives
// its device memory back all the same.
inline constexpr std::chrono::seconds idle_rest{1};

// How the thread opens its device: the engine's request_gpu, or a test's.
using GpuRequest = std::function<std::expected<irisel::GpuHandles, irisel::GpuInitError>()>;

struct PipelineSlot {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool masked = false;
    std::unique_ptr<irisel::pipeline::Pipeline> pipeline;
};

class GpuWorker {
public:
    // Opens the device; without one every job fails (logged once, here).
    explicit GpuWorker(const GpuRequest& request);
    ~GpuWorker();

    void handle(Thumbnails& thumbnails, DecodedThumbnail message);
    // Builds and renders a small throw-away pipeline: the device's first pipeline pays for the
    // driver's one-time set-up and shader compilation, which then stays off the first thumbnail.
    void warm_up();
    // For when no thumbnail is coming: the pipelines and the device memory kept for the next
    // thumbnails go back. The next thumbnail builds its pipeline again (milliseconds).
    void rest();

    // Least recently used first.
    const std::vector<PipelineSlot>& pipeline_cache() const { return slots_; }
    std::uint64_t pipelines_built() const { return built_; }
    bool has_device() const { return context_.has_value(); }

private:
    std::expected<irisel::pipeline::Pipeline*, base::Error> pipeline_for(const ThumbnailSource& source, bool masked);

    std::optional<irisel::GpuHandles> handles_;
    std::optional<irisel::GpuContext> context_;
    std::vector<PipelineSlot> slots_;
    std::uint64_t built_ = 0;
};

// Serves the channel until it is closed.
void run_gpu_worker(Thumbnails& thumbnails, const GpuRequest& request);
void gpu_thread_entry(std::shared_ptr<Thumbnails> thumbnails, GpuRequest request);

}  // namespace vantrel::library::thumbnails::workers
