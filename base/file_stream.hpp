#pragma once
// A regular file read from its start to its end in bounded pieces, for a reader that takes the
// bytes as they come (a hash) instead of holding the whole file. Never mapped, for the reason
// FileBytes gives: a file cut short under a mapping kills its reader. A file that ends early,
// grows or is written over while it is read fails with "the file changed while it was read".
#include "base/error.hpp"

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <span>

#include "base/fd.hpp"
#include "base/regular_file.hpp"

namespace base {

class FileStream {
public:
    using Links = FileLinks;

    // Refuses what isn't a regular file (a FIFO is never waited on) and files larger than
    // `max_bytes` before anything is read, with FileBytes::read's texts; with Links::refuse, a
    // path whose last component is a symbolic link too (the system's error).
    static Result<FileStream> open(const std::filesystem::path& path, std::uint64_t max_bytes,
                                   Links links = Links::follow);

    // The size the file had when it was opened: the number of bytes the pieces add up to.
    std::uint64_t size() const { return static_cast<std::uint64_t>(opened_.st_size); }
    std::uint64_t offset() const { return offset_; }

    // The next bytes into `into` (as many as fit, and what is left of the file); an empty span
    // once all `size()` bytes were read. A file that ends before that has changed.
    Result<std::span<const std::uint8_t>> next(std::span<std::uint8_t> into);
    // After the last piece: the file still has the size and modification time it was opened with.
    Result<void> finish() const;
    // The next piece starts at `offset` (at most `size()`).
    void seek(std::uint64_t offset) { offset_ = offset < size() ? offset : size(); }
    // Where the file's data goes on from `offset`, and where that stretch ends: a sparse file's
    // holes read as zeros without being stored. Where the file system can't tell, all of it is data.
    struct Extent {
        std::uint64_t begin, end;
    };
    Extent data_from(std::uint64_t offset) const;
    // What the file was when it was opened: its owner, times and size.
    const struct stat& status() const { return opened_; }

private:
    FileStream(Fd fd, const struct stat& opened) : fd_(std::move(fd)), opened_(opened) {}

    Fd fd_;
    struct stat opened_ {};
    std::uint64_t offset_ = 0;
};

}  // namespace base
