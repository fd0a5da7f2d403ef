#pragma once
// The threads that take photos from the shared state: decode workers, which make ready for the
// GPU thread every thumbnail the disk cache can't answer, and the cache thread, which answers
// photos from the disk cache in priority order, independently of the decode workers.
#include <functional>
#include <memory>
#include <optional>

#include "app/library/thumbnails/decode_pool.hpp"
#include "app/library/thumbnails/thumbnails.hpp"
#include "io/raw/sample_spares.hpp"

namespace vantrel::library::thumbnails::workers {

// The decode a worker runs for a photo it can't answer from the disk cache: decode_for_job
// (tests wrap it, to change a file while it is decoded).
using DecodeJob = std::function<base::Result<ThumbnailSource>(
    const ThumbnailJob&, const RenderConfig&, bool previews, const std::optional<vantrel_core::edit::Edit>&,
    DecodePool&, vantrel_io::raw::SampleSpares*, RawKinds*)>;

// Runs until the GPU thread's channel is closed (the only way a decode worker ends). RAW sample
// arrays are taken from and given back to `spares`, which the workers share. The file's identity
// is taken before the decode reads it and again after; the picture goes to the GPU thread with
// it when the two agree, to be filed under that file's key.
void run_decode_worker(Thumbnails& thumbnails, DecodePool& pool, vantrel_io::raw::SampleSpares& spares,
                       const DecodeJob& decode = {});
// Runs until the state is stopped.
void run_cache_worker(Thumbnails& thumbnails, ThumbnailCache& cache);

// The long side a decoded source needs: the thumbnail's, or the large preview's for a large job
// and for a saved edit that crops or turns (its crop must still fill the thumbnail).
std::uint32_t source_size(bool large, const std::optional<vantrel_core::edit::Edit>& edit);

// Decodes one photo for a job: its embedded preview or a full decode, with the fallbacks of the
// preview choice; any error carries "Thumbnail of {}". A RAW photo of a kind the RAW engine
// doesn't support fails, with or without a preview (`kinds` remembers the kinds; without it,
// only a photo that is developed finds out).
base::Result<ThumbnailSource> decode_for_job(const ThumbnailJob& job, const RenderConfig& config, bool previews,
                                             const std::optional<vantrel_core::edit::Edit>& edit, DecodePool& pool,
                                             vantrel_io::raw::SampleSpares* spares = nullptr,
                                             RawKinds* kinds = nullptr);

}  // namespace vantrel::library::thumbnails::workers
