/*
 * Two loops share the work state under `state_mutex`: each picks a photo and claims it while
 * holding the lock, then does the slow reading with the lock released. The cache loop tries the
 * disk cache; on a miss it puts the photo back as wanted, with the edit it looked up, so a decode
 * worker needs neither lookup again. A decode worker makes a source picture and sends it, or its
 * error, through `decoded_tx`. Since the state can change while the lock is released, the cache
 * loop compares the job's generation before it touches the photo again.
 */
#include "app/library/thumbnails/workers.hpp"

#include <chrono>
#include <new>

#include "app/library/thumbnails/cache.hpp"
#include "app/library/thumbnails/edited_mark.hpp"
#include "app/library/thumbnails/gpu_worker.hpp"
#include "base/duration_text.hpp"
#include "base/log.hpp"
#include "core/photo/photo_library.hpp"
#include "io/file_types.hpp"

namespace vantrel::library::thumbnails::workers {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto idle_wait = std::chrono::milliseconds(500);
// Added to a pause's remaining time so that the wake-up falls after its end, not just before it,
// which would cost another short wait.
constexpr auto after_pause = std::chrono::milliseconds(5);

std::string elapsed(Clock::time_point start) {
    return base::duration_text(std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start));
}

bool edits_picture(const std::optional<vantrel_core::edit::Edit>& edit) { return shows_as_edited(edit); }

}  // namespace

// An edit whose crop is the identity, such as a change of colour alone, still decodes at the small
// size.
std::uint32_t source_size(bool large, const std::optional<vantrel_core::edit::Edit>& edit) {
    if (large || (edit && !edit->crop.is_identity())) return source_bound;
    return thumbnail_size;
}

base::Result<ThumbnailSource> decode_for_job(const ThumbnailJob& job, const RenderConfig& config, bool previews,
                                             const std::optional<vantrel_core::edit::Edit>& edit, DecodePool& pool,
                                             vantrel_io::raw::SampleSpares* spares, RawKinds* kinds) {
    // The size asked of an embedded preview; a full decode goes by `source_size`, which also looks
    // at the crop.
    const std::uint32_t size = job.large ? large_size : thumbnail_size;
    const bool raw = vantrel_io::read_magic(job.path);
    std::optional<base::Result<ThumbnailSource>> made;
    // An embedded preview can't show an edit, so this shortcut is for unedited RAW photos. A
    // refusal fills `made` with an error, which skips the decode and its preview fallback too; a
    // missing preview leaves `made` empty and the full decode runs.
    if (previews && raw && !edit) {
        if (auto refusal = kinds ? kinds->refusal(job.path) : std::nullopt) made.emplace(std::unexpected(*refusal));
        else if (auto preview = source::embedded_preview(job.path, size)) made.emplace(std::move(*preview));
    }
    if (!made) {
        if (!raw) {
            made.emplace(source::decode(job.path, std::nullopt, std::nullopt, pool, source_size(job.large, edit)));
        } else {
            made.emplace(source::decode(job.path, config.raw_engine, edit ? edit->raw_engine : std::nullopt, pool,
                                        source_size(job.large, edit), spares));
            // A damaged photo may still show its preview; one the engine can't read at all may not.
            if (!*made && !is_unsupported_raw(made->error()))
                if (auto preview = source::embedded_preview(job.path, size)) made.emplace(std::move(*preview));
        }
    }
    // Refusals and failed decodes both end here, so the context is added once. The edit is
    // recorded on success alone; `run_decode_worker` compares it with its own before it hands on a
    // cache key.
    if (!*made) return std::unexpected(made->error().context(fmt::format("Thumbnail of {}", job.path.string())));
    (*made)->edit = edit;
    return std::move(**made);
}

