#pragma once
// What a photo file is at one moment: taken before a decode reads the file and again after it,
// so that a thumbnail is filed in the disk cache only under the file it was made from. A photo
// rewritten or cut while it is decoded has another identity after the read, and its picture,
// of the old file or of a mix of both, is filed under neither.
#include <cstdint>
#include <filesystem>
#include <optional>

namespace vantrel::library::thumbnails {

struct FileIdentity {
    // What the cache key holds.
    std::uint64_t size = 0;
    std::int64_t modified_seconds = 0;
    std::int64_t modified_nanoseconds = 0;
    // Compared only: a file replaced by another, or written over with its old time put back.
    std::uint64_t device = 0, inode = 0;
    std::int64_t changed_seconds = 0, changed_nanoseconds = 0;

    bool operator==(const FileIdentity&) const = default;
};

// None when the file's facts can't be read.
std::optional<FileIdentity> file_identity(const std::filesystem::path& path);

}  // namespace vantrel::library::thumbnails
