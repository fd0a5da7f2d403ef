#pragma once
// The one shared object that steers the thumbnail pipeline: the photos of the open folder with a
// state byte each, the priorities that rank them, the render settings and presets every
// thumbnail depends on, the latest large previews, and one wake-up condition. Workers scan the
// states themselves and take the best-ranked photo; there is no queue of pending photos. The
// generation and the render version make results of outdated work harmless.
//
// Locks: the state lock, then the recent-large lock, never the reverse. The pause, presets and
// edit-lookup locks are never held together with another.
#include <QImage>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/library/thumbnails/bounded_channel.hpp"
#include "app/library/thumbnails/file_identity.hpp"
#include "app/library/thumbnails/known_key.hpp"
#include "app/library/thumbnails/raw_kinds.hpp"
#include "app/library/thumbnails/render_config.hpp"
#include "app/library/thumbnails/source.hpp"
#include "base/error.hpp"
#include "records/edit/edit.hpp"
#include "core/look/film.hpp"
#include "core/look/presets.hpp"

namespace vantrel::library::thumbnails {

inline constexpr std::string_view log_target = "vantrel::library::thumbnails";
inline constexpr std::size_t recent_large_capacity = 6;
inline constexpr std::size_t channel_capacity = 2;

class ThumbnailCache;

enum class ThumbnailState : std::uint8_t { wanted = 0, taken = 1, done = 2, evicted = 3, failed = 4 };

struct ViewEntry {
    std::uint8_t in_view = 0;
    std::uint64_t position = 0;
};

struct Range {
    std::uint64_t start = 0;
    std::uint64_t end = 0;  // exclusive
};

// Hashes a path as `==` compares it: component by component.
struct PathHash {
    std::size_t operator()(const std::filesystem::path& path) const noexcept { return std::filesystem::hash_value(path); }
};
using PathIndex = std::unordered_map<std::filesystem::path, std::size_t, PathHash>;

// Each path's first index: a photo found among many without a walk over all of them.
PathIndex index_paths(const std::vector<std::filesystem::path>& paths);

// Read and written only under the state lock; per-photo data in parallel arrays.
struct ThumbnailWork {
    std::vector<std::filesystem::path> paths;
    PathIndex index;  // of `paths`, set with them
    std::vector<ThumbnailState> states;
    std::vector<std::uint8_t> invalidated;
    std::vector<std::uint8_t> edited;
    // 1: the cache thread tried the photo; 2: it found nothing, which the next decode job
    // takes in place of trying again.
    std::vector<std::uint8_t> cache_tried;
    // The edit the cache thread read for a photo it found nothing for (a 2 above), which that
    // decode job takes rather than reading it again: a large one costs seconds and its size twice.
    // Let go with the mark; a few are held at most.
    std::map<std::size_t, std::optional<vantrel_core::edit::Edit>> missed_edits;
    static constexpr std::size_t missed_edits_held = 16;
    std::vector<ViewEntry> view;
    std::uint64_t generation = 0;
    std::uint64_t render_version = 0;
    std::uint64_t focus = 0;
    Range grid_range;
    Range strip_range;
    std::uint8_t editor_showing = 0;
    RenderConfig render_config;

    // In view and less than 3 positions from the focus.
    bool near(std::size_t index) const;
    std::optional<std::size_t> index_of(const std::filesystem::path& path) const;
};

struct JobRank {
    std::uint8_t tier = 255;  // 255: not eligible
    std::uint64_t distance = 0;
    std::size_t index = 0;

    bool eligible() const { return tier != 255; }
    auto operator<=>(const JobRank&) const = default;
};

struct ThumbnailJob {
    std::filesystem::path path;
    std::uint64_t generation = 0;
    std::uint64_t render_version = 0;
    std::size_t index = 0;
    bool large = false;
    bool in_photo_library = false;
};

struct DecodedThumbnail {
    std::filesystem::path path;
    base::Result<ThumbnailSource> source;
    std::uint64_t generation = 0;
    std::uint64_t render_version = 0;
    std::size_t index = 0;
    bool large = false;
    bool in_photo_library = false;
    // The file as the decode found it before and after its read: what the picture is filed
    // under in the disk cache. None when the file changed meanwhile, or when the source came
    // from elsewhere (the editor's decode): such a picture is shown but never cached.
    std::optional<FileIdentity> read_as;
    // The key the decode worker made for read_as and the source's edit, if it made one.
    std::optional<KnownKey> key;

    ThumbnailJob job() const { return {path, generation, render_version, index, large, in_photo_library}; }
};

// The error kind of a photo that lies only in the platform's photo library's cloud.
inline constexpr std::string_view photo_library_kind = "photo_library";
base::Error photo_library_error();

struct ThumbnailMessage {
    std::optional<QImage> image;  // RGBA8888; none when making it failed
    std::uint64_t generation = 0;
    std::size_t index = 0;
    bool large = false;  // a large preview of the photo has just been stored in recent_large
    bool edited = false;
    bool in_photo_library = false;
};

using Deliver = std::function<void(ThumbnailMessage)>;
using EditLookup = std::function<std::optional<vantrel_core::edit::Edit>(const std::filesystem::path&)>;

class Thumbnails {
public:
    using Clock = std::chrono::steady_clock;

