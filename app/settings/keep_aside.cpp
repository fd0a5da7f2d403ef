/*
 * Puts a file's bytes, or the file itself, under a spare name beside the original without
 * replacing anything. Both entry points hand first_free an action that tries one name, and the
 * search moves on only when that action reports EEXIST. The action itself claims the name, so no
 * separate existence test can go stale between the look and the write.
 */
#include "app/settings/keep_aside.hpp"

#include "base/files.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <fmt/format.h>
#include <functional>

namespace vantrel::settings {
namespace {

constexpr int max_copies = 100;

// Creates the file exclusively and writes it whole, flushed; EEXIST when the name is taken.
base::Result<void> write_new(const std::filesystem::path& path, std::string_view bytes) {
    // O_EXCL fails with EEXIST when the name exists, even as a dangling link, and first_free needs
    // that error to go on.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return std::unexpected(base::os_error(errno));
    // The error number comes in as an argument, so it is read before close and unlink can change
    // errno. Removing the partial copy frees its name again.
    auto fail = [&](int error_number) -> base::Result<void> {
        ::close(fd);
        ::unlink(path.c_str());
        return std::unexpected(base::os_error(error_number));
    };
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(errno);
        }
        // A write may take fewer bytes than asked, so the next round continues after the part
        // already taken.
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) return fail(errno);
    if (::close(fd) != 0) {
        ::unlink(path.c_str());
        return std::unexpected(base::os_error(errno));
    }
    // The new name is an entry in the folder, which needs its own flush to survive a power loss.
    return base::sync_folder(path.parent_path());
}

// The first of "<path>.bad", "<path>.bad-2"... that `put` can take: it fails with EEXIST while
// the name is taken.
base::Result<std::filesystem::path> first_free(const std::filesystem::path& path,
                                               const std::function<base::Result<void>(const std::filesystem::path&)>& put) {
    for (int n = 1; n <= max_copies; ++n) {
        std::filesystem::path copy = path;
        // For "a.json", n = 1 gives "a.json.bad" and n = 3 gives "a.json.bad-3"; the last name
        // tried ends in "-100".
        copy += n == 1 ? std::string(".bad") : fmt::format(".bad-{}", n);
        auto written = put(copy);
        if (written) return copy;
        // Only a taken name is worth another try; other errors, such as a full disk, end the
        // search at once.
        if (written.error().kind() == "os" && written.error().code() == EEXIST) continue;
        return std::unexpected(written.error());
    }
    return base::fail(fmt::format("{} earlier copies are already kept", max_copies));
}

}  // namespace

base::Result<std::filesystem::path> keep_aside(const std::filesystem::path& path, std::string_view bytes) {
    return first_free(path, [&](const std::filesystem::path& copy) { return write_new(copy, bytes); });
}

base::Result<std::filesystem::path> move_aside(const std::filesystem::path& path) {
    return first_free(path, [&](const std::filesystem::path& copy) -> base::Result<void> {
        if (base::rename_no_replace(path, copy) != 0) return std::unexpected(base::os_error(errno));
        return base::sync_folder(path.parent_path());
    });
}

}  // namespace vantrel::settings
