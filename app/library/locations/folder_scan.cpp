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

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

}  // namespace

FolderScan scan_folder(const std::filesystem::path& path, bool as_card, const IsImageFile& is_image_file) {
    FolderScan scan{path, {}, 0};
    if (as_card) {
        auto photos = scan_dcim(path, is_image_file);
        if (photos) scan.photo_count = photos->size();
        return scan;
    }
    // The directory entries' own types spare a stat per entry on large folders.
    if (std::memchr(path.c_str(), 0, path.native().size())) return scan;
    std::unique_ptr<DIR, DirCloser> dir(::opendir(path.c_str()));
    if (!dir) return scan;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string_view name = entry->d_name;
        if (name.empty() || name.front() == '.' || !base::is_valid_utf8(name)) continue;
        unsigned char type = entry->d_type;
        if (type == DT_UNKNOWN) {
            struct stat info {};
            if (::fstatat(::dirfd(dir.get()), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
            type = S_ISREG(info.st_mode) ? DT_REG : S_ISLNK(info.st_mode) ? DT_LNK : S_ISDIR(info.st_mode) ? DT_DIR : DT_FIFO;
        }
        if (type == DT_REG || type == DT_LNK) {
            if (is_image_file && is_image_file(std::filesystem::path(name))) ++scan.photo_count;
        } else if (type == DT_DIR) {
            scan.subfolders.push_back(path / name);
        }
    }
    std::stable_sort(scan.subfolders.begin(), scan.subfolders.end(), [](const auto& a, const auto& b) {
        return natural_cmp(base::lossy_utf8(a.native()), base::lossy_utf8(b.native())) < 0;
    });
    return scan;
}

void apply_scans(Library& library, std::vector<FolderScan> scans) {
    auto& places = library.places;
    for (auto& scan : scans) {
        places.photo_counts[scan.path] = scan.photo_count;
        places.scans_in_flight.erase(scan.path);
        places.rescan_paths.erase(scan.path);
        places.subfolders[scan.path] = std::move(scan.subfolders);
    }
    refresh_locations(library);
}

void run_folder_scanner(base::Receiver<ScanRequest> requests, std::function<void(LibraryJob)> sink,
                        IsImageFile is_image_file) {
    // A request's answers go back together: each hand-over rebuilds every sidebar row, and an
    // expanded folder of hundreds of sub-folders would otherwise keep the UI thread busy for seconds.
    while (auto request = requests.recv()) {
        auto scans = std::make_shared<std::vector<FolderScan>>();
        scans->reserve(request->size());
        for (const auto& [path, as_card] : *request) scans->push_back(scan_folder(path, as_card, is_image_file));
        sink([scans](Library& library) { apply_scans(library, std::move(*scans)); });
    }
}

FolderReader::FolderReader(std::function<void(LibraryJob)> sink, IsImageFile is_image_file) {
    auto [sender, receiver] = base::channel<ScanRequest>();
    sender_ = std::move(sender);
    try {
        thread_ = base::spawn_named("folder-reader", [receiver = std::make_shared<base::Receiver<ScanRequest>>(std::move(receiver)),
                                                      sink = std::move(sink), is_image_file = std::move(is_image_file)]() mutable {
            run_folder_scanner(std::move(*receiver), std::move(sink), std::move(is_image_file));
        });
    } catch (const std::system_error& error) {
        base::log::warn("vantrel::library", "No folder reader: {}", error.what());
    }
}

FolderReader::~FolderReader() {
    sender_ = base::Sender<ScanRequest>();
    if (thread_.joinable()) thread_.join();
}

}  // namespace vantrel::library::locations
