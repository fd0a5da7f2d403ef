#pragma once
// A regular file mapped read-only: its bytes are read as they are touched, so a file costs
// memory for what its decoder reads, never an allocation of the whole file's size (except on a
// file system that can't map files, where it is read whole).
#include "base/error.hpp"

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace base {

class MappedFile {
public:
    // Refuses what isn't a regular file (a FIFO is never waited on) and files larger than
    // `max_bytes`, before anything is read: "not a regular file", "the file is {} bytes, more
    // than the {} bytes of the largest file accepted", or the system's error.
    static Result<MappedFile> open(const std::filesystem::path& path, std::uint64_t max_bytes);

    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    ~MappedFile();

    std::span<const std::uint8_t> bytes() const { return {data_, size_}; }

private:
    MappedFile(const std::uint8_t* data, std::size_t size) : data_(data), size_(size), mapped_(data != nullptr) {}
    explicit MappedFile(std::vector<std::uint8_t> copy);
    void release();

    const std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    bool mapped_ = false;
    // Read instead, on a file system that can't map files.
    std::vector<std::uint8_t> copy_;
};

}  // namespace base
