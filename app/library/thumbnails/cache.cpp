/*
 * Keeps JPEG thumbnails as files in one folder, named by key, and holds their total near a limit.
 * store writes a .part file, renames it to .jpg, adds its size to `used` and starts a trim when
 * that passes the limit; load reads an entry and renews its modification time, the order in which
 * trim deletes. Trims run one at a time on their own thread, gated by `trim_running` and joined by
 * the destructor. While `used` is unknown_size, stores leave it alone until a trim or clear sets
 * it.
 */
#include "app/library/thumbnails/cache.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "app/library/thumbnails/qt_image.hpp"
#include "base/fd.hpp"
#include "base/log.hpp"
#include "base/thread.hpp"
#include "io/preview/decode.hpp"
#include "io/preview/embedded.hpp"

namespace vantrel::library::thumbnails {

namespace {

constexpr std::uint64_t min_limit_mb = 25;

// load and store check is_key before they call this; a key of hex digits has no separator, so the
// path stays inside the folder.
std::string entry_path(const ThumbnailCache& cache, std::string_view key, std::string_view extension) {
    return (cache.dir() / (std::string(key) + std::string(extension))).string();
}

bool ends_with(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

struct Entry {
    std::string name;
    bool part = false;
    struct stat info {};
};

int open_folder(const ThumbnailCache& cache) { return ::open(cache.dir().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); }

// Our own entries of the folder: regular files with an entry name, symbolic links not followed.
// None when the folder can't be listed.
std::optional<std::vector<Entry>> list_entries(const base::Fd& folder) {
    if (!folder.valid()) return std::nullopt;
    // closedir also closes the descriptor it works on, so the listing gets a duplicate and
    // `folder` stays open for fstatat and unlinkat. Both share one read position, so each listing
    // needs a freshly opened folder.
    const int listing_fd = ::dup(folder.get());
    if (listing_fd < 0) return std::nullopt;
    DIR* listing = ::fdopendir(listing_fd);
    if (!listing) {
        ::close(listing_fd);
        return std::nullopt;
    }
    std::vector<Entry> out;
    while (const dirent* e = ::readdir(listing)) {
        const std::string_view name = e->d_name;
        // Names of another form are passed over, so trim and clear leave other files in the folder
        // alone.
        if (!thumbnail_cache::is_entry_name(name)) continue;
        Entry entry{std::string(name), ends_with(name, ".part"), {}};
        if (::fstatat(folder.get(), e->d_name, &entry.info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(entry.info.st_mode)) continue;
        out.push_back(std::move(entry));
    }
    ::closedir(listing);
    return out;
}

}  // namespace

ThumbnailCache::ThumbnailCache(std::filesystem::path dir, std::uint64_t limit_bytes)
    : limit(limit_bytes), dir_(std::move(dir)) {}

// The trim thread works on this cache by reference, so it has to end before the members are
// destroyed.
ThumbnailCache::~ThumbnailCache() { wait_for_trim(); }

void ThumbnailCache::wait_for_trim() {
    // The lock is held through the join. trim doesn't take this mutex, so it can still finish.
    std::scoped_lock lock(trim_mutex_);
    if (trim_thread_.joinable()) trim_thread_.join();
}

void spawn_trim_thread(ThumbnailCache& cache) {
    std::scoped_lock lock(cache.trim_mutex_);
    // The previous trim has cleared its flag and is at most leaving its thread.
    if (cache.trim_thread_.joinable()) cache.trim_thread_.join();
    try {
        cache.trim_thread_ = base::spawn_named("thumbnail-cache-trim", [&cache] { thumbnail_cache::trim(cache); });
    } catch (const std::system_error&) {
        // Left set, the flag would make spawn_trim turn away each later request; cleared, the next
        // one tries again.
        cache.trim_running.store(false);
    }
}

namespace thumbnail_cache {

// Megabytes are decimal here, and small settings are raised: 10 becomes 25, which gives 25,000,000
// bytes.
std::uint64_t limit_from_mb(std::uint64_t mb) { return std::max(mb, min_limit_mb) * 1'000'000; }

bool is_key(std::string_view name) {
    // Capitals are refused, so a key has just one spelling and one file name.
    return name.size() == 32 &&
           std::all_of(name.begin(), name.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Partial files count as entries too, which lets trim and clear find the ones an interrupted store
// left behind.
bool is_entry_name(std::string_view name) {
    for (std::string_view extension : {std::string_view(".jpg"), std::string_view(".part")})
        if (ends_with(name, extension) && is_key(name.substr(0, name.size() - extension.size()))) return true;
    return false;
}

std::shared_ptr<ThumbnailCache> open(const std::optional<std::filesystem::path>& config_dir, std::uint64_t limit_mb) {
    if (!config_dir) return nullptr;
    std::filesystem::path dir = *config_dir / "Thumbnails";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir, ec)) return nullptr;
    auto cache = std::make_shared<ThumbnailCache>(std::move(dir), limit_from_mb(limit_mb));
    // This first trim measures what is already in the folder and so sets `used`, besides removing
    // leftover partial files.
    spawn_trim(*cache);
    return cache;
}

std::optional<QImage> load(ThumbnailCache& cache, std::string_view key) {
    if (!is_key(key)) return std::nullopt;
    const std::string path = entry_path(cache, key, ".jpg");
    // O_NOFOLLOW refuses a link in the entry's place, and O_NONBLOCK keeps the open from waiting
    // on a FIFO. fstat then looks at the opened file, not at the path, which could name another
    // file by then.
    const base::Fd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd.valid()) return std::nullopt;
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    // Checked before the buffer is allocated, since the length comes from whatever is on disk.
    if (static_cast<std::uint64_t>(info.st_size) > cache_file_limit) return std::nullopt;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size));
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd.get(), bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        // A file that became shorter after fstat ends the read early and counts as a miss, so no
        // part of an image is decoded.
        if (n <= 0) return std::nullopt;
        got += static_cast<std::size_t>(n);
    }
    // Loading makes the entry the most recently used; the access time stays as it was.
    const timespec times[2] = {{0, UTIME_OMIT}, {0, UTIME_NOW}};
    ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);

    // The dimensions are checked first, so an entry over the bound is turned down without being
    // decoded.
    const auto size = vantrel_io::preview::jpeg_size(bytes);
    if (!size || size->first > cache_side_limit || size->second > cache_side_limit) return std::nullopt;
    // Straight into RGBA at full size (no entry is larger than the bound).
    auto decoded = vantrel_io::preview::decode_jpeg_at_least(bytes, cache_side_limit);
    if (!decoded || decoded->layout != vantrel_core::image::Layout::Rgba8) return std::nullopt;
    return to_qimage(irisel::RgbaImage8(decoded->width, decoded->height, std::move(decoded->as<std::uint8_t>())));
}

