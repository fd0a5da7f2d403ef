#pragma once
// Files of the program's own folders (settings, journals, rescue files, notes, markers) as every
// reader of them takes them: regular files only, opened without waiting (a FIFO put in a file's
// place never hangs the reader), a directory or device refused before anything is read, and no
// more read than a cap that fits the file's kind. A file that isn't there is told apart from one
// that is there and can't be read: only the first may be replaced without a word.
#include "base/error.hpp"
#include "base/file_stream.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace base {

struct OwnFile {
    std::string bytes;
    struct stat status {};  // the file as it was opened
};

// The whole file; none when nothing is at the path. Fails with the system's error (a directory:
// "Is a directory"), "not a regular file", "the file is larger than {} bytes" or "the file
// changed while it was read".
Result<std::optional<OwnFile>> read_own_file(const std::filesystem::path& path, std::uint64_t max_bytes,
                                             FileStream::Links links = FileStream::Links::follow);

// A file read a line at a time through a buffer of 8 KiB, holding one line at most: a line longer
// than the cap is found to its end without being kept, and handed over as too long.
class FileLines {
public:
    struct Line {
        std::string_view text;  // without its line feed; empty when too long
        std::uint64_t offset = 0;  // of its first byte in the file
        bool too_long = false;
    };

    // None when nothing is at the path; refused as `read_own_file` refuses, a file over
    // `max_file_bytes` included.
    static Result<std::optional<FileLines>> open(const std::filesystem::path& path, std::uint64_t max_file_bytes,
                                                 std::size_t max_line_bytes,
                                                 FileStream::Links links = FileStream::Links::follow);

    // The next line, empty ones included; none after the last (a last line without a line feed
    // is a line). The text stays valid until the next call. A read error is given as it is: the
    // same read would fail again, so the caller stops there.
    Result<std::optional<Line>> next();
    // The next line starts at `offset`, one that `next` gave before.
    void seek(std::uint64_t offset);
    // Lets the room of a long line go now rather than at the next call, once what was read from
    // it is taken: the text `next` gave is gone.
    void release_line();
    // The line `next` gave as a text of its own: a long line's room itself, which then leaves
    // this reader (the line's text is gone from it), a short one copied.
    std::string take_line(const Line& line);

    const struct stat& status() const { return stream_.status(); }
    std::uint64_t size() const { return stream_.size(); }

private:
    FileLines(FileStream stream, std::size_t max_line_bytes)
        : stream_(std::move(stream)), max_line_bytes_(max_line_bytes) {}

    FileStream stream_;
    std::size_t max_line_bytes_;
    std::string buffer_;
    std::size_t buffered_ = 0;  // bytes of buffer_ that hold the file
    std::size_t at_ = 0;        // the next of them
    std::uint64_t buffer_offset_ = 0;  // where buffer_ starts in the file
    std::string line_;                 // a line that didn't lie in the buffer whole
};

}  // namespace base
