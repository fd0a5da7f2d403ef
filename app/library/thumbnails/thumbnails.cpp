/*
 * Keeps a state for each photo of the open folder and decides which thumbnail is made next,
 * without decoding or rendering itself. The setters change the shared work record under the state
 * lock and most then wake the workers, which rank the photos with best_job, claim one with take
 * and report back through finish_job. Each job carries the generation and render version it was
 * taken under, and finish_job compares both with the current ones to drop or redo outdated
 * results. Large previews, presets, the edit lookup and the pause each have their own lock, and
 * only the large-preview lock is taken while the state lock is held.
 */
#include "app/library/thumbnails/thumbnails.hpp"

#include <algorithm>
#include <limits>
#include <unordered_set>

#include "app/library/thumbnails/edited_mark.hpp"
#include "base/blake3.hpp"
#include "base/log.hpp"
#include "records/edit/debug_form.hpp"
#include "core/look/preset_file.hpp"

namespace vantrel::library::thumbnails {
namespace {

using vantrel_core::look::presets::PresetList;

// Distance given to photos outside the view. They are all equally far, so the index in JobRank
// decides among them.
constexpr std::uint64_t filtered_out_distance = std::numeric_limits<std::int64_t>::max();

// Absolute distance of two unsigned values. Subtracting the larger from the smaller would wrap
// round to a huge number; 2 and 5 give 3 in either order.
std::uint64_t difference(std::uint64_t a, std::uint64_t b) { return a > b ? a - b : b - a; }

std::string debug_quoted(std::string_view text) {
    vantrel_core::edit::DebugOut out;
    vantrel_core::edit::debug(out, text);
    return std::move(out.text);
}

std::uint64_t clamp_position(std::int64_t v) { return v < 0 ? 0 : static_cast<std::uint64_t>(v); }

}  // namespace

// The index must lie within the view array; nothing checks it here. With the focus at 10,
// positions 8 to 12 are near.
bool ThumbnailWork::near(std::size_t index) const {
    return view[index].in_view && difference(view[index].position, focus) < 3;
}

std::optional<std::size_t> ThumbnailWork::index_of(const std::filesystem::path& path) const {
    const auto it = index.find(path);
    if (it == index.end()) return std::nullopt;
    return it->second;
}

PathIndex index_paths(const std::vector<std::filesystem::path>& paths) {
    PathIndex index;
    index.reserve(paths.size());
    // emplace leaves an existing entry alone, so a repeated path keeps its first index: for a, b,
    // a the map holds a at 0 and b at 1.
    for (std::size_t i = 0; i < paths.size(); ++i) index.emplace(paths[i], i);
    return index;
}

base::Error photo_library_error() {
    base::Error e("only in the cloud, without a thumbnail there");
    e.set_kind(std::string(photo_library_kind));
    return e;
}

std::uint64_t preset_digest(const PresetList& presets) {
    // Every preset's name, built-in flag, film, adjustments and file, in list order.
    std::string text = "[";
    for (const auto& p : presets) {
        // The layout of this text is part of the digest: changing a label, the order or a
        // separator gives the same presets another number.
        text += fmt::format("Preset {{ name: {}, builtin: {}, film: {}, adjustments: {}, file: {} }}, ",
                            debug_quoted(p.name), p.builtin, p.film ? std::to_string(static_cast<int>(*p.film)) : "None",
                            vantrel_core::look::presets::to_file_json(p),
                            p.file ? "Some(" + debug_quoted(p.file->string()) + ")" : std::string("None"));
    }
    text += "]";
    const auto digest = base::Blake3().update(text).finalize();
    std::uint64_t v = 0;
    // Runs from byte 7 down to byte 0, so byte 0 ends up in the lowest bits whatever the machine's
    // byte order. A digest starting 01 02 followed by six zero bytes gives 0x0201.
    for (int i = 7; i >= 0; --i) v = (v << 8) | digest[static_cast<std::size_t>(i)];
    return v;
}

Thumbnails::Thumbnails(RenderConfig config, Deliver deliver_to, std::shared_ptr<ThumbnailCache> cache_in,
                       vantrel_core::look::film::SharedFilmLuts luts)
    : cache(std::move(cache_in)), film_luts(std::move(luts)), deliver(std::move(deliver_to)) {
    // Written without the lock, since no other thread can hold the object yet. Setting the
    // built-in presets next means presets() does not return null afterwards.
    work.render_config = std::move(config);
    set_preset_list(vantrel_core::look::presets::builtin_presets());
}

std::uint64_t Thumbnails::set_photos(std::vector<std::filesystem::path> paths) {
    clear_recent_large();
    // Made before the lock: the workers wait for none of it.
    PathIndex index = index_paths(paths);
    std::uint64_t generation;
    {
        std::scoped_lock lock(state_mutex);
        const std::size_t n = paths.size();
        // Jobs still running for the old list carry the old number, so finish_job ignores them
        // even where their index also exists in the new list.
        work.generation += 1;
        work.paths = std::move(paths);
        work.index = std::move(index);
        work.states.assign(n, ThumbnailState::wanted);
        work.invalidated.assign(n, 0);
        work.edited.assign(n, 0);
        work.cache_tried.assign(n, 0);
        work.missed_edits.clear();
        work.view.resize(n);
        // Until set_view gives another order, each photo is in view at its own index.
        for (std::size_t i = 0; i < n; ++i) work.view[i] = {1, i};
        work.focus = 0;
        work.grid_range = {};
        work.strip_range = {};
        generation = work.generation;
    }
    notify();
    return generation;
}

std::uint64_t Thumbnails::update_photos(std::vector<std::filesystem::path> paths,
                                       std::span<const std::optional<std::size_t>> kept) {
    PathIndex index = index_paths(paths);
    {
        std::scoped_lock lock(recent_mutex_);
        // A preview survives only if its path is still listed and that photo has an old index in
        // kept. A kept span shorter than the list counts the photos past its end as changed.
        std::erase_if(recent_large_, [&](const auto& entry) {
            const auto at = index.find(entry.first);
            return at == index.end() || at->second >= kept.size() || !kept[at->second];
        });
    }
    std::uint64_t generation;
    {
        std::scoped_lock lock(state_mutex);
        const std::size_t n = paths.size();
        std::vector<ThumbnailState> states(n, ThumbnailState::wanted);
        std::vector<std::uint8_t> edited(n, 0);
        for (std::size_t i = 0; i < n && i < kept.size(); ++i) {
            // An old index past the previous list is treated as no match, so the photo starts
            // wanted.
            if (!kept[i] || *kept[i] >= work.states.size()) continue;
            const ThumbnailState old = work.states[*kept[i]];
            // A running job belongs to the old generation and finish_job will not touch the new
            // states. Left as taken, the photo would never be ranked again.
            states[i] = old == ThumbnailState::taken ? ThumbnailState::wanted : old;
            edited[i] = work.edited[*kept[i]];
        }
        work.generation += 1;
        work.paths = std::move(paths);
        work.index = std::move(index);
        work.states = std::move(states);
        work.edited = std::move(edited);
        work.invalidated.assign(n, 0);
        // These marks and the held edits go by old indices, which may now mean other photos, so
        // they are dropped rather than carried over.
        work.cache_tried.assign(n, 0);
        work.missed_edits.clear();
        work.view.resize(n);
        for (std::size_t i = 0; i < n; ++i) work.view[i] = {1, i};
        // Keeps the focus on the last photo when the list shrinks: focus 9 with 5 photos left
        // becomes 4, and an empty list gives 0.
        if (work.focus >= n) work.focus = n == 0 ? 0 : n - 1;
        generation = work.generation;
    }
    notify();
    return generation;
}

// An evicted photo is made again only near the focus or inside the active range, as next_job_rank
// shows, whereas a wanted one is made wherever it lies. A photo that has meanwhile become wanted
// or taken keeps that state.
void Thumbnails::mark_evicted(std::uint64_t generation, std::size_t index) {
    {
        std::scoped_lock lock(state_mutex);
        if (work.generation == generation && index < work.states.size() && work.states[index] == ThumbnailState::done)
            work.states[index] = ThumbnailState::evicted;
    }
    notify();
}

// Every photo is first put out of view, then those in the order get their positions. For three
// photos, the order 2, 0 puts photo 2 at position 0, photo 0 at 1 and leaves photo 1 out. An index
// given twice keeps its later position. No worker is woken here; the next scan uses the new
// positions.
void Thumbnails::set_view(std::span<const std::size_t> order) {
    std::scoped_lock lock(state_mutex);
    work.view.assign(work.paths.size(), ViewEntry{0, 0});
    for (std::size_t v = 0; v < order.size(); ++v)
        if (order[v] < work.view.size()) work.view[order[v]] = {1, v};
}

void Thumbnails::wake_workers(std::optional<std::uint64_t> current_position, bool editor_showing) {
    {
        std::scoped_lock lock(state_mutex);
        work.focus = current_position.value_or(0);
        work.editor_showing = editor_showing ? 1 : 0;
    }
    notify();
}

void Thumbnails::set_grid_range(std::int64_t first, std::int64_t last) {
    {
        std::scoped_lock lock(state_mutex);
        work.grid_range = {clamp_position(first), clamp_position(last)};
    }
    notify();
}

void Thumbnails::set_strip_range(std::int64_t first, std::int64_t last) {
    {
        std::scoped_lock lock(state_mutex);
        work.strip_range = {clamp_position(first), clamp_position(last)};
    }
    notify();
}

void Thumbnails::pause_for(Clock::duration duration) {
    std::scoped_lock lock(pause_mutex_);
    // Taking the later end means a short pause cannot cut a longer one: with 5 seconds left, a
    // request for 2 changes nothing.
    pause_until_ = std::max(pause_until_, Clock::now() + duration);
}

void Thumbnails::end_pause() {
    {
        std::scoped_lock lock(pause_mutex_);
        // Assigned outright, unlike in pause_for, because this one has to shorten the pause.
        pause_until_ = Clock::now();
    }
    notify();
}

Thumbnails::Clock::time_point Thumbnails::pause_until() const {
    std::scoped_lock lock(pause_mutex_);
    return pause_until_;
}

void Thumbnails::set_render_config(const RenderConfig& config) {
    {
        std::scoped_lock lock(state_mutex);
        // An equal configuration must not raise the version, or every running job would be made
        // again for nothing.
        if (work.render_config == config) return;
        base::log::debug(log_target, "Thumbnail look changed, re-rendering");
        work.render_config = config;
        work.render_version += 1;
        std::fill(work.cache_tried.begin(), work.cache_tried.end(), 0);
        work.missed_edits.clear();
        // Only finished photos need changing here. Taken ones are caught by the version check in
        // finish_job, evicted ones are made with the new look when they are next needed, and
        // failed ones stay failed.
        for (auto& s : work.states)
            if (s == ThumbnailState::done) s = ThumbnailState::wanted;
        // Still under the state lock: the one permitted nesting.
        clear_recent_large();
    }
    notify();
}

// Does what a changed configuration does, but without comparing, for when thumbnails are outdated
// although the settings are the same.
void Thumbnails::invalidate_all() {
    clear_recent_large();
    {
        std::scoped_lock lock(state_mutex);
        work.render_version += 1;
        std::fill(work.cache_tried.begin(), work.cache_tried.end(), 0);
        work.missed_edits.clear();
        for (auto& s : work.states)
            if (s == ThumbnailState::done) s = ThumbnailState::wanted;
    }
    notify();
}

void Thumbnails::invalidate_index(ThumbnailWork& w, std::size_t i) {
    w.cache_tried[i] = 0;
    w.missed_edits.erase(i);
    switch (w.states[i]) {
    case ThumbnailState::done:
    case ThumbnailState::evicted:
    case ThumbnailState::failed: w.states[i] = ThumbnailState::wanted; break;
    // A taken photo can't go straight to wanted, or a second worker could claim it while the first
    // is still busy. The flag makes finish_job return it to wanted instead.
    case ThumbnailState::taken: w.invalidated[i] = 1; break;
    case ThumbnailState::wanted: break;
    }
}

void Thumbnails::invalidate_photos(std::span<const std::filesystem::path> paths) {
    if (paths.empty()) return;
    remove_recent_large(paths);
    {
        std::scoped_lock lock(state_mutex);
        for (const auto& path : paths)
            if (const auto index = work.index_of(path)) invalidate_index(work, *index);
    }
    notify();
}

void Thumbnails::invalidate_photo(const std::filesystem::path& path) { invalidate_photos(std::span(&path, 1)); }

void Thumbnails::set_presets(const std::optional<std::filesystem::path>& config_dir) {
    PresetList list = vantrel_core::look::presets::builtin_presets();
    if (config_dir) vantrel_core::look::presets::load_user_presets(list, *config_dir / "Presets");
    set_preset_list(std::move(list));
}

void Thumbnails::set_preset_list(PresetList presets) {
    presets_digest_.store(preset_digest(presets));
    {
        std::scoped_lock lock(presets_mutex_);
        // Readers get their own pointer to a constant list, so a worker in the middle of a job
        // keeps the old presets until it lets go of them.
        presets_ = std::make_shared<const PresetList>(std::move(presets));
    }
    clear_recent_large();
    {
        std::scoped_lock lock(state_mutex);
        // Only photos whose last finished job was reported as edited are made again; the others
        // keep their thumbnails. Running jobs among them are flagged and repeated.
        for (std::size_t i = 0; i < work.paths.size(); ++i)
            if (work.edited[i] == 1) invalidate_index(work, i);
    }
    notify();
}

std::shared_ptr<const PresetList> Thumbnails::presets() const {
    std::scoped_lock lock(presets_mutex_);
    return presets_;
}

// Evicted photos are not counted, although they may still get a job when they come near the focus
// or into the active range.
std::size_t Thumbnails::pending_count() const {
    std::scoped_lock lock(state_mutex);
    return static_cast<std::size_t>(std::count_if(work.states.begin(), work.states.end(), [](ThumbnailState s) {
        return s == ThumbnailState::wanted || s == ThumbnailState::taken;
    }));
}

void Thumbnails::set_edit_lookup(EditLookup lookup) {
    std::scoped_lock lock(lookup_mutex_);
    // An empty function is stored as null, which lookup_edit takes as having no lookup.
    edit_lookup_ = lookup ? std::make_shared<const EditLookup>(std::move(lookup)) : nullptr;
}

std::optional<vantrel_core::edit::Edit> Thumbnails::lookup_edit(const std::filesystem::path& path) const {
    std::shared_ptr<const EditLookup> lookup;
    {
        std::scoped_lock lock(lookup_mutex_);
        // Only the pointer is copied under the lock and the call is made outside it, so a slow
        // lookup holds up nobody. A lookup that has been replaced may therefore still be running
        // after set_edit_lookup returns.
        lookup = edit_lookup_;
    }
    if (!lookup) return std::nullopt;
    return (*lookup)(path);
}

void Thumbnails::set_loading_photo(bool loading) {
    loading_photo.store(loading);
    notify();
}

void Thumbnails::set_on_card(bool card) {
    on_card.store(card);
    notify();
}

RenderConfig Thumbnails::render_config() const {
    std::scoped_lock lock(state_mutex);
    return work.render_config;
}

bool Thumbnails::has_recent_large(const std::filesystem::path& path) const {
    std::scoped_lock lock(recent_mutex_);
    return std::any_of(recent_large_.begin(), recent_large_.end(), [&](const auto& e) { return e.first == path; });
}

std::vector<std::pair<std::filesystem::path, QImage>> Thumbnails::recent_large() const {
    std::scoped_lock lock(recent_mutex_);
    return {recent_large_.begin(), recent_large_.end()};
}

std::optional<QImage> Thumbnails::recent_large_of(const std::filesystem::path& path) const {
    std::scoped_lock lock(recent_mutex_);
    for (const auto& [p, image] : recent_large_)
        if (p == path) return image;
    return std::nullopt;
}

void Thumbnails::clear_recent_large() {
    std::scoped_lock lock(recent_mutex_);
    recent_large_.clear();
}

void Thumbnails::remove_recent_large(std::span<const std::filesystem::path> paths) {
    {
        std::scoped_lock lock(recent_mutex_);
        // Saves hashing a long list of paths when there is no preview to remove. The deque may
        // change before the second lock, which is harmless because the removal looks at its
        // contents afresh.
        if (recent_large_.empty()) return;
    }
    // A set of the paths, made outside the lock: a few previews against thousands of photos.
    const std::unordered_set<std::filesystem::path, PathHash> gone(paths.begin(), paths.end());
    std::scoped_lock lock(recent_mutex_);
    std::erase_if(recent_large_, [&](const auto& e) { return gone.contains(e.first); });
}

void Thumbnails::store_large(const std::filesystem::path& path, QImage image) {
    std::scoped_lock lock(recent_mutex_);
    // Removing the path's older preview first keeps one entry per path, stops a replacement from
    // pushing out another photo, and makes this one the newest. A seventh path drops the oldest.
    std::erase_if(recent_large_, [&](const auto& e) { return e.first == path; });
    if (recent_large_.size() >= recent_large_capacity) recent_large_.pop_front();
    recent_large_.emplace_back(path, std::move(image));
}

// Ranks one photo; a lower tier wins, then a smaller distance, then a smaller index. With the
// editor closed, the focus at 10 and a grid range of 0 to 40, wanted photos at positions 10, 12,
// 30 and 50 get tiers 0, 1, 2 and 3. Wanted photos outside the view come last, in tier 4.
JobRank Thumbnails::next_job_rank(const ThumbnailWork& w, std::size_t index,
                                  const std::function<bool(const std::filesystem::path&)>& has_recent_large) {
    const ThumbnailState s = w.states[index];
    const JobRank none{255, 0, index};
    if (s == ThumbnailState::taken || s == ThumbnailState::failed) return none;
    // A finished photo gets another job only to make its large preview: the editor is showing, the
    // photo is near the focus and no preview is kept. Being near, it then ends in tier 0 or 1.
    if (s == ThumbnailState::done && !(w.editor_showing && w.near(index) && !has_recent_large(w.paths[index])))
        return none;
    const ViewEntry& v = w.view[index];
    if (!v.in_view) return s == ThumbnailState::wanted ? JobRank{4, filtered_out_distance, index} : none;
    const std::uint64_t distance = difference(v.position, w.focus);
    const Range& active = w.editor_showing ? w.strip_range : w.grid_range;
    if (v.position == w.focus) return {0, distance, index};
    if (distance < 3) return {1, distance, index};
    if (v.position >= active.start && v.position < active.end) return {2, distance, index};
    // An evicted photo this far away gets no job, since its image was let go and nobody needs it
    // now.
    return s == ThumbnailState::wanted ? JobRank{3, distance, index} : none;
}

std::optional<JobRank> Thumbnails::best_job(const ThumbnailWork& w) const {
    std::optional<JobRank> best;
    // Takes the recent-large lock while the caller holds the state lock, which is the permitted
    // order.
    const auto recent = [this](const std::filesystem::path& p) { return has_recent_large(p); };
    for (std::size_t i = 0; i < w.paths.size(); ++i) {
        const JobRank r = next_job_rank(w, i, recent);
        if (r.eligible() && (!best || r < *best)) best = r;
    }
    return best;
}

ThumbnailJob Thumbnails::take(ThumbnailWork& w, std::size_t index) const {
    w.states[index] = ThumbnailState::taken;
    // Whether the job is large is settled now and travels with it, even if the focus moves before
    // it is done.
    return {w.paths[index], w.generation, w.render_version, index, w.editor_showing && w.near(index), false};
}

bool Thumbnails::work_left() const {
    std::scoped_lock lock(state_mutex);
    return std::ranges::find(work.states, ThumbnailState::taken) != work.states.end() || best_job(work).has_value();
}

void Thumbnails::finish_job(const ThumbnailJob& job, std::optional<QImage> image, bool large, bool edited) {
    bool current = false;
    {
        std::scoped_lock lock(state_mutex);
        // A result for an earlier list changes nothing and is not delivered, since its index may
        // now stand for another photo.
        if (job.generation == work.generation && job.index < work.paths.size()) {
            current = true;
            const std::size_t i = job.index;
            work.edited[i] = edited ? 1 : 0;
            const bool was_invalidated = work.invalidated[i] != 0;
            work.invalidated[i] = 0;
            // The photo was invalidated or the look changed while it was being made, for example a
            // job of version 4 when the current one is 5. It goes back to wanted, but its image is
            // still delivered below, to be followed by the new one.
            if (was_invalidated || job.render_version != work.render_version)
                work.states[i] = ThumbnailState::wanted;
            else
                work.states[i] = image ? ThumbnailState::done : ThumbnailState::failed;
        }
    }
    notify();
    if (!current) return;
    // Called with no lock held, so the receiver may call back into this object.
    if (deliver) deliver(ThumbnailMessage{std::move(image), job.generation, job.index, large, edited, job.in_photo_library});
}

bool Thumbnails::offer_decoded(const std::filesystem::path& path, std::optional<ThumbnailSource> source,
                               std::optional<vantrel_core::edit::Edit> edit, bool reload) {
    // Happens even without a source, so a reload whose decode failed still has the thumbnail made
    // again by the workers.
    if (reload) invalidate_photo(path);
    if (!source) return false;
    source->edit = drawn_edit(std::move(edit));
    std::optional<ThumbnailJob> job;
    {
        std::scoped_lock lock(state_mutex);
        if (const auto index = work.index_of(path)) {
            const auto recent = [this](const std::filesystem::path& p) { return has_recent_large(p); };
            // Follows the workers' own ranking: a photo already taken, failed, or done with no
            // large preview due is refused. Claiming it under the same lock keeps a worker from
            // decoding it too.
            if (next_job_rank(work, *index, recent).eligible()) job = take(work, *index);
        }
    }
    if (!job) return false;
    base::log::debug(log_target, "Thumbnail of {} from the editor's decode", path.string());
    return decoded_tx.send(DecodedThumbnail{job->path, std::move(*source), job->generation, job->render_version,
                                            job->index, job->large, false});
}

// Only signals the threads. They may still be finishing when this returns, so the object must
// outlive them.
void Thumbnails::stop() {
    stopping.store(true);
    decoded_tx.close();
    {
        // Taken so that no waiter misses the flag between its check and its wait.
        std::scoped_lock lock(state_mutex);
    }
    notify();
}

}  // namespace vantrel::library::thumbnails
