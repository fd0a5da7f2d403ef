/*
 * Reads a regular file in pieces, bounded by the size recorded when it was opened. `open` checks
 * type and size, `next` moves the offset on by what it read, and `data_from` tells a caller which
 * holes to seek over. `finish` belongs after the last piece and compares the file with its
 * recorded status.
 */
#include "base/file_stream.hpp"

#include "base/file_bytes.hpp"

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace base {
namespace {

bool same_file(const struct stat& a, const struct stat& b) {
    return a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

}  // namespace

Result<FileStream> FileStream::open(const std::filesystem::path& path, std::uint64_t max_bytes, Links links) {
    auto file = open_regular_file(path, links);
    if (!file) return std::unexpected(std::move(file.error()));
    const auto size = static_cast<std::uint64_t>(file->status.st_size);
    if (size > max_bytes)
        return fail(fmt::format("the file is {} bytes, more than the {} bytes of the largest file accepted", size,
                                max_bytes));
    return FileStream(std::move(file->fd), file->status);
}

Result<std::span<const std::uint8_t>> FileStream::next(std::span<std::uint8_t> into) {
    // `offset_` never exceeds `size()`, so the subtraction can't wrap. Bytes added since opening
    // are not read; `finish` notices the new size.
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(into.size(), size() - offset_));
    std::size_t done = 0;
    while (done < want) {
        // The position is passed in, so the lseek calls in `data_from`, which move the
        // descriptor's own position, don't disturb the reading.
        const ssize_t n = ::pread(fd_.get(), into.data() + done, want - done, static_cast<off_t>(offset_ + done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::unexpected(os_error(errno));
        if (n == 0) return fail(file_changed_text);
        done += static_cast<std::size_t>(n);
    }
    // Moved only once the whole piece has arrived: after an error the offset still marks the
    // piece's start.
    offset_ += done;
    return into.first(done);
}

FileStream::Extent FileStream::data_from(std::uint64_t offset) const {
    const std::uint64_t end = size();
    if (offset >= end) return {end, end};
    const off_t data = ::lseek(fd_.get(), static_cast<off_t>(offset), SEEK_DATA);
    // ENXIO: nothing but a hole from here on; any other error, no answer: read it all.
    if (data < 0) return errno == ENXIO ? Extent{end, end} : Extent{offset, end};
    // The file may have grown since it was opened, so both ends are held within the recorded size.
    const auto begin = std::min(static_cast<std::uint64_t>(data), end);
    const off_t hole = ::lseek(fd_.get(), data, SEEK_HOLE);
    return {begin, hole < 0 ? end : std::clamp(static_cast<std::uint64_t>(hole), begin, end)};
}

Result<void> FileStream::finish() const {
    // Cut short and grown again, or rewritten in place meanwhile: the bytes may mix two files.
    struct stat now {};
    if (::fstat(fd_.get(), &now) != 0) return std::unexpected(os_error(errno));
    if (!same_file(opened_, now)) return fail(file_changed_text);
    return {};
}

}  // namespace base
