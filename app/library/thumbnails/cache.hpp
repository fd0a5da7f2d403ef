#pragma once
// The thumbnail disk cache: JPEG files named by a content key in "Thumbnails" under the
// configuration folder. A key covers everything a thumbnail depends on, so a changed photo or
// edit simply asks for another name; trimming keeps the folder under a size limit by deleting
// the least recently used files (loading a file makes it the most recent).
//
// The folder is shared with whatever else lands in it: only regular files named like our own
// entries are ever read, counted or deleted, no symbolic link is followed, and entries that are
// too large for a thumbnail are refused unread.
#include <QImage>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>

#include "app/library/thumbnails/file_identity.hpp"
#include "app/library/thumbnails/known_key.hpp"
#include "app/library/thumbnails/render_config.hpp"
#include "records/edit/edit.hpp"

namespace vantrel::library::thumbnails {

inline constexpr std::string_view cache_target = "vantrel::library::thumbnails::cache";
inline constexpr std::uint64_t unknown_size = ~std::uint64_t{0};
// Larger files are no thumbnail of ours.
inline constexpr std::uint64_t cache_file_limit = 4 * 1024 * 1024;
inline constexpr std::uint32_t cache_side_limit = 384;

class Thumbnails;

class ThumbnailCache {
public:
    ThumbnailCache(std::filesystem::path dir, std::uint64_t limit);
    // Waits for a trim under way.
    ~ThumbnailCache();
    ThumbnailCache(const ThumbnailCache&) = delete;
    ThumbnailCache& operator=(const ThumbnailCache&) = delete;

    const std::filesystem::path& dir() const { return dir_; }
    void wait_for_trim();

    std::atomic<std::uint64_t> limit;
    std::atomic<std::uint64_t> used{unknown_size};
    std::atomic<bool> trim_running{false};

private:
    friend void spawn_trim_thread(ThumbnailCache& cache);
    std::filesystem::path dir_;
    std::mutex trim_mutex_;
    std::thread trim_thread_;
};

namespace thumbnail_cache {

// The setting in MB, at least 25, times 1,000,000.
std::uint64_t limit_from_mb(std::uint64_t mb);
// 32 lowercase hexadecimal digits.
bool is_key(std::string_view name);
// "{key}.jpg" or "{key}.part": the only names the cache reads, counts or deletes.
bool is_entry_name(std::string_view name);

// "Thumbnails" in the configuration folder, created when missing, and a trim started; none
// without a configuration folder or when it can't be created.
std::shared_ptr<ThumbnailCache> open(const std::optional<std::filesystem::path>& config_dir, std::uint64_t limit_mb);

// The settings a key is made from now.
KeySettings key_settings(const Thumbnails& thumbnails, const RenderConfig& config);

// The content key of a photo's thumbnail, or none (no cache, the file's facts unreadable).
std::optional<std::string> key(const Thumbnails& thumbnails, const std::filesystem::path& path,
                               const RenderConfig& config, const vantrel_core::edit::Edit* edit);
// The same for the file as it was at one moment: the key a picture read from it is filed under.
std::optional<std::string> key(const Thumbnails& thumbnails, const std::filesystem::path& path,
                               const FileIdentity& file, const RenderConfig& config,
                               const vantrel_core::edit::Edit* edit);
std::optional<std::string> key(const Thumbnails& thumbnails, const std::filesystem::path& path,
                               const FileIdentity& file, const KeySettings& settings,
                               const vantrel_core::edit::Edit* edit);

// The cached thumbnail as RGBA8888, marked as just used; none on any failure.
std::optional<QImage> load(ThumbnailCache& cache, std::string_view key);
// Written as "{key}.part", then renamed; failures are swallowed.
void store(ThumbnailCache& cache, std::string_view key, std::span<const std::uint8_t> jpeg);
void set_limit(ThumbnailCache& cache, std::uint64_t limit_mb);
// Starts the "thumbnail-cache-trim" thread unless a trim is under way.
void spawn_trim(ThumbnailCache& cache);
void trim(ThumbnailCache& cache);
// Deletes every entry; `done` runs afterwards (the settings rows are rebuilt from it).
void clear(ThumbnailCache& cache, const std::function<void()>& done = {});

}  // namespace thumbnail_cache
}  // namespace vantrel::library::thumbnails
