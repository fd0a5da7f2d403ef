#pragma once
// A read-only file opened by path, read with positioned exact reads. Closed on destruction.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

namespace vantrel_vendors::fujifilm {

class ReadOnlyFile {
public:
    // None when the file can't be opened (a path holding a NUL byte included).
    static std::optional<ReadOnlyFile> open(const std::filesystem::path& path);

    ReadOnlyFile(ReadOnlyFile&& other) noexcept : fd_(other.fd_), size_(other.size_) { other.fd_ = -1; }
    ReadOnlyFile& operator=(ReadOnlyFile&& other) noexcept;
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
    ~ReadOnlyFile();

    std::uint64_t size() const { return size_; }
    // Fills `out` from `offset`; false when the file ends first or the read fails.
    bool read_exact(std::uint64_t offset, std::span<std::uint8_t> out) const;

private:
    ReadOnlyFile(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
    int fd_ = -1;
    std::uint64_t size_ = 0;
};

}  // namespace vantrel_vendors::fujifilm
