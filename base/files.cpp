/*
 * Replaces files in one step and reads them within a byte limit. A write fills a temporary file in
 * the same folder, flushes it, renames it over the target and flushes the folder; the data must be
 * flushed before the rename, or a crash could leave the final name on incomplete content. Reading
 * takes the reported size as a first guess and goes on until the end of the file or the limit.
 */
#include "base/files.hpp"

#include "base/fd.hpp"
#include "base/regular_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cerrno>
#include <fmt/format.h>

namespace base {
namespace {

// The longest name the folder's file system takes.
std::size_t name_max(const std::filesystem::path& folder) {
    // A bare file name has an empty parent path, which stands for the current directory here. 255
    // is used when no limit is reported.
    const long limit = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
    return limit > 0 ? static_cast<std::size_t>(limit) : 255;
}

// ".{name}.tmp-{pid}-{n}" beside the file.
std::filesystem::path temporary_name(const std::filesystem::path& path) {
    static std::atomic<unsigned> counter{0};
    // The pid tells processes apart, the counter the calls within one process, from several
    // threads too.
    return temporary_beside(path, fmt::format(".tmp-{}-{}", ::getpid(), counter.fetch_add(1)));
}

}  // namespace

std::filesystem::path temporary_beside(const std::filesystem::path& path, std::string_view tail) {
    const std::string name = path.filename().native();
    std::string_view stem = name;
    if (1 + name.size() + tail.size() > name_max(path.parent_path())) {
        // With a limit of 255, a name of 250 bytes and a tail of 10, `keep` is 239, and 1 + 239 +
        // 10 is 250 again. The loop then steps back while the first byte cut off is a UTF-8
        // continuation byte, so no character is split.
        std::size_t keep = name.size() > tail.size() + 1 ? name.size() - tail.size() - 1 : 0;
        while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;
        stem = stem.substr(0, keep);
    }
    return path.parent_path() / ("." + std::string(stem) + std::string(tail));
}

int rename_no_replace(const std::filesystem::path& from, const std::filesystem::path& to) {
    int rc = ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
    // A file system without it: a hard link can't replace a file either.
    if (rc != 0 && (errno == EINVAL || errno == ENOSYS)) {
        // The old name goes only after the new one exists, so the file has two names for a moment
        // but is never without one.
        rc = ::link(from.c_str(), to.c_str());
        if (rc == 0) ::unlink(from.c_str());
    }
    return rc;
}

Result<void> sync_folder(const std::filesystem::path& folder) {
    Fd fd(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.valid()) return std::unexpected(os_error(errno));
    if (::fsync(fd.get()) != 0) return std::unexpected(os_error(errno));
    return {};
}

Result<void> write_file_atomic(const std::filesystem::path& path, std::string_view data) {
    return write_file_atomic(path, data, 0644);
}

Result<void> write_file_atomic(const std::filesystem::path& path, std::string_view data, unsigned mode) {
    const auto temp = temporary_name(path);
    Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, static_cast<mode_t>(mode)));
    if (!fd.valid()) return std::unexpected(os_error(errno));
    // The error number is passed by value because the close and unlink in here may overwrite
    // errno.
    auto abandon = [&](int error_number) -> Result<void> {
        fd.close();
        ::unlink(temp.c_str());
        return std::unexpected(os_error(error_number));
    };
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd.get(), p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return abandon(errno);
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    if (::fsync(fd.get()) != 0) return abandon(errno);
    // Some file systems report a failed write only at close, so this is checked before the rename.
    // `Fd` forgets the descriptor even on failure, so the close in `abandon` then does nothing.
    if (fd.close() != 0) return abandon(errno);
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        int e = errno;
        ::unlink(temp.c_str());
        return std::unexpected(os_error(e));
    }
    // The new name is an entry of the folder, which the file's own fsync doesn't cover.
    return sync_folder(path.parent_path());
}

Result<std::string> read_file(const std::filesystem::path& path, std::uint64_t max_bytes, Readable readable) {
    struct stat before {};
    // stat looks at the path without opening it; whatever isn't a pipe goes through
    // `open_regular_file`.
    const bool pipes = readable == Readable::pipes_too && ::stat(path.c_str(), &before) == 0 && S_ISFIFO(before.st_mode);
    Fd fd;
    struct stat st {};
    if (pipes) {
        // Told to read a pipe: its writer is waited for.
        fd = Fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
        if (!fd.valid()) return std::unexpected(os_error(errno));
        if (::fstat(fd.get(), &st) != 0) return std::unexpected(os_error(errno));
        // The path may name something else by now, so the type is checked again on the open
        // descriptor.
        if (!S_ISREG(st.st_mode) && !S_ISFIFO(st.st_mode)) return fail(not_regular_text);
    } else {
        auto file = open_regular_file(path);
        if (!file) return std::unexpected(std::move(file.error()));
        fd = std::move(file->fd);
        st = file->status;
    }
    if (static_cast<std::uint64_t>(st.st_size) > max_bytes)
        return fail(fmt::format("the file is larger than {} bytes", max_bytes));
    std::string out;
    out.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    for (;;) {
        // A full buffer isn't the end; only a read of 0 bytes is. A file of 100 bytes fills its
        // buffer, which grows to 4296 if the limit allows, and the next read finds the end.
        if (got == out.size()) {
            // Files that grow while read (or report no size) are read on, within the bound.
            if (out.size() >= max_bytes) {
                // One byte more tells a file of exactly `max_bytes`, which is accepted, from a
                // longer one.
                char probe;
                ssize_t n = ::read(fd.get(), &probe, 1);
                if (n == 0) break;
                if (n < 0 && errno == EINTR) continue;
                if (n < 0) return std::unexpected(os_error(errno));
                return fail(fmt::format("the file is larger than {} bytes", max_bytes));
            }
            out.resize(std::min<std::uint64_t>(max_bytes, out.size() * 2 + 4096));
        }
        ssize_t n = ::read(fd.get(), out.data() + got, out.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::unexpected(os_error(errno));
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    // Drops the unread tail, also when the file turned out shorter than its reported size, which
    // is no error here.
    out.resize(got);
    return out;
}

}  // namespace base
