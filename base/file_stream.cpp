#include "base/file_stream.hpp"

#include "base/file_bytes.hpp"

#include <fcntl.h>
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
    // A device is never opened: opening some of them does something (a tape rewinds, a modem dials).
    struct stat before {};
    const bool seen = (links == Links::refuse ? ::lstat(path.c_str(), &before) : ::stat(path.c_str(), &before)) == 0;
    if (seen && (S_ISCHR(before.st_mode) || S_ISBLK(before.st_mode))) return fail("not a regular file");
    // O_NONBLOCK: opening a FIFO without a writer would wait for one.
    const int no_links = links == Links::refuse ? O_NOFOLLOW : 0;
    Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | no_links));
    if (!fd.valid()) return std::unexpected(os_error(errno));
    struct stat opened {};
    if (::fstat(fd.get(), &opened) != 0) return std::unexpected(os_error(errno));
    if (S_ISDIR(opened.st_mode)) return std::unexpected(os_error(EISDIR));
    if (!S_ISREG(opened.st_mode)) return fail("not a regular file");
    const auto size = static_cast<std::uint64_t>(opened.st_size);
    if (size > max_bytes)
        return fail(fmt::format("the file is {} bytes, more than the {} bytes of the largest file accepted", size,
                                max_bytes));
    return FileStream(std::move(fd), opened);
}

Result<std::span<const std::uint8_t>> FileStream::next(std::span<std::uint8_t> into) {
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(into.size(), size() - offset_));
    std::size_t done = 0;
    while (done < want) {
        const ssize_t n = ::pread(fd_.get(), into.data() + done, want - done, static_cast<off_t>(offset_ + done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::unexpected(os_error(errno));
        if (n == 0) return fail(file_changed_text);
        done += static_cast<std::size_t>(n);
    }
    offset_ += done;
    return into.first(done);
}

Result<void> FileStream::finish() const {
    // Cut short and grown again, or rewritten in place meanwhile: the bytes may mix two files.
    struct stat now {};
    if (::fstat(fd_.get(), &now) != 0) return std::unexpected(os_error(errno));
    if (!same_file(opened_, now)) return fail(file_changed_text);
    return {};
}

}  // namespace base
