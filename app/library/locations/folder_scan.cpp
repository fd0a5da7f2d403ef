/*
 * Counts photos and lists subfolders for the sidebar on a thread of its own. Requests enter
 * through the reader's channel; the thread scans path by path and posts each result through the
 * sink as a job, which is where the library's state changes. A burst of results leads to one
 * rebuild of the sidebar. Closing the channel ends the thread.
 */
#include "app/library/locations/folder_scan.hpp"

#include "app/library/locations/sidebar_rows.hpp"
#include "app/library/read/natural_cmp.hpp"
#include "app/library/read/read_folder.hpp"
#include "base/log.hpp"
#include "base/thread.hpp"
#include "base/unicode.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace vantrel::library::locations {
namespace {

constexpr std::string_view scan_target = "vantrel::library::locations";

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

}  // namespace

FolderScan scan_folder(const std::filesystem::path& path, bool as_card, const IsImageFile& is_image_file,
                       const std::optional<PhotoLibraryRoot>& photo_library) {
    FolderScan scan{path, {}, 0, 0};
    // The photo library's count is already known, so its root isn't read and gets no subfolders.
    if (photo_library && same_path(path, photo_library->root)) {
        scan.photo_count = photo_library->photo_count;
        return scan;
    }
    if (as_card) {
        // A card that can't be read keeps the count of 0, and a card's subfolders aren't listed.
        auto photos = scan_dcim(path, is_image_file);
        if (photos) scan.photo_count = photos->size();
        return scan;
    }
    // The directory entries' own types spare a stat per entry on large folders.
    if (std::memchr(path.c_str(), 0, path.native().size())) return scan;
    // A folder that can't be opened gives an empty scan, which apply_scan stores like other
    // results.
    std::unique_ptr<DIR, DirCloser> dir(::opendir(path.c_str()));
    if (!dir) return scan;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string_view name = entry->d_name;
        // Skips hidden entries and with them "." and "..", which would otherwise be listed as
        // subfolders.
        if (name.empty() || name.front() == '.') continue;
        unsigned char type = entry->d_type;
        // Some file systems don't fill in the type. The stat doesn't follow links, so a link is
        // typed as a link here too, just as d_type would report it.
        if (type == DT_UNKNOWN) {
            struct stat info {};
            if (::fstatat(::dirfd(dir.get()), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
            type = IFTODT(info.st_mode);
        }
        // Not listed, but counted: the library says how many folders it left out.
        if (!base::is_valid_utf8(name)) {
            if (type == DT_DIR) ++scan.left_out;
            continue;
        }
        if (type == DT_DIR) {
            scan.subfolders.push_back(path / name);
        } else if (is_image_file && is_image_file(std::filesystem::path(name))) {
            // Counted as the grid lists them: what isn't a folder, a link by what it leads to.
            struct stat led_to {};
            // Links are not listed as subfolders. One named like an image but leading to a folder
            // isn't counted; one whose target is gone is counted, since the stat fails.
            const bool to_folder = type == DT_LNK && ::fstatat(::dirfd(dir.get()), entry->d_name, &led_to, 0) == 0 &&
                                   S_ISDIR(led_to.st_mode);
            if (!to_folder) ++scan.photo_count;
        }
    }
    // The names were checked above, but the parent path may still hold bytes that aren't UTF-8,
    // hence the lossy conversion.
    std::stable_sort(scan.subfolders.begin(), scan.subfolders.end(), [](const auto& a, const auto& b) {
        return natural_cmp(base::lossy_utf8(a.native()), base::lossy_utf8(b.native())) < 0;
    });
    return scan;
}

void apply_scan(Library& library, FolderScan scan) {
    auto& places = library.places;
    places.photo_counts[scan.path] = scan.photo_count;
    places.scans_in_flight.erase(scan.path);
    places.rescan_paths.erase(scan.path);
    // Only the subfolders are moved out; scan.path is still needed as a key below.
    places.subfolders[scan.path] = std::move(scan.subfolders);
    // Said once per folder and count, not on every rescan.
    auto& told = places.folders_left_out[scan.path];
    // The count told starts at 0 for a new folder. Counts of 0, 3, 3, 0 and 3 over five scans warn
    // at the second and the fifth, because the 0 in between is remembered too.
    if (scan.left_out != told && scan.left_out > 0) {
        const std::string text = folders_left_out_text(scan.left_out);
        base::log::warn(scan_target, "{} in {}", text, scan.path.string());
        if (library.services().show_status) library.services().show_status(text);
    }
    told = scan.left_out;
    // Every rebuild redraws all rows: an expanded folder of hundreds of subfolders answers in a
    // burst, which one rebuild at the burst's end covers.
    const auto& sink = library.services().sink;
    if (!sink) return refresh_locations(library);
    if (library.sidebar_rebuild_queued) return;
    library.sidebar_rebuild_queued = true;
    sink([](Library& later) {
        // Cleared before the rebuild, so that a scan applied later can queue the next one; left
        // set, it would block further rebuilds.
        later.sidebar_rebuild_queued = false;
        refresh_locations(later);
    });
}

void run_folder_scanner(base::Receiver<ScanRequest> requests, std::function<void(LibraryJob)> sink,
                        IsImageFile is_image_file, PhotoLibraryLookup photo_library) {
    while (auto request = requests.recv()) {
        // Looked up once per request, so all its folders are judged by the same root and a change
        // takes effect with the next request.
        const auto registered = photo_library ? photo_library() : std::nullopt;
        for (const auto& [path, as_card] : *request) {
            // The job moves the contents out of the scan it shares, so it can deliver them only
            // once.
            auto scan = std::make_shared<FolderScan>(scan_folder(path, as_card, is_image_file, registered));
            sink([scan](Library& library) { apply_scan(library, std::move(*scan)); });
        }
    }
}

FolderReader::FolderReader(std::function<void(LibraryJob)> sink, IsImageFile is_image_file, PhotoLibraryLookup photo_library) {
    auto [sender, receiver] = base::channel<ScanRequest>();
    sender_ = std::move(sender);
    // Failing to start the thread isn't fatal: the reader exists without one, requests go
    // unanswered, and the destructor finds nothing to join.
    try {
        thread_ = base::spawn_named("folder-reader", [receiver = std::make_shared<base::Receiver<ScanRequest>>(std::move(receiver)),
                                                      sink = std::move(sink), is_image_file = std::move(is_image_file),
                                                      photo_library = std::move(photo_library)]() mutable {
            run_folder_scanner(std::move(*receiver), std::move(sink), std::move(is_image_file), std::move(photo_library));
        });
    } catch (const std::system_error& error) {
        base::log::warn("vantrel::library", "No folder reader: {}", error.what());
    }
}

FolderReader::~FolderReader() {
    // Replacing the sender closes the channel, which ends the loop in run_folder_scanner. It has
    // to come before the join, which would otherwise wait for ever on a thread blocked in recv.
    sender_ = base::Sender<ScanRequest>();
    if (thread_.joinable()) thread_.join();
}

}  // namespace vantrel::library::locations