void run_decode_worker(Thumbnails& t, DecodePool& pool, vantrel_io::raw::SampleSpares& spares,
                       const DecodeJob& decode) {
    for (;;) {
        const auto remaining = t.pause_until() - Clock::now();
        std::unique_lock lock(t.state_mutex);
        // One of two ways out of the loop; the other is a failed send at the end.
        if (t.stopping.load()) return;
        // While the editor shows, one job runs at a time. The count is read here and raised below
        // under the same lock, so two workers can't both see zero and start.
        const bool ready = !t.work.editor_showing || t.in_flight.load() == 0;
        if (t.loading_photo.load() || remaining > Clock::duration::zero() || !ready) {
            // With 120 ms of pause left this sleeps at most 125 ms, otherwise at most 500 ms. An
            // early or spurious wake-up does no harm, as each condition is tested again from the
            // top.
            t.wake.wait_for(lock, remaining > Clock::duration::zero() ? remaining + after_pause : idle_wait);
            continue;
        }
        const auto best = t.best_job(t.work);
        if (!best) {
            t.wake.wait_for(lock, idle_wait);
            continue;
        }
        // Chosen and taken under one hold of the lock, so no other worker can pick the same photo
        // in between.
        ThumbnailJob job = t.take(t.work, best->index);
        // The cache thread's miss answers this job; a later one (once the photo was made and let
        // go, say) tries the cache again.
        const bool cache_missed = t.work.cache_tried[job.index] == 2;
        // The outer optional says whether the cache thread left a lookup, the inner one whether
        // that lookup found an edit. A photo known to have no edit is therefore not looked up
        // again.
        std::optional<std::optional<vantrel_core::edit::Edit>> missed_edit;
        if (cache_missed) {
            t.work.cache_tried[job.index] = 1;
            // May find nothing even after a miss, because the cache thread stops storing edits at
            // `missed_edits_held`; the edit is then looked up below. Erasing the entry makes room
            // for another.
            if (auto held = t.work.missed_edits.find(job.index); held != t.work.missed_edits.end()) {
                missed_edit = std::move(held->second);
                t.work.missed_edits.erase(held);
            }
        }
        t.in_flight.fetch_add(1);
        lock.unlock();
        const auto start = Clock::now();

        // An edit left by the cache thread has already been through `drawn_edit`.
        const auto edit = missed_edit ? std::move(*missed_edit) : drawn_edit(t.lookup_edit(job.path));
        missed_edit.reset();
        const RenderConfig config = t.render_config();
        const bool previews = t.on_card.load() ? config.card_previews : config.local_previews;
        // A placeholder: both branches below replace it before the send.
        base::Result<ThumbnailSource> source = base::fail("not decoded");
        std::optional<FileIdentity> read_as;
        std::optional<KnownKey> known;
        if (vantrel_core::os::photo_library::contains(job.path)) {
            job.in_photo_library = true;
            source = std::unexpected(photo_library_error());
        } else {
            const auto before = file_identity(job.path);
            // Large jobs and photos the cache thread has just missed skip the lookup, and then
            // `known` stays empty as well. When the lookup runs and misses, the key is kept for
            // filing the new picture.
            if (!job.large && t.cache && before && !cache_missed) {
                auto settings = thumbnail_cache::key_settings(t, config);
                if (auto key = thumbnail_cache::key(t, job.path, *before, settings, edit ? &*edit : nullptr))
                    known = KnownKey{std::move(*key), std::move(settings)};
                if (auto image = known ? thumbnail_cache::load(*t.cache, known->key) : std::nullopt) {
                    base::log::debug(workers_target, "Thumbnail {} from the disk cache in {}", job.path.string(),
                                     elapsed(start));
                    // This path leaves by `continue`, so it must lower the count itself; otherwise
                    // workers waiting for zero while the editor shows would never start.
                    t.in_flight.fetch_sub(1);
                    t.notify();
                    t.finish_job(job, std::move(image), false, edits_picture(edit));
                    continue;
                }
            }
            // Running out of memory fails this thumbnail, not the program.
            try {
                source = decode ? decode(job, config, previews, edit, pool, &spares, &t.raw_kinds)
                                : decode_for_job(job, config, previews, edit, pool, &spares, &t.raw_kinds);
            } catch (const std::bad_alloc&) {
                source = base::fail(fmt::format("Thumbnail of {}", job.path.string()), base::Error("out of memory"));
            }
            // Rewritten or cut meanwhile, the file is no longer what the picture shows: the
            // folder's watch sees the change and the photo is made again from the new file.
            if (before && file_identity(job.path) == before) read_as = before;
            else if (before && source) base::log::debug(workers_target, "{} changed while it was decoded", job.path.string());
            // Handed on only for the file and the edit it was made from (a copy of the edit shares
            // its paint, so comparing is cheap).
            if (!read_as || !source || source->edit != edit) known.reset();
        }
        base::log::debug(workers_target, "Decoded thumbnail source {} in {}", job.path.string(), elapsed(start));
        // Lowered before the send, so that time spent handing over the picture doesn't hold back a
        // worker waiting for zero.
        t.in_flight.fetch_sub(1);
        t.notify();
        if (!t.decoded_tx.send(DecodedThumbnail{job.path, std::move(source), job.generation, job.render_version,
                                                job.index, job.large, job.in_photo_library, read_as,
                                                std::move(known)}))
            return;
    }
}

