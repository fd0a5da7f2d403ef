#pragma once
// A regular file read whole into memory in bounded pieces. Photos are never mapped: when another
// program cuts a mapped file short (an in-place copy, a card pulled, an editor saving over it),
// touching a page past its new end kills the reader with SIGBUS. A short read is an error instead.
// A sparse file's holes are zeros that are never read, and cost memory only where a reader looks.
#include "base/error.hpp"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>

namespace base {

// The text of a file that ended, grew or was replaced while it was read.
inline constexpr const char* file_changed_text = "the file changed while it was read";

class FileBytes {
public:
    // Refuses what isn't a regular file (a FIFO is never waited on) and files larger than
    // `max_bytes`, before anything is read: "not a regular file", "the file is {} bytes, more
    // than the {} bytes of the largest file accepted", "the file changed while it was read", or
    // the system's error.
    static Result<FileBytes> read(const std::filesystem::path& path, std::uint64_t max_bytes);

    std::span<const std::uint8_t> bytes() const { return {data_.get(), size_}; }

private:
    using Data = std::unique_ptr<std::uint8_t[], void (*)(std::uint8_t*)>;
    FileBytes(Data data, std::size_t size) : data_(std::move(data)), size_(size) {}

    Data data_;
    std::size_t size_ = 0;
};

}  // namespace base