void store(ThumbnailCache& cache, std::string_view key, std::span<const std::uint8_t> jpeg) {
    if (!is_key(key)) return;
    const std::string part = entry_path(cache, key, ".part");
    const std::string final_path = entry_path(cache, key, ".jpg");
    // A stale partial file (a crash mid-write) is replaced, never written through.
    ::unlink(part.c_str());
    bool ok = false;
    {
        base::Fd fd(::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (fd.valid()) {
            std::size_t done = 0;
            ok = true;
            while (done < jpeg.size()) {
                const ssize_t n = ::write(fd.get(), jpeg.data() + done, jpeg.size() - done);
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) {
                    ok = false;
                    break;
                }
                done += static_cast<std::size_t>(n);
            }
            // close can report a write error that write itself did not, so its result counts
            // before the rename.
            if (fd.close() != 0) ok = false;
        }
    }
    // rename replaces an older entry in one step, so a load opens either the old file or the
    // complete new one.
    if (ok) ok = ::rename(part.c_str(), final_path.c_str()) == 0;
    if (!ok) {
        ::unlink(part.c_str());
        return;
    }
    // A failed exchange reloads `used`, so the loop ends with the size added or with unknown_size
    // seen. After success the local `used` still holds the value before the addition, which is why
    // the limit test adds the size again.
    std::uint64_t used = cache.used.load();
    while (used != unknown_size && !cache.used.compare_exchange_weak(used, used + jpeg.size())) {
    }
    if (used != unknown_size && used + jpeg.size() > cache.limit.load()) spawn_trim(cache);
}