void run_cache_worker(Thumbnails& t, ThumbnailCache& cache) {
    for (;;) {
        std::unique_lock lock(t.state_mutex);
        if (t.stopping.load()) return;
        std::optional<JobRank> best;
        const auto no_large = [](const std::filesystem::path&) { return false; };
        // The lowest rank wins, and of equal ranks the first photo found. A non-zero `cache_tried`
        // keeps a photo out until the mark is cleared.
        for (std::size_t i = 0; i < t.work.paths.size(); ++i) {
            const ThumbnailState s = t.work.states[i];
            if (t.work.cache_tried[i] || (s != ThumbnailState::wanted && s != ThumbnailState::evicted)) continue;
            const JobRank r = Thumbnails::next_job_rank(t.work, i, no_large);
            if (r.eligible() && (!best || r < *best)) best = r;
        }
        if (!best) {
            t.wake.wait_for(lock, idle_wait);
            continue;
        }
        const std::size_t index = best->index;
        // The mark goes 0 (untried), 1 (tried), 2 (missed, for a decode worker to use), then 1
        // again once used. Set before the lock is released, it also shows afterwards whether an
        // invalidation cleared it.
        t.work.cache_tried[index] = 1;
        // Near the open photo a large preview is wanted too, so the state is left alone and a
        // decode worker can still take the photo.
        const bool large = t.work.editor_showing && t.work.near(index);
        if (!large) t.work.states[index] = ThumbnailState::taken;
        const ThumbnailJob job{t.work.paths[index], t.work.generation, t.work.render_version, index, false, false};
        lock.unlock();

        const auto edit = drawn_edit(t.lookup_edit(job.path));
        const RenderConfig config = t.render_config();
        // Stays empty for a path in the photo library, which then goes the way of a miss; the
        // decode worker reports the error.
        std::optional<QImage> image;
        if (!vantrel_core::os::photo_library::contains(job.path))
            if (const auto key = thumbnail_cache::key(t, job.path, config, edit ? &*edit : nullptr))
                image = thumbnail_cache::load(cache, *key);
        const bool edited = edits_picture(edit);

        if (!image) {
            // Nothing to put back: the state was never set to taken.
            if (large) continue;
            {
                std::scoped_lock relock(t.state_mutex);
                // `index` holds only for the generation it was read in, so that is compared before
                // the state is looked at.
                if (job.generation == t.work.generation && t.work.states[index] == ThumbnailState::taken) {
                    t.work.states[index] = ThumbnailState::wanted;
                    // Unless an invalidation meanwhile cleared the mark: the decode worker tries again.
                    if (t.work.cache_tried[index] == 1) {
                        t.work.cache_tried[index] = 2;
                        if (t.work.missed_edits.size() < ThumbnailWork::missed_edits_held)
                            t.work.missed_edits.insert_or_assign(index, edit);
                    }
                    t.work.invalidated[index] = 0;
                }
            }
            // The photo is wanted again, and a sleeping decode worker would otherwise notice only
            // when its wait runs out.
            t.notify();
        } else if (!large) {
            t.finish_job(job, std::move(image), false, edited);
        } else {
            // Shown at once; the photo stays for a decode worker to make its large preview.
            bool current;
            {
                std::scoped_lock relock(t.state_mutex);
                current = job.generation == t.work.generation;
            }
            // Called with the lock released, so the receiver can take `state_mutex` itself.
            if (current && t.deliver) t.deliver(ThumbnailMessage{std::move(image), job.generation, index, false, edited, false});
        }
    }
}

}  // namespace vantrel::library::thumbnails::workers
