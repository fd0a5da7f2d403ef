#pragma once
// The folder reader: for each folder the sidebar shows, the number of photos in it (by file
// name) and its subfolders, one directory level deep, on a thread of its own.
#include "app/library/model/library.hpp"
#include "base/channel.hpp"

#include <filesystem>
#include <functional>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace vantrel::library::locations {

struct FolderScan {
    std::filesystem::path path;
    std::vector<std::filesystem::path> subfolders;
    std::uint64_t photo_count = 0;
    // Sub-folders not listed because their names aren't UTF-8.
    std::uint64_t left_out = 0;
};

// (folder, counted as a memory card: every photo under its "DCIM", no subfolders)
using ScanRequest = std::vector<std::pair<std::filesystem::path, bool>>;

// Hidden names and names that aren't UTF-8 are skipped; a symbolic link counts as a photo by its
// name but never as a subfolder. A folder that can't be read has no photos and no subfolders.
FolderScan scan_folder(const std::filesystem::path& path, bool as_card, const IsImageFile& is_image_file,
                       const std::optional<PhotoLibraryRoot>& photo_library = std::nullopt);

// Stores one answer (UI thread). The sidebar is rebuilt once for answers arriving together: the
// rebuild goes to the back of the sink's queue, behind the answers already handed over.
void apply_scan(Library& library, FolderScan scan);

// The thread's body: answers each request's folders in order, each through the sink as soon as
// it is read, until every sender is gone.
void run_folder_scanner(base::Receiver<ScanRequest> requests, std::function<void(LibraryJob)> sink,
                        IsImageFile is_image_file, PhotoLibraryLookup photo_library = {});

// The sending end, and the thread it feeds (joined once the sender is dropped).
class FolderReader {
public:
    // Starts the "folder-reader" thread; without a thread the reader keeps only its sender, and
    // every request is dropped.
    FolderReader(std::function<void(LibraryJob)> sink, IsImageFile is_image_file, PhotoLibraryLookup photo_library = {});
    ~FolderReader();
    FolderReader(const FolderReader&) = delete;
    FolderReader& operator=(const FolderReader&) = delete;

    bool running() const { return thread_.joinable(); }
    // False when no thread takes it.
    bool send(ScanRequest request) const { return sender_.send(std::move(request)); }

private:
    base::Sender<ScanRequest> sender_;
    std::thread thread_;
};

}  // namespace vantrel::library::locations
