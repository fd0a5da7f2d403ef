/*
 * Owns one descriptor from open to destruction and bounds each read by the size recorded at open.
 * Reads carry their own offset through pread, so their order doesn't matter.
 */
#include "vendors/fujifilm/file.hpp"

#include "base/regular_file.hpp"

#include <cerrno>
#include <unistd.h>

namespace vantrel_vendors::fujifilm {

std::optional<ReadOnlyFile> ReadOnlyFile::open(const std::filesystem::path& path) {
    // Never waited on: what isn't a regular file (a FIFO, a link to a device) is no file to read.
    auto file = base::open_regular_file(path);
    if (!file) return std::nullopt;
    return ReadOnlyFile(file->fd.release(), static_cast<std::uint64_t>(file->status.st_size));
}

ReadOnlyFile& ReadOnlyFile::operator=(ReadOnlyFile&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        size_ = other.size_;
        // Without this, both objects would close the same descriptor.
        other.fd_ = -1;
    }
    return *this;
}

ReadOnlyFile::~ReadOnlyFile() {
    if (fd_ >= 0) ::close(fd_);
}

bool ReadOnlyFile::read_exact(std::uint64_t offset, std::span<std::uint8_t> out) const {
    // Compared by subtraction because offset + length could wrap: with size 100 and offset 90, a
    // read of 20 bytes fails as 20 > 10.
    if (offset > size_ || out.size() > size_ - offset) return false;
    std::size_t done = 0;
    while (done < out.size()) {
        const ssize_t n = ::pread(fd_, out.data() + done, out.size() - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        // Zero means the file got shorter after it was opened.
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace vantrel_vendors::fujifilm
