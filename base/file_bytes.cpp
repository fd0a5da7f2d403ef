#include "base/file_bytes.hpp"

#include "base/fd.hpp"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace base {
namespace {

// Pieces of a few MiB: a signal or a slow device interrupts a read between pieces, never
// in the middle of a gigabyte.
constexpr std::size_t piece_bytes = std::size_t{8} << 20;

bool same_file(const struct stat& a, const struct stat& b) {
    return a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

}  // namespace

Result<FileBytes> FileBytes::read(const std::filesystem::path& path, std::uint64_t max_bytes) {
    // O_NONBLOCK: opening a FIFO without a writer would wait for one.
    Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!fd.valid()) return std::unexpected(os_error(errno));
    struct stat before {};
    if (::fstat(fd.get(), &before) != 0) return std::unexpected(os_error(errno));
    if (S_ISDIR(before.st_mode)) return std::unexpected(os_error(EISDIR));
    if (!S_ISREG(before.st_mode)) return fail("not a regular file");
    const auto size = static_cast<std::uint64_t>(before.st_size);
    if (size > max_bytes)
        return fail(fmt::format("the file is {} bytes, more than the {} bytes of the largest file accepted", size,
                                max_bytes));
    // Uninitialised: every byte is written by the read before it is looked at.
    std::unique_ptr<std::uint8_t[]> data(new std::uint8_t[std::max<std::uint64_t>(size, 1)]);
    std::size_t done = 0;
    while (done < size) {
        const std::size_t want = std::min<std::uint64_t>(piece_bytes, size - done);
        const ssize_t n = ::pread(fd.get(), data.get() + done, want, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::unexpected(os_error(errno));
        if (n == 0) return fail(file_changed_text);
        done += static_cast<std::size_t>(n);
    }
    // Cut short and grown again, or rewritten in place meanwhile: the bytes may mix two files.
    struct stat after {};
    if (::fstat(fd.get(), &after) != 0) return std::unexpected(os_error(errno));
    if (!same_file(before, after)) return fail(file_changed_text);
    return FileBytes(std::move(data), static_cast<std::size_t>(size));
}

}  // namespace base