void set_limit(ThumbnailCache& cache, std::uint64_t limit_mb) {
    const std::uint64_t limit = limit_from_mb(limit_mb);
    // exchange returns the former limit, so setting the same value again starts no trim.
    if (cache.limit.exchange(limit) != limit) spawn_trim(cache);
}

void spawn_trim(ThumbnailCache& cache) {
    // Only the caller that turns the flag from false to true goes on; a request during a running
    // trim is dropped, not queued.
    if (cache.trim_running.exchange(true)) return;
    spawn_trim_thread(cache);
}

void trim(ThumbnailCache& cache) {
    const base::Fd folder(open_folder(cache));
    auto entries = list_entries(folder);
    if (!entries) {
        // Nothing was measured, so `used` keeps its value and only the flag is given back.
        cache.trim_running.store(false);
        return;
    }
    struct Kept {
        timespec modified;
        std::uint64_t size;
        std::string name;
    };
    std::vector<Kept> kept;
    std::uint64_t total = 0;
    for (auto& e : *entries) {
        if (e.part) {
            ::unlinkat(folder.get(), e.name.c_str(), 0);
            continue;
        }
        const auto size = static_cast<std::uint64_t>(e.info.st_size);
        total += size;
        kept.push_back({e.info.st_mtim, size, std::move(e.name)});
    }
    const std::uint64_t limit = cache.limit.load();
    // Within the limit the trim only measures: `used` now holds the real total and no finished
    // entry is removed.
    if (total <= limit) {
        cache.used.store(total);
        cache.trim_running.store(false);
        return;
    }
    // The oldest modification time goes first, which means the entry least recently stored or
    // loaded, as load renews that time.
    std::stable_sort(kept.begin(), kept.end(), [](const Kept& a, const Kept& b) {
        return a.modified.tv_sec != b.modified.tv_sec ? a.modified.tv_sec < b.modified.tv_sec
                                                      : a.modified.tv_nsec < b.modified.tv_nsec;
    });
    // Going down to four fifths of the limit leaves room for more stores before the next trim:
    // 25,000,000 gives 20,000,000. Dividing before multiplying keeps a huge limit from
    // overflowing.
    const std::uint64_t target = (limit / 5) * 4;
    std::uint64_t removed = 0;
    for (const Kept& k : kept) {
        if (total <= target) break;
        // An entry that can't be deleted stays in the total, and the loop makes up for it with the
        // next oldest.
        if (::unlinkat(folder.get(), k.name.c_str(), 0) == 0) {
            total -= k.size;
            ++removed;
        }
    }
    base::log::info(cache_target, "Thumbnail cache trimmed: {} entries removed, {} MB left", removed, total >> 20);
    cache.used.store(total);
    // Cleared last: once it is false another trim may start, and this one must have no writes to
    // `used` left.
    cache.trim_running.store(false);
}

void clear(ThumbnailCache& cache, const std::function<void()>& done) {
    const base::Fd folder(open_folder(cache));
    if (auto entries = list_entries(folder)) {
        std::uint64_t remaining = 0;
        for (const auto& e : *entries) {
            if (::unlinkat(folder.get(), e.name.c_str(), 0) == 0) continue;
            // An entry that couldn't be deleted is measured again so that `used` covers what
            // remains; one that has vanished meanwhile adds nothing.
            struct stat info {};
            if (::fstatat(folder.get(), e.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0)
                remaining += static_cast<std::uint64_t>(info.st_size);
        }
        base::log::info(cache_target, "Thumbnail cache cleared");
        cache.used.store(remaining);
    }
    // Called on this thread even when the folder couldn't be listed, so it signals the end of the
    // attempt, not its success.
    if (done) done();
}

}  // namespace thumbnail_cache
}  // namespace vantrel::library::thumbnails
