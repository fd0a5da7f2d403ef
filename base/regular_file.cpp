#include "base/regular_file.hpp"

#include <fcntl.h>

#include <cerrno>

namespace base {

Result<RegularFile> open_regular_file(const std::filesystem::path& path, FileLinks links) {
    const std::string& native = path.native();
    if (native.find('\0') != std::string::npos) return std::unexpected(os_error(EINVAL));
    struct stat before {};
    const bool seen = (links == FileLinks::refuse ? ::lstat(native.c_str(), &before) : ::stat(native.c_str(), &before)) == 0;
    // What is plainly no file isn't even opened: opening some devices does something (a tape
    // rewinds), and a FIFO opened for reading lets a waiting writer in.
    if (seen && !S_ISREG(before.st_mode) && !S_ISDIR(before.st_mode) && !S_ISLNK(before.st_mode))
        return fail(not_regular_text);
    // O_NONBLOCK: a FIFO without a writer would hold the open for ever.
    const int no_links = links == FileLinks::refuse ? O_NOFOLLOW : 0;
    Fd fd(::open(native.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | no_links));
    if (!fd.valid()) return std::unexpected(os_error(errno));
    RegularFile file{std::move(fd), {}};
    if (::fstat(file.fd.get(), &file.status) != 0) return std::unexpected(os_error(errno));
    if (S_ISDIR(file.status.st_mode)) return std::unexpected(os_error(EISDIR));
    if (!S_ISREG(file.status.st_mode)) return fail(not_regular_text);
    // Some file systems honour O_NONBLOCK on regular files too; reads must not come back short.
    // The open set no other status flag, so one call clears it.
    if (::fcntl(file.fd.get(), F_SETFL, 0) != 0) return std::unexpected(os_error(errno));
    return file;
}

}  // namespace base
