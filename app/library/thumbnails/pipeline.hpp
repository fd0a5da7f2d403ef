#pragma once
// Starting the thumbnail pipeline: the shared state, the decode pool, the disk cache and the
// threads ("thumbnail-worker-{}", "thumbnail-cache", "thumbnail-gpu"). The threads serve the
// program for as long as it runs; stopping (at exit, and in tests) closes the GPU thread's
// channel, raises the stop flag and joins every thread, so none outlives its owner.
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "app/library/thumbnails/cache.hpp"
#include "app/library/thumbnails/decode_pool.hpp"
#include "app/library/thumbnails/gpu_worker.hpp"
#include "app/library/thumbnails/thumbnails.hpp"
#include "app/library/thumbnails/workers.hpp"
#include "base/thread.hpp"
#include "io/raw/sample_spares.hpp"

namespace vantrel::library::thumbnails {

struct StartCounts {
    unsigned decode_workers = 1;
    unsigned decode_threads = 2;
};

// From the hardware threads the system reports (0: none reported, counted as 4).
StartCounts start_counts(unsigned hardware_threads);

struct PipelineOptions {
    RenderConfig render_config;
    Deliver deliver;
    // The configuration folder: the disk cache's parent and the user presets' (none: no cache).
    std::optional<std::filesystem::path> config_dir;
    std::uint64_t cache_mb = 1000;
    vantrel_core::look::film::SharedFilmLuts film_luts = std::make_shared<vantrel_core::look::film::FilmLuts>();
    workers::GpuRequest gpu_request;  // empty: the engine's own request
    workers::DecodeJob decode;        // empty: the photos' own decode
    unsigned hardware_threads = base::usable_processors();
};

class ThumbnailPipeline {
public:
    static std::unique_ptr<ThumbnailPipeline> start(PipelineOptions options);
    ~ThumbnailPipeline();
    ThumbnailPipeline(const ThumbnailPipeline&) = delete;
    ThumbnailPipeline& operator=(const ThumbnailPipeline&) = delete;

    const std::shared_ptr<Thumbnails>& thumbnails() const { return thumbnails_; }
    StartCounts counts() const { return counts_; }
    // Ends and joins every thread; the state stays usable but nothing works on it any more.
    void stop();

private:
    ThumbnailPipeline() = default;
    StartCounts counts_;
    std::unique_ptr<DecodePool> pool_;
    // The decode workers' RAW sample arrays, kept from one photo to the next.
    vantrel_io::raw::SampleSpares spares_;
    std::shared_ptr<Thumbnails> thumbnails_;
    std::vector<std::thread> threads_;
};

}  // namespace vantrel::library::thumbnails
