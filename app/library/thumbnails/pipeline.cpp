/*
 * Builds the thumbnail state first and then starts the threads that work on it. The decode workers
 * share one pool and one set of spare sample arrays, both owned by the pipeline, while the
 * Thumbnails object is held in common through a shared pointer. stop() signals that shared state,
 * joins the threads and waits for the cache, and the destructor runs it too.
 */
#include "app/library/thumbnails/pipeline.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "app/library/thumbnails/workers.hpp"
#include "base/log.hpp"
#include "base/thread.hpp"

namespace vantrel::library::thumbnails {
namespace {

// A thread the pipeline can't start stops the program.
template <class F>
std::thread start_thread(std::string name, const char* what, F&& body) {
    try {
        return base::spawn_named(std::move(name), std::forward<F>(body));
    } catch (const std::system_error& e) {
        std::fprintf(stderr, "%s: %s\n", what, e.what());
        std::abort();
    }
}

}  // namespace

// Both counts have a floor, and the workers a ceiling as well. 16 hardware threads give 3 workers
// (4, capped) and 8 decode threads; 2 give 1 and 2, as both quotients fall below their floors.
StartCounts start_counts(unsigned hardware_threads) {
    const unsigned n = hardware_threads == 0 ? 4 : hardware_threads;
    return {std::clamp(n / 4, 1u, 3u), std::max(n / 2, 2u)};
}

std::unique_ptr<ThumbnailPipeline> ThumbnailPipeline::start(PipelineOptions options) {
    std::unique_ptr<ThumbnailPipeline> p(new ThumbnailPipeline());
    p->counts_ = start_counts(options.hardware_threads);
    base::log::info(log_target, "Thumbnails: {} decode workers, {} decode threads", p->counts_.decode_workers,
                    p->counts_.decode_threads);
    try {
        p->pool_ = std::make_unique<DecodePool>(p->counts_.decode_threads);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "thumbnail thread pool: %s\n", e.what());
        std::abort();
    }
    // Opening starts the first trim.
    auto cache = thumbnail_cache::open(options.config_dir, options.cache_mb);
    p->thumbnails_ = std::make_shared<Thumbnails>(std::move(options.render_config), std::move(options.deliver), cache,
                                                  std::move(options.film_luts));
    // Presets are set before a thread starts, so no worker sees the state without them.
    p->thumbnails_->set_presets(options.config_dir);

    // Workers get plain pointers to the pool and the spares, so they must be joined before those
    // members are destroyed. The decode function is copied because each worker keeps its own.
    for (unsigned i = 0; i < p->counts_.decode_workers; ++i)
        p->threads_.push_back(start_thread(fmt::format("thumbnail-worker-{}", i), "thumbnail worker",
                                           [t = p->thumbnails_, pool = p->pool_.get(), spares = &p->spares_,
                                            decode = options.decode] {
                                               workers::run_decode_worker(*t, *pool, *spares, decode);
                                           }));
    if (cache)
        p->threads_.push_back(start_thread("thumbnail-cache", "thumbnail cache thread",
                                           [t = p->thumbnails_, cache] { workers::run_cache_worker(*t, *cache); }));
    // The closure is mutable so that it can move its share of the state and the request into the
    // thread's entry function.
    p->threads_.push_back(start_thread("thumbnail-gpu", "thumbnail GPU thread",
                                       [t = p->thumbnails_, request = std::move(options.gpu_request)]() mutable {
                                           workers::gpu_thread_entry(std::move(t), std::move(request));
                                       }));
    return p;
}

void ThumbnailPipeline::stop() {
    // There is no state yet if start() threw before creating it.
    if (!thumbnails_) return;
    // The signal has to come before the joins: the GPU thread serves its channel until it is
    // closed, so joining first would wait for ever.
    thumbnails_->stop();
    for (auto& thread : threads_)
        if (thread.joinable()) thread.join();
    // With the list empty, a later call, such as the destructor's, has no thread left to join.
    threads_.clear();
    // A trim under way finishes before the cache can go.
    if (thumbnails_->cache) thumbnails_->cache->wait_for_trim();
}

ThumbnailPipeline::~ThumbnailPipeline() { stop(); }

}  // namespace vantrel::library::thumbnails