    Thumbnails(RenderConfig config, Deliver deliver, std::shared_ptr<ThumbnailCache> cache,
               vantrel_core::look::film::SharedFilmLuts film_luts = std::make_shared<vantrel_core::look::film::FilmLuts>());

    // The UI thread's operations.
    std::uint64_t set_photos(std::vector<std::filesystem::path> paths);
    // A new listing of the same folder: photo i that is unchanged names its old index in `kept`
    // and keeps its state (a photo being made is wanted again) and its edited mark; the others
    // start wanted. Large previews stay only for unchanged photos. Returns the new generation.
    std::uint64_t update_photos(std::vector<std::filesystem::path> paths, std::span<const std::optional<std::size_t>> kept);
    // A finished photo whose image the library let go, while its generation is current.
    void mark_evicted(std::uint64_t generation, std::size_t index);
    // Photo indices in view order; indices past the photo count are skipped.
    void set_view(std::span<const std::size_t> order);
    void wake_workers(std::optional<std::uint64_t> current_position, bool editor_showing);
    // View positions; negative values count as 0.
    void set_grid_range(std::int64_t first, std::int64_t last);
    void set_strip_range(std::int64_t first, std::int64_t last);
    void pause_for(Clock::duration duration);
    // Ends a hold at once and wakes the workers.
    void end_pause();
    void set_render_config(const RenderConfig& config);
    void invalidate_all();
    // Makes the thumbnails of these photos again (those listed; the others are skipped): one
    // lookup each and one wake-up for the lot, however many there are.
    void invalidate_photos(std::span<const std::filesystem::path> paths);
    void invalidate_photo(const std::filesystem::path& path);
    // Built-in presets, then the user's from "Presets" in the configuration folder.
    void set_presets(const std::optional<std::filesystem::path>& config_dir);
    void set_preset_list(vantrel_core::look::presets::PresetList presets);
    std::size_t pending_count() const;
    void set_edit_lookup(EditLookup lookup);
    void set_loading_photo(bool loading);
    void set_on_card(bool on_card);

    // The workers' operations.
    bool has_recent_large(const std::filesystem::path& path) const;
    static JobRank next_job_rank(const ThumbnailWork& work, std::size_t index,
                                 const std::function<bool(const std::filesystem::path&)>& has_recent_large);
    // The best eligible photo, if any; under the state lock.
    std::optional<JobRank> best_job(const ThumbnailWork& work) const;
    // Marks the photo taken and describes the job; under the state lock.
    ThumbnailJob take(ThumbnailWork& work, std::size_t index) const;
    void finish_job(const ThumbnailJob& job, std::optional<QImage> image, bool large, bool edited);
    // Whether a photo is being made (decoded or developed) or has a job waiting for it; a pause
    // only delays such work.
    bool work_left() const;
    void store_large(const std::filesystem::path& path, QImage image);
    // The editor's own decode of the photo it opens: taken like a decode worker takes it and
    // sent to the GPU thread, when the photo is listed and eligible. `reload` invalidates first.
    bool offer_decoded(const std::filesystem::path& path, std::optional<ThumbnailSource> source,
                       std::optional<vantrel_core::edit::Edit> edit, bool reload);

    std::optional<vantrel_core::edit::Edit> lookup_edit(const std::filesystem::path& path) const;
    Clock::time_point pause_until() const;
    std::shared_ptr<const vantrel_core::look::presets::PresetList> presets() const;
    std::uint64_t presets_digest() const { return presets_digest_.load(); }
    RenderConfig render_config() const;
    std::vector<std::pair<std::filesystem::path, QImage>> recent_large() const;
    // The oldest large preview of the path, if one is kept.
    std::optional<QImage> recent_large_of(const std::filesystem::path& path) const;

    // Shared with the workers.
    mutable std::mutex state_mutex;
    std::condition_variable wake;
    ThumbnailWork work;  // guarded by state_mutex
    BoundedChannel<DecodedThumbnail> decoded_tx{channel_capacity};
    std::atomic<std::uint64_t> in_flight{0};
    std::atomic<bool> loading_photo{false};
    std::atomic<bool> on_card{false};
    std::atomic<bool> stopping{false};
    const std::shared_ptr<ThumbnailCache> cache;
    const vantrel_core::look::film::SharedFilmLuts film_luts;
    const Deliver deliver;
    RawKinds raw_kinds{engine_refusal};

    void notify() { wake.notify_all(); }
    // Ends every thread's loop: the stop flag, the closed channel, one last wake-up.
    void stop();

private:
    void clear_recent_large();
    void remove_recent_large(std::span<const std::filesystem::path> paths);
    // Under the state lock: what invalidating one photo does.
    static void invalidate_index(ThumbnailWork& work, std::size_t index);

    mutable std::mutex pause_mutex_;
    Clock::time_point pause_until_{};
    mutable std::mutex presets_mutex_;
    std::shared_ptr<const vantrel_core::look::presets::PresetList> presets_;
    std::atomic<std::uint64_t> presets_digest_{0};
    mutable std::mutex lookup_mutex_;
    std::shared_ptr<const EditLookup> edit_lookup_;
    mutable std::mutex recent_mutex_;
    std::deque<std::pair<std::filesystem::path, QImage>> recent_large_;
};

// The first 8 bytes, little-endian, of the BLAKE3 hash of the preset list's text form.
std::uint64_t preset_digest(const vantrel_core::look::presets::PresetList& presets);

}  // namespace vantrel::library::thumbnails
