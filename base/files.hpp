#pragma once
// Crash-safe writing and bounded reading of files.
#include "base/error.hpp"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace base {

// Writes `data` to a new file beside `path` (created with O_EXCL|O_NOFOLLOW), flushes it,
// renames it over `path` and flushes the folder. On any failure the old file stays as it was
// and the temporary file is removed.
Result<void> write_file_atomic(const std::filesystem::path& path, std::string_view data);
// The same with the new file's permission bits (before the umask) given.
Result<void> write_file_atomic(const std::filesystem::path& path, std::string_view data, unsigned mode);

// The hidden temporary ".{name}{tail}" beside `path`; where that is too long for the folder,
// the name is cut (at a character's start) so that the temporary is no longer than the final
// name: it fits wherever the final name fits.
std::filesystem::path temporary_beside(const std::filesystem::path& path, std::string_view tail);

// rename(2) that never takes another entry's place: fails with EEXIST when `to` is there (through a
// hard link and an unlink on a file system without it). 0, or -1 with errno set.
int rename_no_replace(const std::filesystem::path& from, const std::filesystem::path& to);

// Flushes a folder's entries (after a rename or a new file in it).
Result<void> sync_folder(const std::filesystem::path& folder);

// What read_file takes besides regular files.
enum class Readable {
    regular,     // a FIFO, socket or device is refused with "not a regular file", never waited on
    pipes_too,   // a pipe is read too, waiting for its writer: for a command line told to read it
};

// Reads a whole file, refusing files larger than `max_bytes` before allocating. A device is never
// opened (opening some of them does something), whatever `readable` says.
Result<std::string> read_file(const std::filesystem::path& path, std::uint64_t max_bytes,
                              Readable readable = Readable::regular);

}  // namespace base
