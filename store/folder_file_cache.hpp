#pragma once
// The folder files last read or written, so that loading the photos of one folder parses its
// file once per change of the file rather than once per photo.
#include "base/error.hpp"
#include "store/file_io.hpp"
#include "store/folder_file.hpp"

#include <cstddef>
#include <deque>
#include <filesystem>
#include <memory>
#include <vector>

namespace vantrel_store::folder_file {

class Cache {
public:
    // The folder's file, read again only when a new version is on disk; null when there is none.
    base::Result<std::shared_ptr<const FolderFile>> read(const std::filesystem::path& folder);
    // FolderFile::merge_records through the cache.
    base::Result<void> merge_records(const std::filesystem::path& folder, const std::vector<catalog::Record>& records);
    void clear() { slots_.clear(); }

private:
    struct Slot {
        std::filesystem::path folder;
        file_io::FileIdentity identity;
        // Handed out as const; merged in place once nothing else holds it.
        std::shared_ptr<FolderFile> file;
    };
    void keep(std::filesystem::path folder, file_io::FileIdentity identity, std::shared_ptr<FolderFile> file);

    static constexpr std::size_t capacity = 4;
    std::deque<Slot> slots_;  // most recently used first
};

}  // namespace vantrel_store::folder_file
